// Adding layers, linetypes and styles of a drawing file to a document of a running host: what
// comes along, units, names the document has already, the one undo step, failures that
// change nothing, and the entries saved and read back.
#include "vrelion/table_insert.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "block_insert_test_support.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"

namespace vrelion {
namespace {

using drawing::TableEntryName;
using drawing::TableKind;
using testing::BlockInsertTest;
using testing::U8;
using Names = std::vector<TableEntryName>;

// Runs table entry requests against a document of a running host, with a small plumbing drawing
// written to disk as the source. SetUp builds that drawing so that its layer depends on a linetype
// and its dimension style on a text style, which lets the tests see dependencies arrive unasked.
// The tests then compare returned lists, command line output, reactor events, undo steps and the
// drawing itself. Lengths in the source are chosen to give round numbers in inches.
class TableInsertTest : public BlockInsertTest {
protected:
    void SetUp() override {
        // The base goes first: the temporary folder used below belongs to it.
        BlockInsertTest::SetUp();
        // A drawing in millimetres, written as a real file.
        drawing::Drawing source;
        source.header.version = drawing::DxfVersion::R2018;
        source.header.acadver = u"AC1032";
        // 4 stands for millimetres; the first test sets its document to 1, inches, so that scaling
        // shows.
        source.header.insunits = 4;
        source.layers.resize(3);
        source.layers[0].name = u"0";
        source.layers[1].name = u"P-PIPE";
        source.layers[1].color.index = 5;
        // Makes GAS a dependency of P-PIPE: asking for the layer alone must bring the linetype.
        source.layers[1].linetype = u"GAS";
        source.layers[2].name = u"P-Fixture";
        source.layers[2].color.index = 3;
        // The GAS pattern adds up to its length: a dash of 12.7 and a gap of 7.3 make 20.
        source.linetypes = {{u"Continuous", u"Solid line", 0, {}},
                            {u"GAS", u"Gas line", 20, {12.7, -7.3}}};
        source.text_styles.resize(2);
        source.text_styles[0].name = u"Standard";
        source.text_styles[0].font = u"txt";
        source.text_styles[1].name = u"Labels";
        source.text_styles[1].font = u"romans.shx";
        // 2.54 mm is 0.1 inch, here and for the arrow size below.
        source.text_styles[1].height = 2.54;
        source.dim_styles.resize(2);
        source.dim_styles[0].name = u"Standard";
        source.dim_styles[1].name = u"Plumbing";
        // Ties the dimension style to Labels, so that Plumbing cannot come without its text style.
        source.dim_styles[1].text_style = u"Labels";
        source.dim_styles[1].arrow_size = 2.54;
        source.table_styles = {{u"Standard", u""}, {u"Fixtures", u"Fixture schedule"}};
        // An assertion, since the tests cannot go on without this file.
        ASSERT_TRUE(drawing::WriteDxfFile(source, drawing::DxfVersion::R2018,
                                          m_folder.File("plumbing.dxf").string()));
        m_source = m_folder.Windows("plumbing.dxf");
    }

    // Requests entries from the plumbing file for the fixture's document; result may be left out
    // when only the status matters.
    Vr::ErrorStatus Add(const Names& entries, TableEntriesAdded* result = nullptr) {
        return AddTableEntriesFromFile(m_document, m_source.c_str(), entries, result);
    }

    // Windows form of the path to plumbing.dxf, which is also how the host's messages are expected
    // to show it.
    std::u16string m_source;
};

TEST_F(TableInsertTest, EntriesComeWithTheirDependenciesInTheDocumentsUnitsAsOneUndoStep) {
    Prepare([](drawing::Drawing& d) { d.header.insunits = 1; });  // inches
    // A copy, not a reference, so that it still holds the old state when the undo is compared with
    // it.
    const drawing::Drawing before = Drawing();
    TableEntriesAdded added;
    // The layer is asked for in lower case, to show that lookup ignores case.
    ASSERT_EQ(Add({{TableKind::kLayer, u"p-pipe"}, {TableKind::kDimStyle, u"Plumbing"}}, &added),
              Vr::eOk);
    // Names are reported in the source's spelling. The two requested entries come first, then the
    // text style and linetype they pulled in.
    EXPECT_EQ(added.added, (Names{{TableKind::kLayer, u"P-PIPE"},
                                  {TableKind::kDimStyle, u"Plumbing"},
                                  {TableKind::kTextStyle, u"Labels"},
                                  {TableKind::kLinetype, u"GAS"}}));
    EXPECT_TRUE(added.kept.empty());
    EXPECT_EQ(NewOutput(),
              "Added layer P-PIPE, dimension style Plumbing, text style Labels, "
              "linetype GAS from " +
                  U8(m_source) + ".\n");

    const drawing::Layer* pipe = Drawing().FindLayer(u"P-PIPE");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->color.index, 5);
    EXPECT_EQ(pipe->linetype, u"GAS");
    const drawing::Linetype* gas = Drawing().FindLinetype(u"GAS");
    ASSERT_NE(gas, nullptr);
    // 12.7 / 25.4 = 0.5: pattern lengths are converted along with the entry.
    EXPECT_DOUBLE_EQ(gas->pattern[0], 0.5);  // 12.7 mm
    // 2.54 / 25.4 = 0.1, for the text height and the arrow size alike.
    EXPECT_DOUBLE_EQ(Drawing().FindTextStyle(u"Labels")->height, 0.1);
    EXPECT_DOUBLE_EQ(Drawing().FindDimStyle(u"Plumbing")->arrow_size, 0.1);
    // Nothing asked for this layer and nothing depends on it, so it must stay behind.
    EXPECT_EQ(Drawing().FindLayer(u"P-Fixture"), nullptr);
    // Four entries arrive, but the reactor hears of one change, under the general description used
    // for more than one requested entry.
    EXPECT_EQ(m_reactor.events, (std::vector<std::string>{"modified ADD table entries"}));

    // One U takes all of it back.
    Line().Submit(u"U");
    // Compares the whole drawing, so a dependency left behind by the undo would show up too.
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(Database()->undoController()->undoStepCount(), 0);
}

TEST_F(TableInsertTest, NamesTheDocumentHasAreKeptAsItHasThem) {
    // Both names differ from the source's only in case, and their contents differ too, so an
    // overwrite would be noticed.
    Prepare([](drawing::Drawing& d) {
        drawing::Layer pipe;
        pipe.name = u"P-Pipe";
        pipe.color.index = 1;
        d.layers.push_back(pipe);
        d.table_styles.push_back({u"FIXTURES", u"our own"});
    });
    TableEntriesAdded added;
    ASSERT_EQ(Add({{TableKind::kLayer, u"P-PIPE"},
                   {TableKind::kTableStyle, u"Fixtures"},
                   {TableKind::kLayer, u"P-Fixture"}},
                  &added),
              Vr::eOk);
    EXPECT_EQ(added.added, (Names{{TableKind::kLayer, u"P-Fixture"}}));
    // Kept entries carry the requested spelling, not the document's own P-Pipe and FIXTURES.
    EXPECT_EQ(added.kept,
              (Names{{TableKind::kLayer, u"P-PIPE"}, {TableKind::kTableStyle, u"Fixtures"}}));
    EXPECT_EQ(NewOutput(), "Added layer P-Fixture from " + U8(m_source) + ". " +
                               U8(m_document->docTitle()) +
                               " has layer P-PIPE, table style Fixtures already; kept as it "
                               "is.\n");
    // Still the document's colour 1; the source's layer has 5.
    EXPECT_EQ(Drawing().FindLayer(u"p-pipe")->color.index, 1);
    EXPECT_EQ(Drawing().FindLinetype(u"GAS"), nullptr) << "the document's P-Pipe needs none";
    // The style pushed in Prepare is still the last one, so no second Fixtures was appended after
    // it.
    EXPECT_EQ(Drawing().table_styles.back().description, u"our own");

    // Asking again for what is there changes nothing and makes no undo step.
    const int steps = Database()->undoController()->undoStepCount();
    // Drops the event of the first request, so that the check below sees only what the second one
    // causes.
    m_reactor.events.clear();
    ASSERT_EQ(Add({{TableKind::kLayer, u"P-Fixture"}}, &added), Vr::eOk);
    EXPECT_TRUE(added.added.empty());
    EXPECT_EQ(added.kept, (Names{{TableKind::kLayer, u"P-Fixture"}}));
    EXPECT_EQ(Database()->undoController()->undoStepCount(), steps);
    EXPECT_TRUE(m_reactor.events.empty());
    EXPECT_EQ(NewOutput(),
              U8(m_document->docTitle()) + " has layer P-Fixture already; kept as it is.\n");
}

TEST_F(TableInsertTest, FailuresChangeNothingAndSayWhy) {
    // The first 300 characters of a valid drawing: it starts as proper DXF and then breaks off.
    testing::WriteFile(m_folder.File("half.dxf"),
                       drawing::WriteDxf(Drawing(), drawing::DxfVersion::R2000)->substr(0, 300));
    // The length is given because the text contains zeros: 6 letters and digits, 4 zeros and 2
    // more bytes make 12. Without it the string would end after AC1032.
    testing::WriteFile(m_folder.File("binary.dxf"), std::string("AC1032\0\0\0\0\x01\x02", 12));
    // A folder whose name looks like a drawing file, so the extension alone cannot decide.
    std::filesystem::create_directory(m_folder.File("folder.dxf"));
    // The message is the expected beginning of the output. Cases that end in an open parenthesis
    // leave the reader's own detail unchecked; those ending in a line break pin the whole line.
    struct Case {
        std::u16string path;
        Names entries;
        Vr::ErrorStatus status;
        std::string message;
    };
    const Names pipe{{TableKind::kLayer, u"P-PIPE"}};
    const Case cases[] = {
        {m_folder.Windows("half.dxf"), pipe, Vr::eBadDrawing,
         "Cannot add layer P-PIPE from " + U8(m_folder.Windows("half.dxf")) +
             ": it is not a readable DXF drawing ("},
        {m_folder.Windows("binary.dxf"), pipe, Vr::eBadDrawing,
         "Cannot add layer P-PIPE from " + U8(m_folder.Windows("binary.dxf")) +
             ": it is not a readable DXF drawing ("},
        {m_folder.Windows("missing.dxf"), pipe, Vr::eFileAccessErr,
         "Cannot add layer P-PIPE from " + U8(m_folder.Windows("missing.dxf")) +
             ": the file does not exist.\n"},
        {m_folder.Windows("folder.dxf"), pipe, Vr::eFileAccessErr,
         "Cannot add layer P-PIPE from " + U8(m_folder.Windows("folder.dxf")) +
             ": it is a folder, not a drawing.\n"},
        {m_source,
         {{TableKind::kLayer, u"P-PIPE"}, {TableKind::kLinetype, u"Zigzag"}},
         Vr::eKeyNotFound,
         U8(m_source) + " has no linetype named Zigzag.\n"},
        {m_source,
         {{TableKind::kTextStyle, u""}},
         Vr::eInvalidInput,
         "Cannot add a text style without a name.\n"},
        {m_source, {}, Vr::eInvalidInput, "Cannot add: no document or no entries were given.\n"},
        {u"", pipe, Vr::eInvalidInput, "Cannot add layer P-PIPE: no drawing file was named.\n"},
    };
    const drawing::Drawing before = Drawing();
    for (const Case& c : cases) {
        // Starts with a stale entry, so a failure path that forgets to clear the result is caught.
        TableEntriesAdded added{{{TableKind::kLayer, u"stale"}}, {}};
        EXPECT_EQ(AddTableEntriesFromFile(m_document, c.path.c_str(), c.entries, &added), c.status)
            << U8(c.path);
        EXPECT_TRUE(added.added.empty());
        // Cuts the output to the expected length, so that only the beginning is compared.
        EXPECT_EQ(NewOutput().substr(0, c.message.size()), c.message) << U8(c.path);
    }
    // The file itself is good here, so the refusal comes from the missing document.
    EXPECT_EQ(AddTableEntriesFromFile(nullptr, m_source.c_str(), pipe), Vr::eInvalidInput);
    EXPECT_EQ(AddTableEntriesFromFile(m_document, nullptr, pipe), Vr::eInvalidInput);
    // Checked once after all the cases: no failure may have left a change, an undo step or an
    // event.
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(Database()->undoController()->undoStepCount(), 0);
    EXPECT_TRUE(m_reactor.events.empty());

    // A closed document is refused, and so is a table style for an R2000 drawing, whose
    // file cannot hold one.
    VrApDocument* other = vrDocManagerPtr()->newDocument();
    ASSERT_EQ(vrDocManagerPtr()->closeDocument(other), Vr::eOk);
    // Discards what opening and closing the other document printed, so the next comparison sees
    // only the refusal.
    NewOutput();
    EXPECT_EQ(AddTableEntriesFromFile(other, m_source.c_str(), pipe), Vr::eNotOpen);
    EXPECT_EQ(NewOutput(), "Cannot add layer P-PIPE: the drawing is not open.\n");
    Prepare([](drawing::Drawing& d) { d.header.version = drawing::DxfVersion::R2000; });
    // The layer alone would be acceptable; the table style beside it makes the whole request fail,
    // and the last check confirms that the layer did not slip in.
    EXPECT_EQ(Add({{TableKind::kLayer, u"P-PIPE"}, {TableKind::kTableStyle, u"Fixtures"}}),
              Vr::eNotApplicable);
    EXPECT_EQ(NewOutput(), "Cannot add the entries: " + U8(m_document->docTitle()) +
                               " is an R2000 drawing, and drawings before R2004 hold no table "
                               "styles.\n");
    EXPECT_EQ(Drawing().FindLayer(u"P-PIPE"), nullptr);
}

TEST_F(TableInsertTest, TheDocumentsOwnDrawingAsSourceChangesNothing) {
    // Brings GAS along with the layer, so both names requested below are already in the document.
    ASSERT_EQ(Add({{TableKind::kLayer, u"P-PIPE"}}), Vr::eOk);
    const drawing::Drawing before = Drawing();
    const int steps = Database()->undoController()->undoStepCount();
    TableEntriesAdded added;
    // Source and target are the same drawing object here. Every entry is found in it, so the copy
    // is skipped and the drawing is never read and changed at once.
    ASSERT_EQ(AddTableEntriesFromDrawing(
                  m_document, Drawing(), m_document->docTitle(),
                  {{TableKind::kLayer, u"P-PIPE"}, {TableKind::kLinetype, u"GAS"}}, &added),
              Vr::eOk);
    EXPECT_TRUE(added.added.empty());
    EXPECT_EQ(added.kept.size(), 2u);
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(Database()->undoController()->undoStepCount(), steps);
}

TEST_F(TableInsertTest, AddedEntriesSurviveSavingAndReopening) {
    ASSERT_EQ(Add({{TableKind::kLayer, u"P-PIPE"}, {TableKind::kTableStyle, u"Fixtures"}}),
              Vr::eOk);
    const std::u16string saved = m_folder.Windows("saved.dxf");
    ASSERT_EQ(Database()->saveAs(saved.c_str()), Vr::eOk);
    // The reactor is detached while the document that owns this database is still open.
    Database()->removeReactor(&m_reactor);
    ASSERT_EQ(vrDocManagerPtr()->closeDocument(m_document), Vr::eOk);
    VrApDocument* reopened = vrDocManagerPtr()->openDocument(saved.c_str());
    ASSERT_NE(reopened, nullptr);
    const drawing::Drawing& back = reopened->database()->drawing();
    ASSERT_NE(back.FindLayer(u"P-PIPE"), nullptr);
    EXPECT_EQ(back.FindLayer(u"P-PIPE")->linetype, u"GAS");
    ASSERT_NE(back.FindLinetype(u"GAS"), nullptr);
    // Still the source's 20: the length came through adding, saving and reading without being
    // scaled, unlike in the inch document of the first test.
    EXPECT_DOUBLE_EQ(back.FindLinetype(u"GAS")->pattern_length, 20);
    EXPECT_TRUE(std::any_of(back.table_styles.begin(), back.table_styles.end(),
                            [](const drawing::TableStyle& s) { return s.name == u"Fixtures"; }));
    // The old document is closed, so the fixture's pointer moves to the reopened one for whatever
    // uses it afterwards.
    m_document = reopened;
}

}  // namespace
}  // namespace vrelion
