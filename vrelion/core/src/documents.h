// Documents and the document manager.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database.h"
#include "editor.h"
#include "reactor_list.h"
#include "vrelion/ap_document.h"
#include "vrelion/core/command_line.h"

namespace vrelion {

class DocumentManager;

class Document : public VrApDocument {
public:
    Document(DocumentManager& manager, std::unique_ptr<Database> database,
             std::u16string untitled_title);

    const WCHAR* fileName() const override { return m_database->fileName(); }
    const WCHAR* docTitle() const override;
    VrDbDatabase* database() const override { return m_database.get(); }
    VrAp::DocLockMode lockMode(bool includeMyLocks) const override;
    VrAp::DocLockMode myLockMode() const override;
    bool isQuiescent() const override;

private:
    friend class DocumentManager;
    struct Lock {
        VrAp::DocLockMode mode;
        int context;
    };
    struct QueuedText {
        std::u16string text;
        bool echo;
    };
    // The strongest lock of the context (mine) or of every other context.
    VrAp::DocLockMode Strongest(int context, bool mine) const;

    DocumentManager& m_manager;
    std::unique_ptr<Database> m_database;
    std::u16string m_untitled_title;
    mutable std::u16string m_title;
    std::vector<Lock> m_locks;
    std::vector<QueuedText> m_queued;  // sent while the document was not current
    bool m_creating = true;
};

class DocumentManager : public VrApDocManager {
public:
    // single_document_module names a loaded module that is not MDI aware (empty for none).
    DocumentManager(Editor& editor, CommandLine& line,
                    std::function<std::u16string()> single_document_module);
    ~DocumentManager() override;

    VrApDocument* curDocument() const override { return m_current; }
    VrApDocument* mdiActiveDocument() const override { return m_current; }
    Vr::ErrorStatus setCurDocument(VrApDocument* document, VrAp::DocLockMode mode,
                                   bool activate) override;
    Vr::ErrorStatus activateDocument(VrApDocument* document) override;
    int documentCount() const override { return static_cast<int>(m_documents.size()); }
    VrApDocumentIterator* newVrApDocumentIterator() const override;
    bool contains(const VrApDocument* document) const override;
    VrApDocument* newDocument() override;
    VrApDocument* openDocument(const WCHAR* fileName) override;
    Vr::ErrorStatus closeDocument(VrApDocument* document) override;
    Vr::ErrorStatus lockDocument(VrApDocument* document, VrAp::DocLockMode mode) override;
    Vr::ErrorStatus unlockDocument(VrApDocument* document) override;
    Vr::ErrorStatus sendStringToExecute(VrApDocument* document, const WCHAR* text, bool activate,
                                        bool wrapUpInactiveDoc, bool echoString) override;
    void addReactor(VrApDocManagerReactor* reactor) override { m_reactors.Add(reactor); }
    void removeReactor(VrApDocManagerReactor* reactor) override { m_reactors.Remove(reactor); }

    Document* Current() const { return m_current; }
    // Locks of one execution context, for the commands the host runs.
    Vr::ErrorStatus LockFor(Document* document, VrAp::DocLockMode mode, int context);
    // Releases every lock of the context, on every document.
    void ReleaseContext(int context);
    // Closes every document, current one last, whatever locks they have (the host quits).
    void CloseAll();
    // Removes the reactors (of the manager and of every database) that the module at base
    // defines; answers how many.
    int RemoveReactorsOfModule(const void* base);
    CommandLine& Line() const { return m_line; }

private:
    Document* Find(const VrApDocument* document) const;
    Document* FindByFile(std::u16string_view full_path) const;
    bool AllowAnother();
    Document* Create(drawing::Drawing drawing, std::u16string file_name);
    void Activate(Document* document, bool activate);
    void Close(Document* document);
    void NotifyLockChange(Document* document, VrAp::DocLockMode my_before,
                          VrAp::DocLockMode my_after, int context, bool before);

    Editor& m_editor;
    CommandLine& m_line;
    std::function<std::u16string()> m_single_document_module;
    std::vector<std::unique_ptr<Document>> m_documents;  // in the order they were opened
    Document* m_current = nullptr;
    int m_untitled_count = 0;
    ReactorList<VrApDocManagerReactor> m_reactors;
};

}  // namespace vrelion
