// vredGetPoint at the command line of a running host: absolute and relative points, answers
// that are no point (asked again, with a message), cancelling.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace vrelion {
namespace {

using testing::HostTest;

// Runs each test against a started host whose command line reads from m_answers. The last
// NewOutput call discards what was printed so far, so that the tests can compare the exact prompt
// text.
class PointPromptTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartHost();
        Line().SetLineSource(&m_answers);
        NewOutput();
    }
    QueuedLineSource m_answers;
};

TEST_F(PointPromptTest, AbsoluteAndRelativeAnswersGiveThePoint) {
    struct Case {
        const char16_t* typed;
        bool with_base;
        double x, y, z;
    };
    const double base[3] = {10, 20, 30};
    // The relative cases add to (10, 20, 30): "@1,1" keeps the base's z of 30, and "@-10,0.5,-30"
    // gives (0, 20.5, 0).
    for (const Case& c :
         {Case{u"3,4", false, 3, 4, 0}, Case{u" 3 , 4 , 5 ", false, 3, 4, 5},
          Case{u"-1.5e2,+2,0.25", false, -150, 2, 0.25},
          Case{u"3,4", true, 3, 4, 0},  // absolute even with a base
          Case{u"@1,1", true, 11, 21, 30}, Case{u"@-10,0.5,-30", true, 0, 20.5, 0}}) {
        m_answers.Add(c.typed);
        // No case expects -7, so a coordinate left unwritten, such as the default z, would show.
        double point[3] = {-7, -7, -7};
        ASSERT_EQ(vredGetPoint(c.with_base ? base : nullptr, u"Point: ", point), RTNORM)
            << testing::U8(c.typed);
        EXPECT_EQ(point[0], c.x) << testing::U8(c.typed);
        EXPECT_EQ(point[1], c.y) << testing::U8(c.typed);
        EXPECT_EQ(point[2], c.z) << testing::U8(c.typed);
        EXPECT_EQ(NewOutput(), "Point: " + testing::U8(c.typed) + "\n");
    }
}

TEST_F(PointPromptTest, AnAnswerThatIsNoPointIsAskedForAgain) {
    // The answers fail at different checks: "abc", "3", "3;4", "" and "@" give one part, "3,4,5,6"
    // gives four, "3,,4" has an empty part, "nan,1" is not finite, "1e999,0" is out of range and
    // "3,4x" has text left over.
    for (const char16_t* typed :
         {u"abc", u"3", u"3,4,5,6", u"3,,4", u"3;4", u"nan,1", u"1e999,0", u"3,4x", u"", u"@"}) {
        m_answers.Add(typed);
        // The good answer ends the loop; being absolute, it must come back without the base (1, 1,
        // 1) added.
        m_answers.Add(u"7,8");
        double point[3] = {-7, -7, -7};
        const double base[3] = {1, 1, 1};
        ASSERT_EQ(vredGetPoint(base, u"Point: ", point), RTNORM) << testing::U8(typed);
        EXPECT_EQ(point[0], 7);
        EXPECT_EQ(point[1], 8);
        EXPECT_EQ(point[2], 0);
        EXPECT_EQ(NewOutput(), "Point: " + testing::U8(typed) +
                                   "\nEnter a point as x,y or x,y,z, or @dx,dy from the base "
                                   "point.\nPoint: 7,8\n")
            << testing::U8(typed);
    }
}

TEST_F(PointPromptTest, ARelativePointWithoutABaseIsAskedForAgain) {
    // Well formed, so it gets the message about the missing base and not the one about the format.
    m_answers.Add(u"@1,1");
    m_answers.Add(u"2,2");
    double point[3];
    ASSERT_EQ(vredGetPoint(nullptr, u"Point: ", point), RTNORM);
    EXPECT_EQ(point[0], 2);
    EXPECT_EQ(NewOutput(),
              "Point: @1,1\nThere is no base point for @: enter the point as x,y or x,y,z.\n"
              "Point: 2,2\n");
}

TEST_F(PointPromptTest, CancellingLeavesTheResultAlone) {
    double point[3] = {-7, -7, -7};
    m_answers.Add(u"abc");  // refused, then nothing more comes: cancelled
    EXPECT_EQ(vredGetPoint(nullptr, u"Point: ", point), RTCAN);
    EXPECT_EQ(point[0], -7);
    EXPECT_EQ(point[1], -7);
    EXPECT_EQ(point[2], -7);
    // A null result is refused before anything is asked, so the empty queue plays no part here.
    EXPECT_EQ(vredGetPoint(nullptr, u"Point: ", nullptr), RTERROR);
}

}  // namespace
}  // namespace vrelion
