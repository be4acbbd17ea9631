// -INSERT typed at the command line as a user types it: one answer per prompt, mistakes
// asked for again, Escape leaving the drawing as it was.
#include <gtest/gtest.h>

#include "block_insert_test_support.h"

namespace vrelion {
namespace {

using testing::BlockInsertTest;
using testing::SamplePath;
using testing::U8;

using InsertCommandTest = BlockInsertTest;

// Drives -INSERT through the command line: a test queues answers in m_answers, submits the
// command, then looks at the printed text, the drawing, the reactor events and the undo steps.
// Each prompt takes the next answer, so the queue must follow the prompts in order, with one more
// answer for each prompt that is repeated. A prompt that finds the queue empty cancels the
// command.
TEST_F(InsertCommandTest, AskedAnswersInsertTheBlockAndUTakesItBack) {
    const std::u16string missing = m_folder.Windows("nowhere.dxf");
    const std::u16string furniture = SamplePath("Furniture");
    m_answers.Add(missing);
    m_answers.Add(u"\"" + furniture + u"\"");  // quoted, as a path with spaces may be
    m_answers.Add(u"Sofa");
    m_answers.Add(u"sofa 3 seat");
    m_answers.Add(u"@5,5");
    m_answers.Add(u"100, 200");
    Line().Submit(u"-insert");
    // The whole transcript is compared, so this fixes the order of the prompts, the wording of
    // each retry and the order of the block list.
    EXPECT_EQ(NewOutput(),
              "Command: -insert\n"
              "Drawing to insert from: " +
                  U8(missing) +
                  "\n"
                  "The file " +
                  U8(missing) +
                  " does not exist.\n"
                  "Drawing to insert from: \"" +
                  U8(furniture) +
                  "\"\n"
                  "Block name: Sofa\n" +
                  U8(furniture) +
                  " has no block named Sofa. Its blocks: Chair, Armchair, "
                  "Table 4 Chairs, Sofa 3 Seat, Bed Double 1600, Desk.\n"
                  "Block name: sofa 3 seat\n"
                  "Insertion point: @5,5\n"
                  "There is no base point for @: enter the point as x,y or x,y,z.\n"
                  "Insertion point: 100, 200\n");
    ASSERT_EQ(Inserts().size(), 1u);
    // The answer was typed in lower case; the INSERT carries the spelling of the definition.
    EXPECT_EQ(Inserts()[0].block, u"Sofa 3 Seat");
    // Two coordinates were typed, so z is 0.
    EXPECT_EQ(Inserts()[0].insert, (drawing::Point3{100, 200, 0}));
    EXPECT_EQ(m_reactor.events, (std::vector<std::string>{"modified INSERT Sofa 3 Seat"}));

    Line().Submit(u"U");
    EXPECT_TRUE(Inserts().empty());
    // The definition goes together with the INSERT, because both were one change.
    EXPECT_EQ(Drawing().FindBlock(u"Sofa 3 Seat"), nullptr);
}

TEST_F(InsertCommandTest, TheFileNameMayFollowTheCommandOnItsLine) {
    // No file name is queued: the rest of the submitted line answers the first prompt. Otherwise
    // "Chair" would be taken for the file.
    m_answers.Add(u"Chair");
    m_answers.Add(u"1,2,3");
    Line().Submit(u"-INSERT " + SamplePath("Furniture"));
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_EQ(Inserts()[0].insert, (drawing::Point3{1, 2, 3}));
}

TEST_F(InsertCommandTest, CancellingOrADamagedFileChangesNothing) {
    const drawing::Drawing before = Drawing();
    // Escape at each prompt in turn: the answers run out there.
    for (int answered = 0; answered < 3; ++answered) {
        const std::u16string answers[] = {SamplePath("Furniture"), u"Chair", u"1,1"};
        // With 0 answers the file prompt runs dry, with 1 the block prompt, with 2 the point
        // prompt.
        for (int i = 0; i < answered; ++i)
            m_answers.Add(answers[i]);
        Line().Submit(u"-INSERT");
        EXPECT_NE(NewOutput().find("*Cancel*"), std::string::npos) << answered;
    }
    // The text breaks off inside a BLOCK, so the file exists but does not read, which ends the
    // command instead of asking again.
    testing::WriteFile(m_folder.File("broken.dxf"), "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n");
    m_answers.Add(m_folder.Windows("broken.dxf"));
    m_answers.Add(u"Chair");  // never asked: the command has ended
    Line().Submit(u"-INSERT");
    const std::string output = NewOutput();
    EXPECT_NE(output.find("Cannot insert from " + U8(m_folder.Windows("broken.dxf")) +
                          ": it is not a readable DXF drawing (line "),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("Block name:"), std::string::npos);
    // Compared once at the end, this covers the three cancelled rounds and the damaged file
    // together.
    EXPECT_TRUE(Drawing() == before);
    EXPECT_TRUE(m_reactor.events.empty());
    EXPECT_EQ(Database()->undoController()->undoStepCount(), 0);
}

}  // namespace
}  // namespace vrelion
