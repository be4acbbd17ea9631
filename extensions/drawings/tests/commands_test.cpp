// The drawing extension's commands and activation in a running host: blocks inserted at a
// point answered on the command line (Esc changes nothing, U takes it back), layers and styles
// added with what they need, the context menu's commands, an open document as the source,
// xrefs opened, and failures that answer an error object and change nothing.
#include "item_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "com/error_info.h"
#include "drawing/dxf_writer.h"
#include "model_space.h"
#include "sample_drawings.h"
#include "testing/text.h"
#include "vrelion/api.h"
#include "vrelion/core/command_line.h"
#include "vrelion/testing/host_fixture.h"
#include "win/menu.h"

namespace drawings {
namespace {

namespace stdfs = std::filesystem;
using contora::testing::U8;
using contora::testing::WindowsPathOf;
using testing::EzdxfPath;
using testing::SamplePath;

// The description of the error object the last call left, emptied from the slot.
std::string ErrorText() {
    // GetErrorInfo hands over the reference and clears the thread's slot, so a second call without
    // a new failure gives an empty string. The object is released here once its texts are read.
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return "";
    BSTR text = nullptr;
    info->GetDescription(&text);
    DWORD context = 0;
    info->GetHelpContext(&context);
    info->Release();
    std::string result = text ? U8(text) : "";
    SysFreeString(text);
    // Any help context but 4 is put in front of the text, so a test comparing the description also
    // fails on a wrong context and shows which one it was.
    return context == 4 ? result : "help context " + std::to_string(context) + ": " + result;
}

// Runs each test in a started host with one new document, which is the target of the insertions.
// Prompts are answered from a queue; when the queue is empty, the prompt is cancelled.
class DrawingCommandsTest : public vrelion::testing::HostFixture {
protected:
    DrawingCommandsTest() : HostFixture("drawing-commands") {}

    void SetUp() override {
        HostFixture::SetUp();
        StartHost(ProgramFolder(), false);
        Line().SetLineSource(&m_answers);
        m_document = vrDocManagerPtr()->newDocument();
        ASSERT_NE(m_document, nullptr);
        // Drops the text written during set-up, so that a test can compare its first output
        // exactly.
        NewOutput();
    }

    // The live drawing, by reference. A test that wants a state to compare with later has to copy
    // it, as the ones with a local named before do.
    const drawing::Drawing& Drawing() const { return m_document->database()->drawing(); }
    std::vector<drawing::Insert> Inserts() const { return testing::ModelSpaceInserts(Drawing()); }
    int UndoSteps() { return m_document->database()->undoController()->undoStepCount(); }

    vrelion::QueuedLineSource m_answers;
    VrApDocument* m_document = nullptr;
};

// The name is given in lower case on purpose. The lookup ignores case, the prompt repeats the name
// as it was asked for, and the INSERT carries the spelling of the source drawing.
TEST_F(DrawingCommandsTest, AnActivatedBlockGoesAtThePointAnsweredAndUTakesItBack) {
    const drawing::Drawing before = Drawing();
    m_answers.Add(u"120,45.5");
    ASSERT_EQ(ActivateItem({SamplePath("Furniture"), ContentKind::kBlocks, u"table 4 chairs"}),
              S_OK);
    EXPECT_EQ(NewOutput(), "Insertion point for table 4 chairs: 120,45.5\n");
    const std::vector<drawing::Insert> inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, u"Table 4 Chairs");
    EXPECT_EQ(inserts[0].insert, (drawing::Point3{120, 45.5, 0}));
    EXPECT_NE(Drawing().FindBlock(u"Chair"), nullptr) << "nested in the table";
    EXPECT_NE(Drawing().FindLayer(u"F-FURN"), nullptr);

    // One U has to remove the INSERT together with the block definitions and the layer that came
    // with it, which is why the whole drawing is compared and not just its inserts.
    Line().Submit(u"U");
    EXPECT_TRUE(Drawing() == before);
}

TEST_F(DrawingCommandsTest, EscapeAtThePointPromptChangesNothing) {
    const drawing::Drawing before = Drawing();
    // No answer waits: the prompt is cancelled, as Esc does.
    EXPECT_EQ(ActivateItem({SamplePath("Furniture"), ContentKind::kBlocks, u"Chair"}), S_FALSE);
    EXPECT_EQ(NewOutput(), "Insertion point for Chair: *Cancel*\n");
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(UndoSteps(), 0);
    // A cancelled prompt is S_FALSE and no failure, so it leaves neither an undo step nor an error
    // object.
    EXPECT_EQ(ErrorText(), "");

    // A typed answer that is not a point is asked again, and then cancelled.
    m_answers.Add(u"here");
    EXPECT_EQ(ActivateItem({SamplePath("Furniture"), ContentKind::kBlocks, u"Chair"}), S_FALSE);
    EXPECT_TRUE(Drawing() == before);
}

TEST_F(DrawingCommandsTest, EachTableKindIsAddedWithWhatItNeeds) {
    // R2018.dxf of ezdxf: Walls uses DASHDOT2, the dimension style Arch the text style Notes.
    const std::u16string source = EzdxfPath("R2018.dxf");
    // Each predicate is evaluated twice, after the item is added and again after U. It names the
    // item and, for the layer and the dimension style, also the linetype or text style that has to
    // come along.
    const struct {
        ContentKind kind;
        const char16_t* name;
        std::function<bool(const drawing::Drawing&)> present;
    } cases[] = {
        {ContentKind::kLayers, u"Walls",
         [](const drawing::Drawing& d) {
             return d.FindLayer(u"Walls") && d.FindLayer(u"Walls")->color.index == 1 &&
                    d.FindLinetype(u"DASHDOT2");
         }},
        {ContentKind::kLinetypes, u"Hidden Line",
         [](const drawing::Drawing& d) {
             return d.FindLinetype(u"Hidden Line") &&
                    d.FindLinetype(u"Hidden Line")->pattern.size() == 2;
         }},
        {ContentKind::kTextStyles, u"Notes",
         [](const drawing::Drawing& d) {
             return d.FindTextStyle(u"Notes") && d.FindTextStyle(u"Notes")->font == u"romans.shx";
         }},
        {ContentKind::kDimensionStyles, u"Arch",
         [](const drawing::Drawing& d) {
             return d.FindDimStyle(u"Arch") && d.FindDimStyle(u"Arch")->scale == 2 &&
                    d.FindTextStyle(u"Notes");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.name));
        // Read anew for every case, so the check is for exactly one more step whatever the earlier
        // rounds and their U left in the count.
        const int steps = UndoSteps();
        ASSERT_EQ(ActivateItem({source, c.kind, c.name}), S_OK) << ErrorText();
        EXPECT_TRUE(c.present(Drawing()));
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_NE(NewOutput().find("Added "), std::string::npos);
        Line().Submit(u"U");
        EXPECT_FALSE(c.present(Drawing()));
        // Empties the output of U, so that the next round searches only the text of its own
        // command.
        NewOutput();
    }
}

TEST_F(DrawingCommandsTest, TheContextMenuOffersTheSelectionsCommandsAndAddsAllSelected) {
    const std::u16string source = EzdxfPath("R2018.dxf");
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 1, u"Open"));
    ItemCommands commands;
    // A mixed selection: blocks give two commands, the two layers share one, and the layout gives
    // none, which makes three.
    const std::vector<ItemRef> selection = {
        {source, ContentKind::kLayers, u"Walls"},
        {source, ContentKind::kBlocks, u"Chair"},
        {source, ContentKind::kLayers, u"Frozen"},
        {source, ContentKind::kLayouts, u"Layout1"},
    };
    // The commands go in at position 0 and push Open down to position 3. Their ids count up from
    // 40401 in menu order, and the last id of the range may be used as well.
    ASSERT_EQ(commands.QueryContextMenu(menu, 0, 40401, 40425, selection), 3);
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    const struct {
        int position;
        UINT id;
        const char* text;
    } items[] = {{0, 40401, "Insert Block..."},
                 {1, 40402, "Insert and Redefine"},
                 {2, 40403, "Add Layer(s)"},
                 {3, 1, "Open"}};
    for (const auto& item : items) {
        WCHAR text[64] = {};
        GetMenuStringW(menu, item.position, text, 64, MF_BYPOSITION);
        EXPECT_EQ(U8(text), item.text);
        EXPECT_EQ(GetMenuItemID(menu, item.position), item.id);
    }

    // Both selected layers, in one undo step; the block is not touched.
    ASSERT_EQ(commands.InvokeCommand(40403), S_OK) << ErrorText();
    EXPECT_NE(Drawing().FindLayer(u"Walls"), nullptr);
    EXPECT_NE(Drawing().FindLayer(u"Frozen"), nullptr);
    EXPECT_TRUE(Drawing().FindLayer(u"Frozen")->frozen);
    EXPECT_TRUE(Inserts().empty());
    EXPECT_EQ(UndoSteps(), 1);
    // 40404 lies within the range offered but was given to no command, since the three commands
    // took 40401 to 40403.
    EXPECT_EQ(commands.InvokeCommand(40404), E_INVALIDARG);
    EXPECT_EQ(commands.InvokeCommand(1), E_INVALIDARG) << "the palette's own item";

    // Insert Block... asks for the point.
    m_answers.Add(u"5,6");
    ASSERT_EQ(commands.InvokeCommand(40401), S_OK) << ErrorText();
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_EQ(Inserts()[0].block, u"Chair");

    // Insert and Redefine: the drawing's own Chair (changed here) gives way to the source's,
    // and both INSERTs show it.
    ASSERT_EQ(
        m_document->database()->modify(
            u"own chair", [](drawing::Drawing& d) { d.FindBlock(u"Chair")->entities.clear(); }),
        Vr::eOk);
    // The drawing's Chair has no entities at this point, so the two counted below can only come
    // from the source's definition. The INSERT made earlier stays, which brings the total to two.
    m_answers.Add(u"9,9");
    ASSERT_EQ(commands.InvokeCommand(40402), S_OK) << ErrorText();
    ASSERT_EQ(Inserts().size(), 2u);
    EXPECT_EQ(Drawing().FindBlock(u"Chair")->entities.size(), 2u) << "Seat and the line";
    DestroyMenu(menu);

    // A range of one id holds the first command only; a new query forgets the old ids.
    HMENU small = CreatePopupMenu();
    ASSERT_EQ(commands.QueryContextMenu(small, 0, 40410, 40410, selection), 1);
    EXPECT_EQ(GetMenuItemCount(small), 1);
    // This id was valid after the first query. The second one handed out 40410 alone, so the
    // object must no longer accept it.
    EXPECT_EQ(commands.InvokeCommand(40403), E_INVALIDARG);
    DestroyMenu(small);
    HMENU none = CreatePopupMenu();
    EXPECT_EQ(commands.QueryContextMenu(none, 0, 40401, 40425,
                                        {{source, ContentKind::kLayouts, u"Layout1"}}),
              0);
    DestroyMenu(none);
}

// Stool and F-NEW are added in memory and never saved, so finding them shows that the items are
// read from the open document and not from the file of the same path.
TEST_F(DrawingCommandsTest, AnOpenDocumentIsTheSourceWithItsUnsavedChanges) {
    const std::u16string furniture = SamplePath("Furniture");
    VrApDocument* open = vrDocManagerPtr()->openDocument(furniture.c_str());
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->database()->modify(u"set-up",
                                       [](drawing::Drawing& d) {
                                           drawing::Block* chair = d.FindBlock(u"Chair");
                                           // Copied before push_back, which may move the vector's
                                           // elements and leave the chair pointer dangling.
                                           drawing::Block stool = *chair;
                                           stool.name = u"Stool";
                                           d.blocks.push_back(stool);
                                           drawing::Layer layer;
                                           layer.name = u"F-NEW";
                                           layer.color.index = 200;
                                           d.layers.push_back(layer);
                                       }),
              Vr::eOk);
    // Items are added to the current document, so the target has to be made current after the
    // source was opened.
    ASSERT_EQ(vrDocManagerPtr()->setCurDocument(m_document, VrAp::kNone, true), Vr::eOk);
    NewOutput();

    m_answers.Add(u"1,2");
    ASSERT_EQ(ActivateItem({furniture, ContentKind::kBlocks, u"Stool"}), S_OK) << ErrorText();
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_EQ(Inserts()[0].block, u"Stool");
    ASSERT_EQ(ActivateItem({furniture, ContentKind::kLayers, u"F-NEW"}), S_OK) << ErrorText();
    EXPECT_EQ(Drawing().FindLayer(u"F-NEW")->color.index, 200);

    // The open document's own blocks can go into it again.
    ASSERT_EQ(vrDocManagerPtr()->setCurDocument(open, VrAp::kNone, true), Vr::eOk);
    m_answers.Add(u"0,0");
    ASSERT_EQ(ActivateItem({furniture, ContentKind::kBlocks, u"Stool"}), S_OK) << ErrorText();
    const drawing::Block& model = *open->database()->drawing().FindBlock(drawing::kModelSpace);
    ASSERT_FALSE(model.entities.empty());
    // The INSERT is looked for at the end because the sample's model space may hold entities of
    // its own before it.
    EXPECT_EQ(model.entities.back().As<drawing::Insert>().block, u"Stool");
}

TEST_F(DrawingCommandsTest, AnXrefOpensTheDrawingItRefersTo) {
    // Architecture's "Furniture Layout" refers to Furniture.dxf beside it.
    ASSERT_EQ(ActivateItem({SamplePath("Architecture"), ContentKind::kXrefs, u"Furniture Layout"}),
              S_OK)
        << ErrorText();
    VrApDocument* current = vrDocManagerPtr()->curDocument();
    // Activating an xref opens and switches to the drawing it names; nothing is inserted into the
    // document that was current.
    ASSERT_NE(current, m_document);
    EXPECT_EQ(U8(current->fileName()), U8(SamplePath("Furniture")));

    // ezdxf's XREF_PARTS names parts/other.dxf, which does not exist.
    EXPECT_EQ(ActivateItem({EzdxfPath("R2018.dxf"), ContentKind::kXrefs, u"XREF_PARTS"}), E_FAIL);
    EXPECT_EQ(ErrorText(), "The drawing of the xref XREF_PARTS (parts/other.dxf) was not found.");
    // The two are the fixture's document and Furniture. Neither the drawings holding the xrefs nor
    // the failed attempt left another one open.
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 2);
}

TEST_F(DrawingCommandsTest, XrefPathsResolveFromTheReferringDrawingsFolder) {
    // sub/host.dxf refers to its xrefs in three ways; the drawings they name exist.
    stdfs::create_directories(m_folder.File("sub"));
    stdfs::create_directories(m_folder.File("parts"));
    drawing::Drawing part;
    part.EnsureModelSpace();
    // The targets have to be real drawings, since an xref whose file is not found fails, as the
    // test before this one shows.
    for (const char* name : {"parts/other.dxf", "sub/beside.dxf", "sub/site.dxf"})
        ASSERT_TRUE(
            drawing::WriteDxfFile(part, drawing::DxfVersion::R2018, m_folder.File(name).string()));
    drawing::Drawing referring;
    referring.EnsureModelSpace();
    const struct {
        const char16_t* name;
        std::u16string stored;
        const char* opens;
    } cases[] = {
        {u"Up", u"..\\parts\\other.dxf", "parts/other.dxf"},
        {u"Slashes", u"./beside.dxf", "sub/beside.dxf"},
        {u"Moved", u"Z:\\gone\\site.dxf", "sub/site.dxf"},  // found by its name beside
    };
    for (const auto& c : cases) {
        drawing::Block xref;
        xref.name = c.name;
        // The flags make the block an xref, and xref_path holds the path exactly as stored, in
        // whatever style. Taken from sub, ..\parts\other.dxf leads to parts/other.dxf, so
        // backslashes must work as separators.
        xref.flags = drawing::kBlockXref | drawing::kBlockExternallyDependent;
        xref.xref_path = c.stored;
        referring.blocks.push_back(xref);
    }
    ASSERT_TRUE(drawing::WriteDxfFile(referring, drawing::DxfVersion::R2018,
                                      m_folder.File("sub/host.dxf").string()));
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.name));
        ASSERT_EQ(ActivateItem({m_folder.Windows("sub/host.dxf"), ContentKind::kXrefs, c.name}),
                  S_OK)
            << ErrorText();
        // The expected path is put in canonical form, without dot parts or links, so that it can
        // be compared as text with the name the document reports.
        EXPECT_EQ(U8(vrDocManagerPtr()->curDocument()->fileName()),
                  U8(WindowsPathOf(stdfs::weakly_canonical(m_folder.File(c.opens)))));
    }
}

// Answers the prompts of a command that runs in the document by activating items from the
// palette first, as a user who double-clicks while the command waits; then cancels.
class ActivatingSource : public vrelion::LineSource {
public:
    explicit ActivatingSource(std::vector<ItemRef> items) : m_items(std::move(items)) {}
    // Called while the command sits at its prompt, so the activations run inside that command. The
    // items are cleared afterwards, and a further call would only cancel.
    bool WaitForInput(vrelion::CommandLine&, const vrelion::Prompt&) override {
        for (const ItemRef& item : m_items)
            results.push_back(ActivateItem(item));
        m_items.clear();
        return false;
    }
    // One result for each item, in the order given. The test reads them once the command has
    // ended.
    std::vector<HRESULT> results;

private:
    std::vector<ItemRef> m_items;
};

// Does nothing but hold the document at a string prompt; the answer and the status are ignored.
void WaitingCommand() {
    WCHAR answer[16];
    vredGetString(0, u"Waiting: ", answer, 16);
}

TEST_F(DrawingCommandsTest, ADrawingInUseByAWaitingCommandIsNotChanged) {
    auto* stack = vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK);
    ASSERT_EQ(stack->addCommand(u"TEST", u"WAITING", u"WAITING", VRRX_CMD_MODAL, WaitingCommand),
              Vr::eOk);
    // One item that would ask for a point and one that would not, so the refusal is checked for
    // both kinds of command.
    ActivatingSource source({{SamplePath("Furniture"), ContentKind::kBlocks, u"Chair"},
                             {SamplePath("Furniture"), ContentKind::kLayers, u"F-FURN"}});
    Line().SetLineSource(&source);
    const drawing::Drawing before = Drawing();
    // Returns after the command has ended, with both activations already made from within its
    // prompt.
    Line().Submit(u"WAITING");
    EXPECT_EQ(source.results, (std::vector<HRESULT>{E_FAIL, E_FAIL}));
    const std::string in_use = U8(m_document->docTitle()) + " is in use by a command.\n";
    // The refusals stand before the Waiting line because they are written while that prompt is
    // still open; its own line follows when it is cancelled.
    EXPECT_EQ(NewOutput(), "Command: WAITING\nCannot insert Chair: " + in_use +
                               "Cannot add layer F-FURN: " + in_use + "Waiting: *Cancel*\n");
    EXPECT_TRUE(Drawing() == before);
    // The host was given a pointer to source, a local that is gone before the fixture is torn
    // down, so the queue is put back first.
    Line().SetLineSource(&m_answers);
}

TEST_F(DrawingCommandsTest, FailuresAnswerAnErrorObjectAndChangeNothing) {
    const stdfs::path truncated = m_folder.File("truncated.dxf");
    {
        std::ifstream in(stdfs::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / "Furniture.dxf");
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The first third of a real sample: it begins like a valid drawing and then breaks off, so
        // the failure comes in the middle of reading.
        contora::testing::WriteFile(truncated, bytes.substr(0, bytes.size() / 3));
    }
    // The length is passed because the literal contains zero bytes; without it the string would
    // end after the six characters of AC1032. The 12 are those six, four zeros and two more bytes.
    contora::testing::WriteFile(m_folder.File("binary.dwg"), std::string("AC1032\0\0\0\0\1\2", 12));
    const drawing::Drawing before = Drawing();
    const struct {
        ItemRef item;
        HRESULT result;
        std::string error;
        std::string line;  // the start of what the command line says
    } cases[] = {
        {{m_folder.Windows("truncated.dxf"), ContentKind::kBlocks, u"Chair"},
         E_FAIL,
         "The block Chair was not inserted.",
         "Cannot insert from "},
        {{m_folder.Windows("binary.dwg"), ContentKind::kLayers, u"0"},
         E_FAIL,
         "The layer 0 was not added.",
         "Cannot add layer 0 from "},
        {{SamplePath("Furniture"), ContentKind::kBlocks, u"Wardrobe"},
         E_FAIL,
         "The block Wardrobe was not inserted.",
         U8(SamplePath("Furniture")) + " has no block"},
        {{SamplePath("Furniture"), ContentKind::kLinetypes, u"ZIGZAG"},
         E_FAIL,
         "The linetype ZIGZAG was not added.",
         U8(SamplePath("Furniture")) + " has no linetype"},
        {{m_folder.Windows("missing.dxf"), ContentKind::kTextStyles, u"Notes"},
         E_FAIL,
         "The text style Notes was not added.",
         "Cannot add text style Notes from "},
        {{SamplePath("Furniture"), ContentKind::kLayouts, u"Layout1"}, E_NOTIMPL, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.item.name));
        // Only blocks ask for a point. An answer queued for another kind would stay in the queue
        // and be taken by a later prompt.
        if (c.item.kind == ContentKind::kBlocks)
            m_answers.Add(u"0,0");
        EXPECT_EQ(ActivateItem(c.item), c.result);
        // Reading the error also empties the slot, so no case can pass or fail on the error of the
        // one before.
        EXPECT_EQ(ErrorText(), c.error);
        const std::string output = NewOutput();
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
    }
    // Checked once after all the cases: together they must have left the drawing as it was and
    // added no undo step.
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(UndoSteps(), 0);

    // Without a current drawing nothing can be inserted.
    ASSERT_EQ(vrDocManagerPtr()->closeDocument(m_document), Vr::eOk);
    EXPECT_EQ(ActivateItem({SamplePath("Furniture"), ContentKind::kBlocks, u"Chair"}), E_FAIL);
    EXPECT_EQ(ErrorText(), "No drawing is open to insert the block Chair into.");
    // Both points queued for the failing blocks have been used up, and the last call found none
    // waiting.
    EXPECT_EQ(m_answers.Remaining(), 0u);
}

}  // namespace
}  // namespace drawings
