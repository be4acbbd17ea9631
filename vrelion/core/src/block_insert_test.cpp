// Inserting blocks of drawings into a document of a running host: the copy with its
// dependencies, units, clashing names, the one undo step, failures that change nothing, and
// the drawing saved and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "block_insert_test_support.h"
#include "drawing/dxf_reader.h"

namespace vrelion {
namespace {

using testing::BlockInsertTest;
using testing::SamplePath;
using testing::U8;

// Calls the insertion functions directly, without the prompts, on the document that
// BlockInsertTest opens. A test shapes the target with Prepare where it needs to, inserts from the
// Furniture sample, and then checks the drawing, the printed messages, the reactor events and the
// undo steps. Prepare leaves neither an undo step nor an event behind, so what is counted later
// belongs to the insertion. The constant is the number of millimetres in an inch, by which sample
// sizes are divided when the target is in inches.
constexpr double kInch = 25.4;

// The corner points of the first entity of a block (a polyline in the samples).
drawing::Point3 FirstVertex(const drawing::Block& block, std::size_t index) {
    // The block must have a polyline as its first entity; at() throws for an index past the last
    // vertex.
    return block.entities.front().As<drawing::Polyline>().vertices.at(index).point;
}

TEST_F(BlockInsertTest, ABlockComesWithItsNestedBlocksAndLayersInTheTargetsUnits) {
    Prepare([](drawing::Drawing& d) { d.header.insunits = 1; });  // inches; the samples are mm
    // A copy, not a reference, so it keeps the state from before the insertion for the comparison
    // after U.
    const drawing::Drawing before = Drawing();

    BlockPlacement placement = At(10, 20, 0.5);
    placement.scale = 2;
    placement.rotation = 90;
    ASSERT_EQ(InsertBlockFromFile(m_document, SamplePath("Furniture").c_str(), u"Table 4 Chairs",
                                  placement),
              Vr::eOk);
    // A successful insertion prints nothing; only failures write to the command line.
    EXPECT_EQ(NewOutput(), "");

    const std::vector<drawing::Insert> inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, u"Table 4 Chairs");
    EXPECT_EQ(inserts[0].insert, (drawing::Point3{10, 20, 0.5}));
    // The change of units is made in the copied geometry, not here: the INSERT keeps the point and
    // the scale of 2 exactly as they were passed.
    EXPECT_EQ(inserts[0].scale, (drawing::Point3{2, 2, 2}));
    EXPECT_EQ(inserts[0].rotation, 90);

    // These pointers lead into the live drawing, so they are used only before U removes the
    // blocks; afterwards the names are looked up afresh.
    const drawing::Block* table = Drawing().FindBlock(u"Table 4 Chairs");
    const drawing::Block* chair = Drawing().FindBlock(u"Chair");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(chair, nullptr);  // nested in the table
    // Just the requested block and what it depends on are copied, not the rest of the sample's
    // blocks.
    EXPECT_EQ(Drawing().FindBlock(u"Sofa 3 Seat"), nullptr);
    // 1200 by 800 mm with its base at the middle, in inches.
    EXPECT_DOUBLE_EQ(table->base.x, 600 / kInch);
    EXPECT_DOUBLE_EQ(table->base.y, 400 / kInch);
    // Vertex 2 is the corner opposite the origin: 1200 / 25.4 is about 47.24 and 800 / 25.4 about
    // 31.50.
    EXPECT_DOUBLE_EQ(FirstVertex(*table, 2).x, 1200 / kInch);
    EXPECT_DOUBLE_EQ(FirstVertex(*table, 2).y, 800 / kInch);
    // The nested block is converted as well: 450 / 25.4 is about 17.72.
    EXPECT_DOUBLE_EQ(FirstVertex(*chair, 1).x, 450 / kInch);
    const drawing::Layer* furniture = Drawing().FindLayer(u"F-FURN");
    ASSERT_NE(furniture, nullptr);
    EXPECT_EQ(furniture->color.index, 30);

    EXPECT_EQ(m_reactor.events, (std::vector<std::string>{"modified INSERT Table 4 Chairs"}));
    // Two blocks, a layer and an INSERT were added, yet they count as one step.
    EXPECT_EQ(Database()->undoController()->undoStepCount(), 1);

    // U takes back the whole insertion: the INSERT, both blocks and the layer.
    Line().Submit(u"U");
    EXPECT_EQ(NewOutput(), "Command: U\nUndone.\n");
    // Comparing whole drawings also catches leftovers that the lookups below do not name.
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(Drawing().FindBlock(u"Chair"), nullptr);
    EXPECT_EQ(Drawing().FindLayer(u"F-FURN"), nullptr);
    EXPECT_EQ(m_reactor.events.back(), "undone INSERT Table 4 Chairs");
}

TEST_F(BlockInsertTest, NamesTheTargetHasKeepItsDefinitions) {
    Prepare([](drawing::Drawing& d) {
        d.layers.push_back({u"f-furn", {5, {}}});  // the same layer, other colour and case
        drawing::Block chair;
        chair.name = u"CHAIR";
        chair.entities.push_back({});  // one line: the target's own chair
        d.blocks.push_back(chair);
    });
    // Desk brings Chair along as a nested block, so both the layer and the block name clash with
    // what the target has. The name is given in lower case to show that the lookup ignores case.
    ASSERT_EQ(InsertBlockFromFile(m_document, SamplePath("Furniture").c_str(), u"desk", At(0, 0)),
              Vr::eOk);
    // Colour 5 is the target's; the sample's layer has 30. The default placement does not
    // redefine, so existing definitions win.
    EXPECT_EQ(Drawing().FindLayer(u"F-FURN")->color.index, 5);
    EXPECT_EQ(Drawing().FindLayer(u"F-FURN")->name, u"f-furn");
    // A single entity identifies the chair set up above.
    EXPECT_EQ(Drawing().FindBlock(u"Chair")->entities.size(), 1u);
    // The INSERT names the definitions as the drawing spells them.
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_EQ(Inserts()[0].block, u"Desk");
    // Inserting a block the drawing has now uses its definition: one more INSERT only.
    const std::size_t blocks = Drawing().blocks.size();
    ASSERT_EQ(InsertBlockFromFile(m_document, SamplePath("Furniture").c_str(), u"Chair", At(5, 5)),
              Vr::eOk);
    EXPECT_EQ(Drawing().blocks.size(), blocks);
    EXPECT_EQ(Drawing().FindBlock(u"Chair")->entities.size(), 1u);
    ASSERT_EQ(Inserts().size(), 2u);
    // The target's spelling is used, although the source and the caller both say "Chair".
    EXPECT_EQ(Inserts()[1].block, u"CHAIR");
    // Each insertion is its own step: U takes back the second only.
    Line().Submit(u"U");
    ASSERT_EQ(Inserts().size(), 1u);
    // Desk came with the first insertion, which is still in place.
    EXPECT_NE(Drawing().FindBlock(u"Desk"), nullptr);
}

TEST_F(BlockInsertTest, FailuresChangeNothingAndSayWhy) {
    const std::filesystem::path damaged = m_folder.File("damaged.dxf");
    {
        std::ifstream sample(std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" /
                             "Furniture.dxf");
        std::string bytes((std::istreambuf_iterator<char>(sample)), {});
        // Half of a good sample starts as a proper DXF file and then breaks off, so the reader
        // fails partway through rather than at the first line.
        testing::WriteFile(damaged, bytes.substr(0, bytes.size() / 2));
    }
    std::filesystem::create_directory(m_folder.File("folder.dxf"));
    const std::u16string furniture = SamplePath("Furniture");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    BlockPlacement no_scale = At(0, 0);
    no_scale.scale = 0;
    // One refused call: its arguments, the status it must return and the beginning of the message
    // it must print.
    struct Case {
        std::u16string path;
        const char16_t* block;
        BlockPlacement placement;
        Vr::ErrorStatus status;
        std::string message;
    };
    const std::string damaged_path = U8(m_folder.Windows("damaged.dxf"));
    // The model space block does exist in the sample, so that case gets past the lookup and is
    // refused as a layout block instead of as an unknown name.
    const Case cases[] = {
        {m_folder.Windows("damaged.dxf"), u"Chair", At(0, 0), Vr::eBadDrawing,
         "Cannot insert from " + damaged_path + ": it is not a readable DXF drawing (line "},
        {m_folder.Windows("missing.dxf"), u"Chair", At(0, 0), Vr::eFileAccessErr,
         "Cannot insert from " + U8(m_folder.Windows("missing.dxf")) +
             ": the file does not exist.\n"},
        {m_folder.Windows("folder.dxf"), u"Chair", At(0, 0), Vr::eFileAccessErr,
         "Cannot insert from " + U8(m_folder.Windows("folder.dxf")) +
             ": it is a folder, not a drawing.\n"},
        {furniture, u"Wardrobe", At(0, 0), Vr::eKeyNotFound,
         U8(furniture) + " has no block named Wardrobe.\n"},
        {furniture, u"*Model_Space", At(0, 0), Vr::eNotApplicable,
         "Cannot insert *Model_Space: it is the block of a layout.\n"},
        {furniture, u"Chair", At(nan, 0), Vr::eInvalidInput, "Cannot insert Chair: the point"},
        {furniture, u"Chair", no_scale, Vr::eInvalidInput, "Cannot insert Chair: the point"},
        {furniture, u"", At(0, 0), Vr::eInvalidInput, "Cannot insert: no document or no block"},
        {u"", u"Chair", At(0, 0), Vr::eInvalidInput, "Cannot insert: no drawing file was named"},
    };
    const drawing::Drawing before = Drawing();
    for (const Case& c : cases) {
        EXPECT_EQ(InsertBlockFromFile(m_document, c.path.c_str(), c.block, c.placement), c.status)
            << U8(c.path) << " " << U8(c.block);
        // Only the beginning is compared, since some messages go on with details such as the line
        // where reading stopped. Taking the new output in each round also keeps one case's message
        // out of the next.
        EXPECT_EQ(NewOutput().substr(0, c.message.size()), c.message);
    }
    // The file reads well here, so the refusal comes from the check of the document.
    EXPECT_EQ(InsertBlockFromFile(nullptr, furniture.c_str(), u"Chair", At(0, 0)),
              Vr::eInvalidInput);
    EXPECT_EQ(InsertBlockFromFile(m_document, nullptr, u"Chair", At(0, 0)), Vr::eInvalidInput);
    // One comparison serves all the refused calls above, because none of them may leave a trace.
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(Database()->undoController()->undoStepCount(), 0);
    EXPECT_TRUE(m_reactor.events.empty());
}

TEST_F(BlockInsertTest, ABlockOfTheDocumentItselfCanBeInsertedAgain) {
    // As the open drawings tab offers the current drawing's own blocks.
    ASSERT_EQ(InsertBlockFromFile(m_document, SamplePath("Furniture").c_str(), u"Desk", At(0, 0)),
              Vr::eOk);
    const std::size_t blocks = Drawing().blocks.size();
    // Drawing() returns a reference to the target's own drawing, so source and target are the same
    // object here. Chair is present because Desk brought it along.
    ASSERT_EQ(
        InsertBlockFromDrawing(m_document, Drawing(), m_document->docTitle(), u"Chair", At(3, 4)),
        Vr::eOk);
    // The block is already defined, so the call adds an INSERT and no definition.
    EXPECT_EQ(Drawing().blocks.size(), blocks);
    ASSERT_EQ(Inserts().size(), 2u);
    EXPECT_EQ(Inserts()[1].block, u"Chair");
    EXPECT_EQ(Inserts()[1].insert, (drawing::Point3{3, 4, 0}));
}

// A command function takes no arguments and returns nothing, so the status reaches the test
// through this variable.
int g_insert_status = -1;
void InsertChairCommand() {
    g_insert_status =
        InsertBlockFromFile(vrDocManagerPtr()->curDocument(), SamplePath("Furniture").c_str(),
                            u"Chair", BlockPlacement{});
}

TEST_F(BlockInsertTest, ADocumentLockedByAnotherContextIsNotChanged) {
    auto* stack = vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK);
    // Registering a command makes the insertion run in a context other than the test's own, which
    // is what the lock is checked against.
    ASSERT_EQ(stack->addCommand(u"TEST", u"INSERTCHAIR", u"INSERTCHAIR", VRRX_CMD_SESSION,
                                InsertChairCommand),
              Vr::eOk);
    // The application context holds a lock: a command (another context) may not insert.
    ASSERT_EQ(vrDocManagerPtr()->lockDocument(m_document, VrAp::kRead), Vr::eOk);
    Line().Submit(u"INSERTCHAIR");
    // The refusal comes from the check of the target document, before any change is started.
    EXPECT_EQ(g_insert_status, Vr::eLockViolation);
    EXPECT_EQ(NewOutput(), "Command: INSERTCHAIR\nCannot insert Chair: " +
                               U8(m_document->docTitle()) + " is in use by a command.\n");
    EXPECT_TRUE(Inserts().empty());
    // Its own lock is no obstacle to the context that holds it.
    ASSERT_EQ(vrDocManagerPtr()->unlockDocument(m_document), Vr::eOk);
    // The same command goes through once the lock is released, which shows that the lock alone had
    // stopped it.
    Line().Submit(u"INSERTCHAIR");
    EXPECT_EQ(g_insert_status, Vr::eOk);
    EXPECT_EQ(Inserts().size(), 1u);
}

TEST_F(BlockInsertTest, TheInsertionSurvivesSavingAndReopening) {
    // With equal units no coordinate is divided, so the entities read back can be compared with
    // the sample's for exact equality.
    Prepare([](drawing::Drawing& d) { d.header.insunits = 4; });  // mm, as the source
    ASSERT_EQ(InsertBlockFromFile(m_document, SamplePath("Furniture").c_str(), u"Table 4 Chairs",
                                  At(1000, 2000)),
              Vr::eOk);
    // A copy is needed, because the document it comes from is closed further down.
    const drawing::Drawing inserted = Drawing();
    const std::u16string saved = m_folder.Windows("saved.dxf");
    ASSERT_EQ(Database()->saveAs(saved.c_str()), Vr::eOk);

    // The sample is read again on its own, as a reference that the insertion has not touched.
    const drawing::ReadResult source = drawing::ReadDxfFile(
        (std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / "Furniture.dxf")
            .string());
    const drawing::ReadResult back = drawing::ReadDxfFile(m_folder.File("saved.dxf").string());
    ASSERT_TRUE(back.Ok()) << U8(back.error->message);
    // Both the requested block and the one nested in it must come through the file.
    for (const char16_t* name : {u"Table 4 Chairs", u"Chair"}) {
        ASSERT_NE(back.drawing.FindBlock(name), nullptr) << U8(name);
        EXPECT_TRUE(back.drawing.FindBlock(name)->entities ==
                    source.drawing.FindBlock(name)->entities)
            << U8(name);
    }
    EXPECT_EQ(back.drawing.FindLayer(u"F-FURN")->color.index, 30);
    const drawing::Block* model = back.drawing.FindBlock(drawing::kModelSpace);
    // Model space holds the INSERT and nothing else; the geometry stays in the block definitions.
    ASSERT_EQ(model->entities.size(), 1u);
    EXPECT_EQ(model->entities[0].As<drawing::Insert>().block, u"Table 4 Chairs");
    EXPECT_EQ(model->entities[0].As<drawing::Insert>().insert, (drawing::Point3{1000, 2000, 0}));

    // Closed and opened again as a document, it is what was inserted.
    Database()->removeReactor(&m_reactor);
    // From here on m_document must not be used. TearDown asks the document manager whether it
    // still contains the document before it touches the database.
    ASSERT_EQ(vrDocManagerPtr()->closeDocument(m_document), Vr::eOk);
    VrApDocument* reopened = vrDocManagerPtr()->openDocument(saved.c_str());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->fileName(), saved);
    EXPECT_TRUE(reopened->database()->drawing().FindBlock(u"Chair")->entities ==
                inserted.FindBlock(u"Chair")->entities);
}

}  // namespace
}  // namespace vrelion
