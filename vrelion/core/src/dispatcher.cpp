/*
 * Turns a typed name into a running command. Dispatch looks on the command stack first and among
 * the system variables second, and reports a name found in neither to the editor's reactors. Run
 * then locks the current document if the command needs it, calls the handler between the start and
 * end events, and gives back the locks. The invocation's id ties these locks to this one run.
 */
#include "dispatcher.h"

#include "base/format.h"
#include "base/text.h"
#include "host_state.h"

namespace vrelion {

CommandDispatcher::Result HostDispatcher::Dispatch(CommandLine& line, std::u16string_view name,
                                                   bool transparent) {
    const std::u16string text(name);
    const VrEdCommand* command = m_host.command_stack.lookupCmd(text.c_str());
    if (!command) {
        // Commands come first, so a command hides a system variable of the same name.
        if (m_host.variables.Has(name)) {
            m_host.variables.RunTypedSet(line, name);
            return Result::kRan;
        }
        m_host.editor.Reactors().Notify(
            [&](VrEditorReactor* r) { r->unknownCommand(text.c_str()); });
        return Result::kUnknown;
    }
    if (transparent && !(command->commandFlags() & VRRX_CMD_TRANSPARENT))
        return Result::kNotTransparent;
    if (transparent && line.IsTransparentCommandActive()) {
        line.Print(u"A transparent command is already running.\n");
        // Counts as run because the user has already been told why nothing happened.
        return Result::kRan;
    }
    Run(line, *command);
    return Result::kRan;
}

void HostDispatcher::Run(CommandLine& line, const VrEdCommand& command) {
    // The command may be removed while it runs (its group, its module): keep what is needed.
    const std::u16string name = command.globalName();
    const int flags = command.commandFlags();
    const VrRxFunctionPtr handler = command.functionAddr();
    // Must live until the end of Run: its id is the lock context, and it knows whether a prompt
    // was cancelled.
    CommandLine::Invocation invocation(line, name, flags, command.resourceHandle());

    Document* document = nullptr;
    // Transparent and session commands take no document lock here, nor does a command that runs
    // while no document is open.
    const bool runs_in_document =
        !(flags & (VRRX_CMD_TRANSPARENT | VRRX_CMD_SESSION)) && m_host.documents.Current();
    if (runs_in_document) {
        document = m_host.documents.Current();
        // A lock held by another context ends the run before commandWillStart, so reactors hear of
        // no start without an end.
        if (m_host.documents.LockFor(document, VrAp::kWrite, invocation.Id()) != Vr::eOk) {
            line.Print(u"The drawing " + std::u16string(document->docTitle()) +
                       u" is locked by another operation; " + name + u" was not run.\n");
            return;
        }
    }

    auto& reactors = m_host.editor.Reactors();
    reactors.Notify([&](VrEditorReactor* r) { r->commandWillStart(name.c_str()); });
    // Starts as true so that both catch branches count as failure; only a normal return clears it.
    // A failure is reported as such even if a prompt had been cancelled before it.
    bool failed = true;
    try {
        handler();
        failed = false;
    } catch (const std::exception& e) {
        line.Print(u"The command " + name + u" failed: " + base::Utf8ToUtf16(e.what()) + u"\n");
    } catch (...) {
        line.Print(u"The command " + name + u" failed.\n");
    }
    if (failed)
        reactors.Notify([&](VrEditorReactor* r) { r->commandFailed(name.c_str()); });
    else if (invocation.Cancelled())
        reactors.Notify([&](VrEditorReactor* r) { r->commandCancelled(name.c_str()); });
    else
        reactors.Notify([&](VrEditorReactor* r) { r->commandEnded(name.c_str()); });

    // Locks the command took and did not give back end with it.
    m_host.documents.ReleaseContext(invocation.Id());
}

}  // namespace vrelion
