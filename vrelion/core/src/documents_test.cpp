// Documents: new, open, save, close, current and iteration with the reactor events in the
// host's order; locks; queued input; the undo controller.
#include <gtest/gtest.h>

#include <filesystem>

#include "drawing/dxf_reader.h"
#include "test_support.h"

namespace vrelion {
namespace {

using testing::HostTest;
using testing::U8;
using testing::WindowsPathOf;

// Drives a started host through its document manager, command line and undo controller, and checks
// the state and the exact order of notifications that result. A recorder turns manager, editor and
// database callbacks into one text log. The fixture registers it with the manager and the editor,
// while tests that also want a database's own events add it to that database. Tests empty the log
// before the step they check, so an expected string covers just that step. Text sent to a document
// is acted on when the host's idle handler runs, so those tests call it explicitly.
const std::filesystem::path kSamples =
    std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora";

// The last component of a Windows path.
std::string LastPart(const WCHAR* path) {
    // The path must not be null, because the string constructor reads it up to its terminator.
    const std::u16string text(path);
    // Without a backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // kept. An unsaved document relies on this: it is reported as destroyed under "Drawing3.dxf",
    // with no folder in front.
    return U8(text.substr(text.find_last_of(u'\\') + 1));
}

// Reads the title at the moment of the call, so a log line shows the name the document had during
// that event, for example copy.dxf after a save under that name. Null is accepted and gives
// "null".
std::string Name(const VrApDocument* document) {
    return document ? U8(document->docTitle()) : "null";
}

// Every document and editor event, as one line each.
struct EventRecorder : VrApDocManagerReactor, VrEditorReactor, VrDbDatabaseReactor {
    void documentCreateStarted(VrApDocument* d) override { Add("createStarted " + Name(d)); }
    void documentCreated(VrApDocument* d) override { Add("created " + Name(d)); }
    void documentToBeDestroyed(VrApDocument* d) override { Add("toBeDestroyed " + Name(d)); }
    // This callback gets text instead of a document, so the name comes from LastPart and not from
    // Name.
    void documentDestroyed(const WCHAR* file) override { Add("destroyed " + LastPart(file)); }
    void documentBecameCurrent(VrApDocument* d) override { Add("becameCurrent " + Name(d)); }
    void documentToBeActivated(VrApDocument* d) override { Add("toBeActivated " + Name(d)); }
    void documentToBeDeactivated(VrApDocument* d) override { Add("toBeDeactivated " + Name(d)); }
    void documentActivated(VrApDocument* d) override { Add("activated " + Name(d)); }
    void documentLockModeChanged(VrApDocument* d, VrAp::DocLockMode, VrAp::DocLockMode mine,
                                 VrAp::DocLockMode all, const WCHAR* command) override {
        // Lock events are left out unless a test sets the flag. Otherwise the commands that tests
        // submit would add lock lines to logs that are about other events. The line holds the new
        // own mode and the new overall mode as numbers, as in "64/64", and drops the previous
        // mode.
        if (locks)
            Add("lock " + Name(d) + " " + std::to_string(mine) + "/" + std::to_string(all) + " " +
                U8(command));
    }
    void databaseConstructed(VrDbDatabase*) override { Add("databaseConstructed"); }
    void dwgFileOpened(VrDbDatabase*, const WCHAR* file) override {
        Add("dwgFileOpened " + LastPart(file));
    }
    void databaseToBeDestroyed(VrDbDatabase*) override { Add("databaseToBeDestroyed"); }
    void beginSave(VrDbDatabase*, const WCHAR*) override { Add("beginSave"); }
    void saveComplete(VrDbDatabase*, const WCHAR* file) override {
        Add("saveComplete " + LastPart(file));
    }
    void abortSave(VrDbDatabase*) override { Add("abortSave"); }
    void databaseModified(const VrDbDatabase*, const WCHAR* what) override {
        Add("modified " + U8(what));
    }
    void databaseUndone(const VrDbDatabase*, const WCHAR* what) override {
        Add("undone " + U8(what));
    }
    // Comes from a reactor on the database itself. A document whose database was not given the
    // recorder closes without this line.
    void goodbye(const VrDbDatabase*) override { Add("goodbye"); }

    void Add(const std::string& event) { events += event + "\n"; }
    // Returns the log and leaves it empty in one step, so calling it with the result ignored is
    // how a test discards the events of its preparation.
    std::string Take() { return std::exchange(events, std::string()); }
    std::string events;
    bool locks = false;
};

class HostDocumentsTest : public HostTest {
protected:
    // The base set-up and the host start come first because the manager and the editor must exist
    // before reactors can be added. Reading the output at the end discards the start-up text, so
    // later checks see what the test itself caused.
    void SetUp() override {
        HostTest::SetUp();
        StartHost();
        Docs().addReactor(&m_events);
        vredEditor()->addReactor(&m_events);
        NewOutput();
    }
    void TearDown() override {
        // The manager pointer can be null by now, and Docs() dereferences it without a check. The
        // reactors are removed before the base class tears down, since what was registered is the
        // address of a fixture member.
        if (vrDocManagerPtr()) {
            Docs().removeReactor(&m_events);
            vredEditor()->removeReactor(&m_events);
        }
        HostTest::TearDown();
    }
    VrApDocManager& Docs() { return *vrDocManagerPtr(); }
    VrApDocument* Open(const std::filesystem::path& file) {
        return Docs().openDocument(WindowsPathOf(file).c_str());
    }
    EventRecorder m_events;
};

TEST_F(HostDocumentsTest, NewDocumentsAreUntitledWithWindowTitlesAndEventsInOrder) {
    VrApDocument* first = Docs().newDocument();
    ASSERT_NE(first, nullptr);
    // An unsaved document has an empty file name and takes its name from its title, so the two
    // have to be checked separately.
    EXPECT_EQ(std::u16string(first->fileName()), u"");
    EXPECT_EQ(Name(first), "Drawing1.dxf");
    EXPECT_EQ(m_events.Take(),
              "createStarted Drawing1.dxf\ndatabaseConstructed\ncreated Drawing1.dxf\n"
              "toBeActivated Drawing1.dxf\nbecameCurrent Drawing1.dxf\nactivated Drawing1.dxf\n");
    VrApDocument* second = Docs().newDocument();
    EXPECT_EQ(Name(second), "Drawing2.dxf");
    EXPECT_EQ(m_events.Take(),
              "createStarted Drawing2.dxf\ndatabaseConstructed\ncreated Drawing2.dxf\n"
              "toBeDeactivated Drawing1.dxf\ntoBeActivated Drawing2.dxf\n"
              "becameCurrent Drawing2.dxf\nactivated Drawing2.dxf\n");
    EXPECT_EQ(Docs().curDocument(), second);
    // The working database has to follow the current document, or code that asks the host services
    // for it would change the wrong drawing.
    EXPECT_EQ(vrdbHostApplicationServices()->workingDatabase(), second->database());
    EXPECT_TRUE(first->isQuiescent());
}

TEST_F(HostDocumentsTest, OpeningADrawingReadsItIntoTheDatabase) {
    VrApDocument* document = Open(kSamples / "Furniture.dxf");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Name(document), "Furniture.dxf");
    EXPECT_TRUE(
        base::EqualsNoCase(document->fileName(), WindowsPathOf(kSamples / "Furniture.dxf")));
    // Reads the same file directly with the reader, so the comparison covers the whole drawing and
    // needs no hand-written expected content.
    const drawing::ReadResult reference =
        drawing::ReadDxfFile((kSamples / "Furniture.dxf").string());
    EXPECT_EQ(document->database()->drawing(), reference.drawing);
    EXPECT_EQ(m_events.Take(),
              "createStarted Furniture.dxf\ndatabaseConstructed\ndwgFileOpened Furniture.dxf\n"
              "created Furniture.dxf\ntoBeActivated Furniture.dxf\nbecameCurrent Furniture.dxf\n"
              "activated Furniture.dxf\n");
    // Opening it again makes it current instead of a second copy.
    Docs().newDocument();
    m_events.Take();
    // The name differs from the opened one in letter case, so this also shows that open files are
    // matched without regard to case. The count stays at 2: this drawing and the new one.
    EXPECT_EQ(Open(kSamples / "furniture.DXF"), document);
    EXPECT_EQ(Docs().documentCount(), 2);
    EXPECT_EQ(Docs().curDocument(), document);
    EXPECT_NE(NewOutput().find("is already open."), std::string::npos);
}

TEST_F(HostDocumentsTest, AFileThatDoesNotParseGivesAMessageAndNoDocument) {
    // Group code 10 of a LINE needs a coordinate, so the text after it makes the number parsing
    // fail inside an otherwise plausible file.
    testing::WriteFile(m_folder.File("broken.dxf"),
                       "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
    testing::WriteFile(m_folder.File("empty.dxf"), "");
    std::filesystem::create_directory(m_folder.File("folder.dxf"));
    struct Case {
        std::string file;
        std::string message;
    };
    // The expected texts are beginnings of messages. The first stops right after "(line ", so the
    // test does not depend on which line number the reader reports.
    const Case cases[] = {
        {"broken.dxf", "broken.dxf: it is not a readable DXF drawing (line "},
        {"empty.dxf", "empty.dxf: it is not a readable DXF drawing ("},
        {"missing.dxf", "missing.dxf: The system cannot find the file specified"},
        {"folder.dxf", "folder.dxf: it is a folder, not a drawing."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Open(m_folder.File(c.file)), nullptr) << c.file;
        // Kept in a variable because reading the new output uses it up, and the text is needed
        // both for the search and for the failure message.
        const std::string output = NewOutput();
        EXPECT_NE(output.find("Cannot open " + U8(m_folder.Windows()) + "\\" + c.message),
                  std::string::npos)
            << output;
    }
    EXPECT_EQ(Docs().documentCount(), 0);
    // This empty log fixes the order inside an open: the file is read before createStarted is
    // sent, so reactors never see a start without a matching created.
    EXPECT_EQ(m_events.Take(), "");  // no document event: nothing was begun
    EXPECT_EQ(Docs().openDocument(u""), nullptr);
    // The OPEN command says the same on the command line and the host goes on.
    QueuedLineSource answers;
    // The OPEN command asks for its file name, and this queued line answers the prompt.
    answers.Add(m_folder.Windows("broken.dxf"));
    Line().SetLineSource(&answers);
    Line().Submit(u"OPEN");
    EXPECT_NE(NewOutput().find("it is not a readable DXF drawing"), std::string::npos);
    Line().Submit(u"NEW");
    EXPECT_EQ(Docs().documentCount(), 1);
}

TEST_F(HostDocumentsTest, SaveAsWritesTheDrawingAndRenamesTheDocument) {
    VrApDocument* document = Open(kSamples / "Electrical.dxf");
    m_events.Take();
    const std::u16string target = m_folder.Windows("copy.dxf");
    ASSERT_EQ(document->database()->saveAs(target.c_str()), Vr::eOk);
    EXPECT_EQ(m_events.Take(), "beginSave\nsaveComplete copy.dxf\n");
    // The title changes without any call to the manager, because the document takes its file name
    // from its database.
    EXPECT_EQ(Name(document), "copy.dxf");
    EXPECT_EQ(std::u16string(document->fileName()), target);
    const drawing::ReadResult written = drawing::ReadDxfFile(m_folder.File("copy.dxf").string());
    ASSERT_TRUE(written.Ok());
    // Compares the number of blocks, a looser check than the full equality used for opening.
    EXPECT_EQ(written.drawing.blocks.size(), document->database()->drawing().blocks.size());

    // A folder that does not exist: the save is aborted, the name stays.
    const std::u16string bad = m_folder.Windows() + u"\\no\\such\\folder\\x.dxf";
    EXPECT_EQ(document->database()->saveAs(bad.c_str()), Vr::eFileAccessErr);
    // A save that fails still begins with beginSave, so a reactor can rely on either saveComplete
    // or abortSave following it here.
    EXPECT_EQ(m_events.Take(), "beginSave\nabortSave\n");
    EXPECT_EQ(Name(document), "copy.dxf");
    EXPECT_NE(NewOutput().find("Cannot save " + U8(bad)), std::string::npos);
}

TEST_F(HostDocumentsTest, ANewDrawingSavesAndOpensAgain) {
    VrApDocument* document = Docs().newDocument();
    const std::u16string target = m_folder.Windows("new.dxf");
    ASSERT_EQ(document->database()->saveAs(target.c_str()), Vr::eOk);
    // The document must be closed before the file is opened again. Otherwise the manager would
    // find it already open and return it, and the written file would not be read.
    ASSERT_EQ(Docs().closeDocument(document), Vr::eOk);
    VrApDocument* again = Docs().openDocument(target.c_str());
    ASSERT_NE(again, nullptr) << Output();
    EXPECT_NE(again->database()->drawing().FindLayer(u"0"), nullptr);
}

TEST_F(HostDocumentsTest, ClosingTellsTheReactorsAndTheNextDocumentBecomesCurrent) {
    VrApDocument* first = Open(kSamples / "Plumbing.dxf");
    VrApDocument* second = Docs().newDocument();
    // Added to this one database, which is why goodbye appears for Plumbing.dxf and not for
    // Drawing3.dxf further down.
    first->database()->addReactor(&m_events);
    m_events.Take();
    ASSERT_EQ(Docs().closeDocument(first), Vr::eOk);  // not current: no activation
    EXPECT_EQ(m_events.Take(),
              "toBeDestroyed Plumbing.dxf\ndatabaseToBeDestroyed\ngoodbye\n"
              "destroyed Plumbing.dxf\n");
    // Titled Drawing3.dxf, since the opened file also used up a number: Plumbing took 1, the first
    // new document 2 and this one 3.
    VrApDocument* third = Docs().newDocument();
    m_events.Take();
    ASSERT_EQ(Docs().closeDocument(third), Vr::eOk);  // current: the last one left follows
    // There is no toBeDeactivated line: the old current document is already destroyed when the
    // next one is activated.
    EXPECT_EQ(m_events.Take(),
              "toBeDestroyed Drawing3.dxf\ndatabaseToBeDestroyed\ndestroyed Drawing3.dxf\n"
              "toBeActivated Drawing2.dxf\nbecameCurrent Drawing2.dxf\nactivated Drawing2.dxf\n");
    EXPECT_EQ(Docs().curDocument(), second);
    // The pointer now refers to a destroyed document, so the manager may compare its address with
    // the open ones but must not read through it. The same holds for the close below, which
    // answers eNotOpen.
    EXPECT_FALSE(Docs().contains(third));
    EXPECT_EQ(Docs().closeDocument(third), Vr::eNotOpen);
    ASSERT_EQ(Docs().closeDocument(second), Vr::eOk);
    EXPECT_EQ(Docs().curDocument(), nullptr);
    EXPECT_EQ(vrdbHostApplicationServices()->workingDatabase(), nullptr);
}

TEST_F(HostDocumentsTest, MakingADocumentCurrentWithAndWithoutActivation) {
    VrApDocument* first = Docs().newDocument();
    Docs().newDocument();
    m_events.Take();
    ASSERT_EQ(Docs().setCurDocument(first), Vr::eOk);
    // Without activation the document becomes current with a single event, and the activate and
    // deactivate notifications are not sent.
    EXPECT_EQ(m_events.Take(), "becameCurrent Drawing1.dxf\n");
    ASSERT_EQ(Docs().setCurDocument(first, VrAp::kNone, true), Vr::eOk);
    EXPECT_EQ(m_events.Take(), "");  // already current
    Docs().newDocument();
    m_events.Take();
    ASSERT_EQ(Docs().activateDocument(first), Vr::eOk);
    EXPECT_EQ(m_events.Take(),
              "toBeDeactivated Drawing3.dxf\ntoBeActivated Drawing1.dxf\n"
              "becameCurrent Drawing1.dxf\nactivated Drawing1.dxf\n");
}

TEST_F(HostDocumentsTest, TheIteratorWalksTheOpenDocumentsAndSkipsClosedOnes) {
    std::vector<VrApDocument*> opened;
    for (const char* sample : {"Architecture.dxf", "Fasteners.dxf", "Plumbing.dxf"})
        opened.push_back(Open(kSamples / sample));
    // The caller owns the iterator, so it is held in a unique_ptr.
    std::unique_ptr<VrApDocumentIterator> it(Docs().newVrApDocumentIterator());
    std::vector<std::string> seen;
    for (; !it->done(); it->step()) {
        seen.push_back(Name(it->document()));
        if (seen.size() == 1)
            Docs().closeDocument(opened[1]);  // the next one goes while walking
    }
    // The second document is closed while the iterator stands on the first, so the step must pass
    // over it and land on the third.
    EXPECT_EQ(seen, (std::vector<std::string>{"Architecture.dxf", "Plumbing.dxf"}));
    EXPECT_EQ(it->document(), nullptr);
}

// Lock modes as a modal command and the user interface see them.
std::vector<std::string> g_lock_probes;
// Runs as the body of the PROBE command. It records the lock modes seen from inside the command,
// then asks for a string so that the command stays active while the line source's callback looks
// at the same document from outside.
void ProbeLocks() {
    VrApDocument* document = vrDocManagerPtr()->curDocument();
    g_lock_probes.push_back("command " + std::to_string(document->lockMode()) + " " +
                            std::to_string(document->lockMode(true)) + " " +
                            std::to_string(document->myLockMode()) + " " +
                            (document->isQuiescent() ? "quiet" : "busy"));
    WCHAR answer[8];
    vredGetString(0, u"Go on: ", answer, 8);
}

TEST_F(HostDocumentsTest, AModalCommandHoldsAWriteLockThatIsItsOwn) {
    VrApDocument* document = Docs().newDocument();
    EXPECT_EQ(document->lockMode(), VrAp::kNotLocked);
    vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK)
        ->addCommand(u"T", u"PROBE", u"probe", VRRX_CMD_MODAL, ProbeLocks);
    // The list is a global shared by the tests that run PROBE, so it is emptied before use.
    g_lock_probes.clear();
    // While the command waits for input the user interface runs: it sees the command's lock.
    InteractiveLineSource source([&] {
        g_lock_probes.push_back("waiting " + std::to_string(document->lockMode()) + " " +
                                std::to_string(document->myLockMode()));
        // Cancels the prompt, which lets the command end and release its lock.
        Line().Escape();
        return true;
    });
    Line().SetLineSource(&source);
    m_events.locks = true;
    m_events.Take();
    Line().Submit(u"probe");
    // Inside the command, the default query leaves out its own lock and gives 2, the value for not
    // locked, while the query that includes own locks and the own mode both give 64. From the user
    // interface the roles swap: the lock belongs to another context, so lockMode gives 64 and
    // myLockMode gives 2.
    EXPECT_EQ(g_lock_probes, (std::vector<std::string>{"command 2 64 64 busy", "waiting 64 2"}));
    // One event when the command takes its lock and one when it lets go. Both carry the command's
    // name.
    EXPECT_EQ(m_events.Take(), "lock Drawing1.dxf 64/64 PROBE\nlock Drawing1.dxf 2/2 PROBE\n");
    EXPECT_EQ(document->lockMode(), VrAp::kNotLocked);
    EXPECT_TRUE(document->isQuiescent());
}

TEST_F(HostDocumentsTest, LocksOfAnotherContextConflict) {
    VrApDocument* document = Docs().newDocument();
    vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK)
        ->addCommand(u"T", u"PROBE", u"probe", VRRX_CMD_MODAL, ProbeLocks);
    // The application context locks the document for writing: a modal command cannot start.
    ASSERT_EQ(Docs().lockDocument(document, VrAp::kWrite), Vr::eOk);
    EXPECT_EQ(document->myLockMode(), VrAp::kWrite);
    g_lock_probes.clear();
    Line().Submit(u"probe");
    // An empty list proves the command body did not run, which the message alone would not show.
    EXPECT_TRUE(g_lock_probes.empty());
    EXPECT_NE(NewOutput().find("is locked by another operation; PROBE was not run."),
              std::string::npos);
    EXPECT_EQ(Docs().closeDocument(document), Vr::eOk);  // own locks do not stop a close

    VrApDocument* other = Docs().newDocument();
    ASSERT_EQ(Docs().lockDocument(other, VrAp::kRead), Vr::eOk);
    ASSERT_EQ(Docs().lockDocument(other, VrAp::kRead), Vr::eOk);  // nested
    EXPECT_EQ(Docs().unlockDocument(other), Vr::eOk);
    // Locks count up: after two locks and one unlock the read lock still stands, the second unlock
    // removes it, and a third has nothing to release.
    EXPECT_EQ(other->myLockMode(), VrAp::kRead);
    EXPECT_EQ(Docs().unlockDocument(other), Vr::eOk);
    EXPECT_EQ(Docs().unlockDocument(other), Vr::eNotApplicable);
    // Not locked is a state that queries report, not a mode that can be requested.
    EXPECT_EQ(Docs().lockDocument(other, VrAp::kNotLocked), Vr::eInvalidInput);
}

TEST_F(HostDocumentsTest, StringsForAnotherDocumentWaitUntilItIsCurrent) {
    VrApDocument* first = Docs().newDocument();
    Docs().newDocument();
    NewOutput();
    // Activation is off, so the text is stored with the first document. The idle call below leaves
    // the count at 2 because the second document is current.
    Docs().sendStringToExecute(first, u"NEW\n", false, false, true);
    m_host->OnIdle();
    EXPECT_EQ(Docs().documentCount(), 2);
    Docs().setCurDocument(first);
    m_host->OnIdle();
    EXPECT_EQ(Docs().documentCount(), 3);
    // The command text appears in the output because the string was sent with echo on.
    EXPECT_EQ(NewOutput(), "Command: NEW\n");
    // With activation the document becomes current first.
    Docs().sendStringToExecute(first, u"CLOSE\n");
    // Activation happens during the call itself, while the text waits for the next idle call.
    EXPECT_EQ(Docs().curDocument(), first);
    m_host->OnIdle();
    EXPECT_FALSE(Docs().contains(first));
    EXPECT_EQ(Docs().sendStringToExecute(first, u"NEW\n"), Vr::eNotOpen);
}

TEST_F(HostDocumentsTest, TheUndoControllerRecordsOnlyWhileRecordingIsOn) {
    VrApDocument* document = Docs().newDocument();
    VrDbDatabase* db = document->database();
    db->addReactor(&m_events);
    m_events.Take();
    VrDbUndoController* undo = db->undoController();
    // Builds the change passed to modify. The inner lambda keeps a copy of the pointer, which
    // stays valid because the names are literals.
    auto add_layer = [](const char16_t* name) {
        return [name](drawing::Drawing& d) { d.layers.push_back({name, {1, {}}}); };
    };
    EXPECT_TRUE(undo->undoRecording());
    db->modify(u"layer A", add_layer(u"A"));
    db->modify(u"layer B", add_layer(u"B"));
    EXPECT_EQ(undo->undoStepCount(), 2);
    Line().Submit(u"U");
    EXPECT_EQ(db->drawing().FindLayer(u"B"), nullptr);
    EXPECT_NE(db->drawing().FindLayer(u"A"), nullptr);

    // Switched off: the change is not recorded, and the step before it can no longer be
    // undone without taking this change back too.
    undo->disableUndoRecording(true);
    EXPECT_FALSE(undo->undoRecording());
    db->modify(u"layer C", add_layer(u"C"));
    // Two steps were recorded and U took back layer B, leaving one. The unrecorded layer C then
    // discards that one as well.
    EXPECT_EQ(undo->undoStepCount(), 0);
    NewOutput();
    Line().Submit(u"U");
    EXPECT_EQ(NewOutput(), "Command: U\nNothing to undo.\n");
    EXPECT_NE(db->drawing().FindLayer(u"C"), nullptr);

    undo->disableUndoRecording(false);
    db->modify(u"layer D", add_layer(u"D"));
    // Recording starts afresh with layer D, so undoing removes D and leaves the unrecorded C in
    // place.
    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(db->drawing().FindLayer(u"D"), nullptr);
    EXPECT_NE(db->drawing().FindLayer(u"C"), nullptr);
    EXPECT_EQ(m_events.Take(),
              "modified layer A\nmodified layer B\nundone layer B\nmodified layer C\n"
              "modified layer D\nundone layer D\n");

    // A change that throws is taken back whole.
    EXPECT_EQ(db->modify(u"broken",
                         [](drawing::Drawing& d) {
                             // Damages the drawing before throwing, so the check for layer C below
                             // passes only if the earlier state is restored. The exception does
                             // not reach the caller and comes back as eInvalidInput.
                             d.layers.clear();
                             throw std::runtime_error("half done");
                         }),
              Vr::eInvalidInput);
    EXPECT_NE(db->drawing().FindLayer(u"C"), nullptr);
    // TearDown covers the manager and the editor, so a reactor added to a database is removed
    // here.
    db->removeReactor(&m_events);
}

TEST_F(HostDocumentsTest, QuittingClosesEveryDocumentTheCurrentOneLast) {
    Docs().newDocument();
    Docs().newDocument();
    Docs().newDocument();
    // Drawing3 is already current, so this changes nothing and the last document opened stays
    // current.
    Docs().setCurDocument(Docs().curDocument());
    m_events.Take();
    std::string events;
    struct QuitRecorder : VrEditorReactor {
        // Writes into the recorder's own log through a reference, which puts beginQuit in sequence
        // with the document events.
        explicit QuitRecorder(std::string& e) : events(e) {}
        void beginQuit() override { events += "beginQuit\n"; }
        std::string& events;
    } quit(m_events.events);
    vredEditor()->addReactor(&quit);
    m_host->Shutdown();
    // The other documents go newest first, 2 and then 1, and the current Drawing3 follows. Unlike
    // closing a single current document, quitting activates no successor, so no activation lines
    // appear.
    EXPECT_EQ(m_events.Take(),
              "beginQuit\ntoBeDestroyed Drawing2.dxf\ndatabaseToBeDestroyed\n"
              "destroyed Drawing2.dxf\ntoBeDestroyed Drawing1.dxf\ndatabaseToBeDestroyed\n"
              "destroyed Drawing1.dxf\ntoBeDestroyed Drawing3.dxf\ndatabaseToBeDestroyed\n"
              "destroyed Drawing3.dxf\n");
}

}  // namespace
}  // namespace vrelion
