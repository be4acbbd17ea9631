/*
 * Feeds ParseScript short scripts written as literals and compares the steps, or the error
 * message, that come back. Tests of single good lines go through ParseOne, which hands back the
 * one step parsed; the tests of line counting and of bad lines call ParseScript directly, since
 * they look at the whole step list or the error. The tests share no state, so they can run alone
 * and in any order.
 */
#include "script.h"

#include <gtest/gtest.h>

#include "win/input.h"
#include "win/keys.h"

namespace vrelion::app {
namespace {

// The checks are EXPECTs, so a line that fails to parse is reported with its text and the test
// goes on. The default step returned for an empty list keeps front() from being called on an empty
// vector.
ScriptStep ParseOne(std::string_view line) {
    ParsedScript parsed = ParseScript(line, "t.vrs");
    EXPECT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.steps.size(), 1u) << line;
    return parsed.steps.empty() ? ScriptStep{} : parsed.steps.front();
}

// Only the one blank that ends the step's word is removed. Of the three blanks after "command" in
// the second case two stay in the text, and so does the blank at the end of the line.
TEST(AppScript, StepsWithTextKeepTheRestOfTheLineAndDecodeEscapes) {
    struct Case {
        std::string_view line;
        StepKind kind;
        std::string text;
    };
    // The lines are C++ literals, so each script backslash is written twice: the parser sees
    // a\tb\\c and must give a, a tab, b, one backslash and c. The bytes C3 28 are not well-formed
    // UTF-8, yet the parser passes them on, which lets a script hand such a line to the command
    // line.
    const Case cases[] = {
        {"command NEW", StepKind::kCommand, "NEW"},
        {"command   two  spaces ", StepKind::kCommand, "  two  spaces "},
        {"command", StepKind::kCommand, ""},
        {"type a\\tb\\\\c", StepKind::kType, "a\tb\\c"},
        {"command bad\\xC3\\x28", StepKind::kCommand, "bad\xC3\x28"},
        {"answer C:\\\\drawings\\\\a.dxf", StepKind::kAnswer, "C:\\drawings\\a.dxf"},
        {"expect-output Unknown command", StepKind::kExpectOutput, "Unknown command"},
        {"file-dialog cancel", StepKind::kFileDialog, "cancel"},
        {"load-module Missing.vrx", StepKind::kLoadModule, "Missing.vrx"},
    };
    for (const Case& c : cases) {
        const ScriptStep step = ParseOne(c.line);
        EXPECT_EQ(step.kind, c.kind) << c.line;
        EXPECT_EQ(step.text, c.text) << c.line;
    }
}

TEST(AppScript, WindowStepsTakeANameAndTheirNumbers) {
    // The slash splits the name into two segments, each with its own kind; the numbers after the
    // name are the point, and has_point tells a click with a point from one without.
    ScriptStep click = ParseOne("click main/#59648 10 20");
    EXPECT_EQ(click.kind, StepKind::kClick);
    ASSERT_EQ(click.window.segments.size(), 2u);
    EXPECT_EQ(click.window.segments[0].kind, WindowSegment::Kind::kMain);
    EXPECT_EQ(click.window.segments[1].kind, WindowSegment::Kind::kId);
    EXPECT_EQ(click.window.segments[1].id, 59648);
    EXPECT_TRUE(click.has_point);
    EXPECT_EQ(click.x, 10);
    EXPECT_EQ(click.y, 20);

    // The quotes keep the blank inside the name. Without them the name would end at "Save" and
    // "As" would be read as X.
    EXPECT_FALSE(ParseOne("double-click \"Save As\"").has_point);

    // The two numbers may be negative here, and the button's name becomes an index, with middle as
    // 1.
    ScriptStep drag = ParseOne("drag #59648 -30 15 middle");
    EXPECT_EQ(drag.x, -30);
    EXPECT_EQ(drag.y, 15);
    EXPECT_EQ(drag.button, 1);

    // A slash inside quotes belongs to the text, so this name has two segments and not three. The
    // file name is the rest of the line and may hold blanks without quotes.
    ScriptStep snapshot = ParseOne("snapshot \"A / B\"/class:Button out dir/x.png");
    ASSERT_EQ(snapshot.window.segments.size(), 2u);
    EXPECT_EQ(snapshot.window.segments[0].text, u"A / B");
    EXPECT_EQ(snapshot.window.segments[1].kind, WindowSegment::Kind::kClass);
    EXPECT_EQ(snapshot.window.segments[1].text, u"Button");
    EXPECT_EQ(snapshot.text, "out dir/x.png");

    ScriptStep text = ParseOne("expect-text main Vrelion - Drawing1.dxf");
    EXPECT_EQ(text.text, "Vrelion - Drawing1.dxf");

    // Items are named by the rest of the line, so their texts keep their blanks.
    ScriptStep item = ParseOne("double-click-item \"Contora\"/class:SysListView32 Door 800");
    EXPECT_EQ(item.kind, StepKind::kDoubleClickItem);
    ASSERT_EQ(item.window.segments.size(), 2u);
    EXPECT_EQ(item.window.segments[1].text, u"SysListView32");
    EXPECT_EQ(item.text, "Door 800");
    // Two windows are named: the one holding the item goes to window, the one dropped on to
    // target. The item's text comes last because it has no quotes; the 1200 in it must stay text
    // after X and Y have been read.
    ScriptStep drop = ParseOne("drag-item class:SysListView32 main/#59648 40 -3 Window 1200");
    EXPECT_EQ(drop.kind, StepKind::kDragItem);
    ASSERT_EQ(drop.target.segments.size(), 2u);
    EXPECT_EQ(drop.target.segments[1].id, 59648);
    EXPECT_EQ(drop.x, 40);
    EXPECT_EQ(drop.y, -3);
    EXPECT_EQ(drop.text, "Window 1200");
    EXPECT_EQ(ParseOne("expect-item class:SysTreeView32 Blocks").kind, StepKind::kExpectItem);
}

TEST(AppScript, KeysButtonsAndMenus) {
    // A letter's virtual key is the code of its capital, so a lower-case a gives 'A' too; Shift is
    // set only by its own word.
    ScriptStep key = ParseOne("key Ctrl+Shift+a");
    EXPECT_EQ(key.vkey, static_cast<UINT>('A'));
    EXPECT_EQ(key.modifiers, win::input::kControl | win::input::kShift);
    EXPECT_EQ(ParseOne("key Enter").vkey, VK_RETURN);
    // The codes of the function keys follow each other, so F12 lies 11 after F1.
    EXPECT_EQ(ParseOne("key F12").vkey, VK_F1 + 11);
    // For a message box, count carries the id of the button to answer with: No is IDNO, 7, and a
    // number is taken as it stands.
    EXPECT_EQ(ParseOne("message-box No").count, 7);
    EXPECT_EQ(ParseOne("message-box 1034").count, 1034);
    // A numeric argument becomes the command id. Other text leaves menu_id at 0, which marks an
    // item chosen by its text.
    EXPECT_EQ(ParseOne("menu 57600").menu_id, 57600u);
    ScriptStep by_text = ParseOne("menu Save As...");
    EXPECT_EQ(by_text.menu_id, 0u);
    EXPECT_EQ(by_text.text, "Save As...");
}

TEST(AppScript, CommentsBlankLinesAndLineEndsAreSkippedAndLinesCounted) {
    ParsedScript parsed = ParseScript("# a comment\r\n\r\n   \n  command NEW\r\nquit", "s.vrs");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[0].line, 4);
    EXPECT_EQ(parsed.steps[0].text, "NEW");
    EXPECT_EQ(parsed.steps[1].kind, StepKind::kQuit);
    EXPECT_EQ(parsed.steps[1].line, 5);
    EXPECT_TRUE(ParseScript("", "empty.vrs").steps.empty());
}

TEST(AppScript, BadLinesNameTheFileAndLine) {
    struct Case {
        std::string_view script;
        std::string error;
    };
    // Arguments are read from left to right and the first one missing or wrong is named. The four
    // drag-item and click-item cases with too few arguments show this: after both windows X is
    // asked for, and only after X and Y the item's text.
    const Case cases[] = {
        {"command NEW\nfrobnicate now", "s.vrs:2: unknown step \"frobnicate\""},
        {"key Hyper+Q", "s.vrs:1: key: unknown key Hyper+Q"},
        {"click", "s.vrs:1: click: needs a window"},
        {"click #abc", "s.vrs:1: click: a control id is a number after #: #abc"},
        {"click \"open", "s.vrs:1: click: a quote is not closed in \"open"},
        {"click #1/main", "s.vrs:1: click: main can only start a window's path"},
        {"click #1 5", "s.vrs:1: click: needs Y"},
        {"drag #1 5 5 sideways",
         "s.vrs:1: drag: a drag's button is left, middle or right, not "
         "sideways"},
        {"type a\\q", "s.vrs:1: type: unknown escape \\q"},
        {"type a\\x4", "s.vrs:1: type: \\x needs two hexadecimal digits"},
        {"expect-output", "s.vrs:1: expect-output: needs the text to find"},
        {"command-repeat 0 x", "s.vrs:1: command-repeat: the repeat count must be 1 to 10000000"},
        {"wait-idle now", "s.vrs:1: wait-idle: unexpected now"},
        {"message-box maybe", "s.vrs:1: message-box: unknown button maybe"},
        {"snapshot main", "s.vrs:1: snapshot: needs a file name"},
        {"click-item main", "s.vrs:1: click-item: needs an item's text"},
        {"drag-item main", "s.vrs:1: drag-item: needs a window to drop on"},
        {"drag-item main #5", "s.vrs:1: drag-item: needs X"},
        {"drag-item main #5 1 2", "s.vrs:1: drag-item: needs an item's text"},
    };
    for (const Case& c : cases) {
        ParsedScript parsed = ParseScript(c.script, "s.vrs");
        EXPECT_EQ(parsed.error, c.error) << c.script;
        EXPECT_TRUE(parsed.steps.empty()) << c.script;
    }
}

}  // namespace
}  // namespace vrelion::app
