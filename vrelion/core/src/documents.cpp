/*
 * Owns the open documents and decides which one is current, who holds locks on them and when they
 * come and go. Nearly every step tells reactors, and a reactor may close the very document it
 * hears about, so the code asks contains again before it goes on with a pointer. Locks belong to a
 * context, the id of a command's run, which the dispatcher releases when the command ends. Text
 * sent to a document that is not current waits there until Activate hands it to the command line.
 */
#include "documents.h"

#include <algorithm>

#include "base/error.h"
#include "base/format.h"
#include "base/text.h"
#include "drawing/dxf_reader.h"
#include "fs/attributes.h"
#include "fs/paths.h"

namespace vrelion {

namespace {

// Accepts both kinds of slash: "C:\a\b.dxf" gives "b.dxf". A path without any slash is returned as
// it is.
std::u16string_view LastComponent(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// Walks over a copy of the list, so documents may be opened or closed on the way. Closed ones are
// skipped and later ones are not visited. It refers to the manager and must not outlive it.
class DocumentIterator : public VrApDocumentIterator {
public:
    DocumentIterator(const DocumentManager& manager, std::vector<VrApDocument*> documents)
        : m_manager(manager), m_documents(std::move(documents)) {
        SkipClosed();
    }
    bool done() const override { return m_index >= m_documents.size(); }
    void step() override {
        if (!done())
            ++m_index;
        // Runs after each step, so the iterator moves on to the next document that is still open,
        // or to the end.
        SkipClosed();
    }
    VrApDocument* document() const override { return done() ? nullptr : m_documents[m_index]; }

private:
    void SkipClosed() {
        // Compares addresses only, which is why it can be asked about a document that has been
        // destroyed.
        while (!done() && !m_manager.contains(m_documents[m_index]))
            ++m_index;
    }
    const DocumentManager& m_manager;
    std::vector<VrApDocument*> m_documents;
    std::size_t m_index = 0;
};

}  // namespace

Document::Document(DocumentManager& manager, std::unique_ptr<Database> database,
                   std::u16string untitled_title)
    : m_manager(manager),
      m_database(std::move(database)),
      m_untitled_title(std::move(untitled_title)) {}

const WCHAR* Document::docTitle() const {
    const std::u16string_view file = m_database->fileName();
    // Worked out on each call, so the title follows the file name after a save. The pointer
    // returned is good until the next call or the end of the document.
    m_title = file.empty() ? m_untitled_title : std::u16string(LastComponent(file));
    return m_title.c_str();
}

VrAp::DocLockMode Document::Strongest(int context, bool mine) const {
    VrAp::DocLockMode strongest = VrAp::kNotLocked;
    for (const Lock& lock : m_locks) {
        // The comparison with mine selects the locks of this context when it is true and those of
        // all others when it is false. Taking the larger mode relies on the enum rising with
        // strength.
        if ((lock.context == context) == mine && lock.mode > strongest)
            strongest = lock.mode;
    }
    return strongest;
}

// Without includeMyLocks the answer covers the other contexts alone: if this command holds a write
// lock and nobody else has one, it is kNotLocked.
VrAp::DocLockMode Document::lockMode(bool includeMyLocks) const {
    const int context = m_manager.Line().CurrentContext();
    const VrAp::DocLockMode others = Strongest(context, false);
    return includeMyLocks ? std::max(others, Strongest(context, true)) : others;
}

VrAp::DocLockMode Document::myLockMode() const {
    return Strongest(m_manager.Line().CurrentContext(), true);
}

bool Document::isQuiescent() const {
    // A running command keeps just the current document from being quiescent; the others stay so
    // unless they are still being created.
    return !m_creating && !(m_manager.Current() == this && m_manager.Line().IsCommandActive());
}

DocumentManager::DocumentManager(Editor& editor, CommandLine& line,
                                 std::function<std::u16string()> single_document_module)
    : m_editor(editor), m_line(line), m_single_document_module(std::move(single_document_module)) {}

DocumentManager::~DocumentManager() = default;

// Searches by address and does not look into the document, so a stale pointer simply gives null.
// This is what makes the public methods accept pointers from callers.
Document* DocumentManager::Find(const VrApDocument* document) const {
    for (const auto& candidate : m_documents) {
        if (candidate.get() == document)
            return candidate.get();
    }
    return nullptr;
}

bool DocumentManager::contains(const VrApDocument* document) const {
    return document && Find(document) != nullptr;
}

Document* DocumentManager::FindByFile(std::u16string_view full_path) const {
    for (const auto& document : m_documents) {
        // Expects a full path, as FullWindowsPath makes it, since only letter case is evened out
        // here.
        if (base::EqualsNoCase(document->fileName(), full_path))
            return document.get();
    }
    return nullptr;
}

VrApDocumentIterator* DocumentManager::newVrApDocumentIterator() const {
    std::vector<VrApDocument*> documents;
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    // The caller must delete the iterator.
    return new DocumentIterator(*this, std::move(documents));
}

bool DocumentManager::AllowAnother() {
    // The first document is always allowed. The module is asked for only when another one would
    // join it.
    if (m_documents.empty() || !m_single_document_module)
        return true;
    const std::u16string module = m_single_document_module();
    if (module.empty())
        return true;
    // Prints the reason here, so callers just return null.
    m_line.Print(u"Only one drawing can be open while " + module +
                 u" is loaded: it does not work with several drawings.\n");
    return false;
}

// Makes a document current. With activate set, reactors hear the full sequence of deactivation,
// activation and change; without it they hear documentBecameCurrent alone.
void DocumentManager::Activate(Document* document, bool activate) {
    if (document == m_current)
        return;
    Document* previous = m_current;
    if (activate && previous)
        m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentToBeDeactivated(previous); });
    if (activate)
        m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentToBeActivated(document); });
    // A reactor told above may have closed the document. The current one then stays as the
    // reactors left it.
    if (!contains(document))
        return;
    m_current = document;
    // Text sent while the document was in the background now reaches the command line in the order
    // it was sent. Clearing the list afterwards keeps it from running twice.
    for (const Document::QueuedText& queued : document->m_queued)
        m_line.QueueInput(queued.text, queued.echo);
    document->m_queued.clear();
    m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentBecameCurrent(document); });
    if (activate && contains(document))
        m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentActivated(document); });
}

Vr::ErrorStatus DocumentManager::setCurDocument(VrApDocument* document, VrAp::DocLockMode mode,
                                                bool activate) {
    Document* found = Find(document);
    if (!found)
        return Vr::eNotOpen;
    Activate(found, activate);
    // The document is current by now even if the lock is refused, and the caller gets the status
    // of the lock. kNone asks for no lock.
    if (mode != VrAp::kNone)
        return lockDocument(found, mode);
    return Vr::eOk;
}

Vr::ErrorStatus DocumentManager::activateDocument(VrApDocument* document) {
    return setCurDocument(document, VrAp::kNone, true);
}

// Adds the document to the list, announces it step by step and makes it current. Gives null when a
// reactor closed it on the way.
Document* DocumentManager::Create(drawing::Drawing drawing, std::u16string file_name) {
    // Has to be read before the file name is moved into the database.
    const bool opened = !file_name.empty();
    // The number rises for opened files as well: after opening one file, the first new drawing is
    // Drawing2.dxf. For an opened file the title is a reserve that docTitle uses only when there
    // is no file name.
    const std::u16string title = base::Format(u"Drawing%d.dxf", ++m_untitled_count);
    auto database =
        std::make_unique<Database>(m_editor, m_line, std::move(drawing), std::move(file_name));
    m_documents.push_back(std::make_unique<Document>(*this, std::move(database), title));
    Document* document = m_documents.back().get();
    VrDbDatabase* db = document->database();

    m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentCreateStarted(document); });
    m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->databaseConstructed(db); });
    if (opened && contains(document)) {
        const std::u16string name = document->fileName();
        m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->dwgFileOpened(db, name.c_str()); });
    }
    if (!contains(document))
        return nullptr;
    // Cleared before documentCreated is sent, so its reactors no longer find the document in
    // creation.
    document->m_creating = false;
    m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentCreated(document); });
    if (contains(document))
        Activate(document, true);
    return contains(document) ? document : nullptr;
}

VrApDocument* DocumentManager::newDocument() {
    if (!AllowAnother())
        return nullptr;
    return Create(NewDrawing(), {});
}

VrApDocument* DocumentManager::openDocument(const WCHAR* fileName) {
    if (!fileName || !*fileName) {
        m_line.Print(u"No drawing file was named.\n");
        return nullptr;
    }
    const std::u16string full = FullWindowsPath(fileName);
    if (full.empty()) {
        m_line.Print(u"Cannot open " + std::u16string(fileName) + u": " +
                     ErrorText(GetLastError()) + u".\n");
        return nullptr;
    }
    // Comes before AllowAnother, so a drawing that is already open can be brought forward even
    // while a module permits only one.
    if (Document* open = FindByFile(full)) {
        m_line.Print(full + u" is already open.\n");
        Activate(open, true);
        return open;
    }
    const auto host_path = fs::WindowsPathToHost(full);
    if (!host_path) {
        m_line.Print(u"Cannot open " + full + u": " + ErrorText(GetLastError()) + u".\n");
        return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(full.c_str());
    // Attributes that cannot be read do not end the attempt here; the reader below decides then.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_line.Print(u"Cannot open " + full + u": it is a folder, not a drawing.\n");
        return nullptr;
    }
    // Asked before the file is read, so a refused drawing costs no reading.
    if (!AllowAnother())
        return nullptr;
    drawing::ReadResult read = drawing::ReadDxfFile(*host_path);
    if (!read.Ok()) {
        m_line.Print(u"Cannot open " + full + u": it is not a readable DXF drawing (" +
                     read.error->message + u").\n");
        return nullptr;
    }
    return Create(std::move(read.drawing), full);
}

// Closes without looking at locks, which is up to the callers. Both announcements are followed by
// a check, because a reactor may already have closed the document itself.
void DocumentManager::Close(Document* document) {
    m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentToBeDestroyed(document); });
    if (!contains(document))
        return;
    VrDbDatabase* db = document->database();
    m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->databaseToBeDestroyed(db); });
    if (!contains(document))
        return;
    // Copied now, because documentDestroyed is sent when the document no longer exists. An
    // untitled drawing is reported by its title.
    const std::u16string name = *document->fileName() ? std::u16string(document->fileName())
                                                      : std::u16string(document->docTitle());
    const bool was_current = document == m_current;
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
                           [document](const auto& d) { return d.get() == document; });
    // The document leaves the list and stops being current before it is destroyed. Reactors that
    // hear goodbye from its database therefore no longer find it through the manager.
    std::unique_ptr<Document> owned = std::move(*it);
    m_documents.erase(it);
    if (was_current)
        m_current = nullptr;
    owned.reset();
    m_reactors.Notify([&](VrApDocManagerReactor* r) { r->documentDestroyed(name.c_str()); });
    // A reactor may have made another document current in the meantime, and that choice is kept.
    // Otherwise the last one in the list takes over.
    if (was_current && !m_current && !m_documents.empty())
        Activate(m_documents.back().get(), true);
}

Vr::ErrorStatus DocumentManager::closeDocument(VrApDocument* document) {
    Document* found = Find(document);
    if (!found)
        return Vr::eNotOpen;
    // Locks of other contexts prevent closing, the caller's own do not. A command can thus close
    // the document it was given a lock on.
    if (found->Strongest(m_line.CurrentContext(), false) != VrAp::kNotLocked)
        return Vr::eLockViolation;
    Close(found);
    return Vr::eOk;
}

void DocumentManager::CloseAll() {
    // The current document goes last, so that no other one becomes current on the way.
    while (!m_documents.empty()) {
        // With A, B and C open and B current, C goes first. B is then last but current, so A goes
        // next and B at the end.
        Document* next = m_documents.back().get();
        if (next == m_current && m_documents.size() > 1)
            next = m_documents[m_documents.size() - 2].get();
        // Drops the locks without telling reactors, and nobody's lock holds up closing everything.
        next->m_locks.clear();
        Close(next);
    }
}

void DocumentManager::NotifyLockChange(Document* document, VrAp::DocLockMode my_before,
                                       VrAp::DocLockMode my_after, int context, bool before) {
    const std::u16string command(m_line.OuterCommandName());
    // Covers all contexts at the time of the call. The notice before a change thus shows the state
    // without the new lock, and the one after it includes that lock.
    const VrAp::DocLockMode all =
        std::max(document->Strongest(context, false), document->Strongest(context, true));
    m_reactors.Notify([&](VrApDocManagerReactor* r) {
        if (before)
            r->documentLockModeWillChange(document, my_before, my_after, all, command.c_str());
        else
            r->documentLockModeChanged(document, my_before, my_after, all, command.c_str());
    });
}

// Any number of contexts may read together, but a write lock tolerates no lock of another context.
// The locks of the same context never conflict, so a reader can go on to write if it is alone.
Vr::ErrorStatus DocumentManager::LockFor(Document* document, VrAp::DocLockMode mode, int context) {
    if (!contains(document))
        return Vr::eNotOpen;
    if (mode != VrAp::kRead && mode != VrAp::kWrite)
        return Vr::eInvalidInput;
    for (const Document::Lock& lock : document->m_locks) {
        // A wish to write meets any foreign lock; a wish to read meets only a foreign write lock.
        if (lock.context != context && (mode == VrAp::kWrite || lock.mode == VrAp::kWrite)) {
            const std::u16string command(m_line.OuterCommandName());
            m_reactors.Notify([&](VrApDocManagerReactor* r) {
                r->documentLockModeChangeVetoed(document, command.c_str());
            });
            return Vr::eLockViolation;
        }
    }
    const VrAp::DocLockMode before = document->Strongest(context, true);
    // A read lock taken on top of a write lock leaves the context at kWrite, so before and after
    // are equal in that case.
    const VrAp::DocLockMode after = std::max(before, mode);
    NotifyLockChange(document, before, after, context, true);
    if (!contains(document))
        return Vr::eNotOpen;
    // Each call adds an entry of its own, so a context that locks twice has to unlock twice or be
    // released as a whole.
    document->m_locks.push_back({mode, context});
    NotifyLockChange(document, before, after, context, false);
    return Vr::eOk;
}

Vr::ErrorStatus DocumentManager::lockDocument(VrApDocument* document, VrAp::DocLockMode mode) {
    return LockFor(Find(document), mode, m_line.CurrentContext());
}

Vr::ErrorStatus DocumentManager::unlockDocument(VrApDocument* document) {
    Document* found = Find(document);
    if (!found)
        return Vr::eNotOpen;
    const int context = m_line.CurrentContext();
    auto& locks = found->m_locks;
    // Searches from the back, so the latest lock of this context goes first. After a write and
    // then a read lock, the first unlock takes the read lock and the mode remains kWrite.
    auto it = std::find_if(locks.rbegin(), locks.rend(),
                           [context](const Document::Lock& l) { return l.context == context; });
    if (it == locks.rend())
        return Vr::eNotApplicable;
    const VrAp::DocLockMode before = found->Strongest(context, true);
    // The base of a reverse iterator lies one element behind the one it names; stepping on first
    // makes erase hit the lock that was found.
    locks.erase(std::next(it).base());
    const VrAp::DocLockMode after = found->Strongest(context, true);
    NotifyLockChange(found, before, after, context, false);
    return Vr::eOk;
}

void DocumentManager::ReleaseContext(int context) {
    // Works on a copy of the list, because the reactors told in the loop may open or close
    // documents. The check in the loop passes over those closed meanwhile.
    std::vector<Document*> documents;
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    for (Document* document : documents) {
        if (!contains(document))
            continue;
        const VrAp::DocLockMode before = document->Strongest(context, true);
        std::erase_if(document->m_locks,
                      [context](const Document::Lock& l) { return l.context == context; });
        // Documents on which the context held nothing cause no notice.
        if (before != VrAp::kNotLocked)
            NotifyLockChange(document, before, VrAp::kNotLocked, context, false);
    }
}

Vr::ErrorStatus DocumentManager::sendStringToExecute(VrApDocument* document, const WCHAR* text,
                                                     bool activate, bool, bool echoString) {
    Document* found = Find(document);
    if (!found || !text)
        return found ? Vr::eInvalidInput : Vr::eNotOpen;
    // Activating first puts text already waiting in the document ahead of the new text.
    if (activate)
        Activate(found, true);
    // Only the current document's text may enter the command line; text for another one waits
    // until that document becomes current. Either way nothing runs within this call.
    if (found == m_current)
        m_line.QueueInput(text, echoString);
    else
        found->m_queued.push_back({text, echoString});
    return Vr::eOk;
}

int DocumentManager::RemoveReactorsOfModule(const void* base) {
    int count = m_reactors.RemoveOfModule(base);
    // Reactors sit in two places, the manager's list and the list of each open database. The cast
    // holds because Create gives every document a Database.
    for (const auto& document : m_documents)
        count += static_cast<Database*>(document->database())->Reactors().RemoveOfModule(base);
    return count;
}

}  // namespace vrelion
