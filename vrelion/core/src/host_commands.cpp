// The host's own commands, in the command group "VREL_HOST":
//
//   NEW             a new untitled drawing                          session
//   OPEN            a DXF drawing, asked for with the file dialog   session
//   SAVEAS          the current drawing under a name                modal
//   CLOSE           the current drawing                             session
//   U               undoes the current drawing's last change        modal
//   CLEANSCREENON   CleanScreenState 1                              transparent
//   CLEANSCREENOFF  CleanScreenState 0                              transparent
//   HELP            the running command's help (vredSetFunHelp), else the contents; typed
//                   as 'HELP at a prompt                            transparent
//   -INSERT         a block of a drawing file at a point, asked for at the command line
//                   (block_insert_command.cpp)                      modal
#include "block_insert_command.h"
#include "host_state.h"
#include "vrelion/api.h"

namespace vrelion {

namespace {

constexpr const WCHAR* kGroup = u"VREL_HOST";

VrApDocument* CurrentDocumentOrSay() {
    VrApDocument* document = vrDocManagerPtr()->curDocument();
    if (!document)
        vrutPrintf(u"No drawing is open.\n");
    return document;
}

void NewCommand() {
    vrDocManagerPtr()->newDocument();
}

void OpenCommand() {
    resbuf* chosen = nullptr;
    if (vredGetFileNavDialog(u"Open drawing", u"", u"dxf", u"OpenDrawing", 0, &chosen) == RTNORM)
        vrDocManagerPtr()->openDocument(chosen->resval.rstring);
    vrutRelRb(chosen);
}

void SaveAsCommand() {
    VrApDocument* document = CurrentDocumentOrSay();
    if (!document)
        return;
    const WCHAR* current = *document->fileName() ? document->fileName() : document->docTitle();
    resbuf* chosen = nullptr;
    if (vredGetFileNavDialog(u"Save drawing as", current, u"dxf", u"SaveDrawingAs", 1, &chosen) ==
            RTNORM &&
        document->database()->saveAs(chosen->resval.rstring) == Vr::eOk)
        vrutPrintf(u"Saved %s.\n", document->fileName());
    vrutRelRb(chosen);
}

void CloseCommand() {
    VrApDocument* document = CurrentDocumentOrSay();
    if (document && vrDocManagerPtr()->closeDocument(document) == Vr::eLockViolation)
        vrutPrintf(u"%s is in use by a running command; it stays open.\n", document->docTitle());
}

void UndoCommand() {
    VrApDocument* document = CurrentDocumentOrSay();
    if (!document)
        return;
    if (document->database()->undoController()->undo())
        vrutPrintf(u"Undone.\n");
    else
        vrutPrintf(u"Nothing to undo.\n");
}

void CleanScreenOn() {
    if (Host::State* host = CurrentState())
        host->variables.SetShort(u"CleanScreenState", 1);
}

void CleanScreenOff() {
    if (Host::State* host = CurrentState())
        host->variables.SetShort(u"CleanScreenState", 0);
}

void HelpCommand() {
    Host::State* host = CurrentState();
    if (!host)
        return;
    const std::u16string running(host->command_line.OuterCommandName());
    auto help = host->function_help.find(running);
    if (running != u"HELP" && help != host->function_help.end())
        ShowHelp(*host, help->second.file.c_str(), help->second.topic.c_str(),
                 help->second.command);
    else
        ShowHelp(*host, nullptr, nullptr, 0);
}

}  // namespace

void RegisterHostCommands(Host::State& host) {
    struct Entry {
        const WCHAR* name;
        int flags;
        VrRxFunctionPtr handler;
    };
    static constexpr Entry kCommands[] = {
        {u"NEW", VRRX_CMD_SESSION, NewCommand},
        {u"OPEN", VRRX_CMD_SESSION, OpenCommand},
        {u"SAVEAS", VRRX_CMD_MODAL, SaveAsCommand},
        {u"CLOSE", VRRX_CMD_SESSION, CloseCommand},
        {u"U", VRRX_CMD_MODAL, UndoCommand},
        {u"CLEANSCREENON", VRRX_CMD_TRANSPARENT, CleanScreenOn},
        {u"CLEANSCREENOFF", VRRX_CMD_TRANSPARENT, CleanScreenOff},
        {u"HELP", VRRX_CMD_TRANSPARENT, HelpCommand},
        {u"-INSERT", VRRX_CMD_MODAL, InsertBlockCommand},
    };
    for (const Entry& command : kCommands)
        host.command_stack.addCommand(kGroup, command.name, command.name, command.flags,
                                      command.handler, nullptr, -1, host.resources, nullptr);
}

}  // namespace vrelion
