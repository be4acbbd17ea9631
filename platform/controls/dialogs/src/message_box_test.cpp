// Message boxes: button sets, keys, the owner, the headless answer, what the answerer reads,
// the layout and the beep.

#include "controls/message_box.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "controls/button.h"
#include "dialogs_test_support.h"

namespace controls::testing {
namespace {

// MessageBoxW returns only once the box is answered, so the tests install an answerer first and
// let it act on the open box. What they want to check about the box is copied out there, because
// the window is gone after the call.
class MessageBoxTest : public ModalTest {};

// ids and labels run in parallel, in the order in which the buttons are created.
struct SetCase {
    UINT type;
    std::vector<int> ids;
    std::vector<std::u16string> labels;
};

// Repeats the table in ButtonsOf on purpose, so a changed id, label or order shows up here. A set
// added there needs an entry here to be tested.
const SetCase kSets[] = {
    {MB_OK, {IDOK}, {u"OK"}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, {u"OK", u"Cancel"}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, {u"&Abort", u"&Retry", u"&Ignore"}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {u"&Yes", u"&No", u"Cancel"}},
    {MB_YESNO, {IDYES, IDNO}, {u"&Yes", u"&No"}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {u"&Retry", u"Cancel"}},
    {MB_CANCELTRYCONTINUE,
     {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
     {u"Cancel", u"&Try Again", u"&Continue"}},
};

TEST_F(MessageBoxTest, EachButtonOfEachSetAnswersItsId) {
    for (const SetCase& set : kSets) {
        // A new box is opened for each button, since one click ends it.
        for (int id : set.ids) {
            SCOPED_TRACE(::testing::Message() << "set " << set.type << " button " << id);
            std::vector<ButtonView> buttons;
            SetModalAnswerer(Rounds({[&](ModalContext& c) {
                buttons = c.buttons();
                c.ClickButton(id);
            }}));
            EXPECT_EQ(MessageBoxW(Owner(), u"Text", u"Caption", set.type), id);
            // An assertion rather than an expectation, because the loop below indexes the expected
            // lists by the number of buttons found.
            ASSERT_EQ(buttons.size(), set.ids.size());
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(buttons[i].id, set.ids[i]);
                EXPECT_EQ(buttons[i].text, set.labels[i]);
            }
        }
    }
}

TEST_F(MessageBoxTest, EnterPressesTheDefaultButton) {
    struct Case {
        UINT type;
        int expected;
    };
    // The last case asks for a fourth button in a set of two: index 3 is out of range, so the
    // first button, Yes, becomes the default.
    for (const Case& c :
         {Case{MB_OKCANCEL, IDOK}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO},
          Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, Case{MB_YESNO | MB_DEFBUTTON4, IDYES}}) {
        SCOPED_TRACE(c.type);
        int default_seen = 0;
        SetModalAnswerer(Rounds({[&](ModalContext& context) {
            default_seen = context.default_button();
            context.PressKey(VK_RETURN);
        }}));
        EXPECT_EQ(MessageBoxW(Owner(), u"Text", u"Caption", c.type), c.expected);
        // Checks the default the box reports apart from the answer, so that Enter cannot reach the
        // right id by another route unnoticed.
        EXPECT_EQ(default_seen, c.expected);
    }
}

// MB_OK counts as having a cancel answer: its only button has the id IDOK, and Escape gives that.
TEST_F(MessageBoxTest, EscapeAndTheCloseBoxAnswerCancelOnlyWhereThereIsOne) {
    struct Case {
        UINT type;
        int on_escape;  // 0: nothing happens
    };
    for (const Case& c :
         {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNOCANCEL, IDCANCEL},
          Case{MB_RETRYCANCEL, IDCANCEL}, Case{MB_YESNO, 0}, Case{MB_ABORTRETRYIGNORE, 0}}) {
        SCOPED_TRACE(c.type);
        bool still_open = false;
        // The second round is reached only if the box survived Escape. It records that and presses
        // Enter, without which a box that ignores Escape would stay open.
        SetModalAnswerer(Rounds({[](ModalContext& context) { context.PressKey(VK_ESCAPE); },
                                 [&](ModalContext& context) {
                                     still_open = true;
                                     context.PressKey(VK_RETURN);
                                 }}));
        int result = MessageBoxW(Owner(), u"Text", u"Caption", c.type);
        if (c.on_escape) {
            EXPECT_EQ(result, c.on_escape);
            EXPECT_FALSE(still_open);
        } else {
            EXPECT_TRUE(still_open);
            // Here Enter gave the answer, so the result is the first button of the set, the
            // default in both cases.
            EXPECT_EQ(result, c.type == MB_YESNO ? IDYES : IDABORT);
        }
        // WM_CLOSE follows the same rule; a box without Cancel has no close box.
        bool closable = false;
        // The style is read while the window exists. WM_CLOSE is posted, so the call returns at
        // once and the message is delivered later from the queue; the second round closes a box
        // that ignored it.
        SetModalAnswerer(Rounds({[&](ModalContext& context) {
                                     closable = (GetWindowLongW(context.window(), GWL_STYLE) &
                                                 WS_SYSMENU) != 0;
                                     PostMessageW(context.window(), WM_CLOSE, 0, 0);
                                 },
                                 [](ModalContext& context) { context.PressKey(VK_RETURN); }}));
        result = MessageBoxW(Owner(), u"Text", u"Caption", c.type);
        EXPECT_EQ(closable, c.on_escape != 0);
        if (c.on_escape) {
            EXPECT_EQ(result, c.on_escape);
        }
    }
}

// A plain letter is enough for the first box because the focus is on a button, which takes no
// text. The second uses the same kind of mnemonic together with Alt.
TEST_F(MessageBoxTest, MnemonicsChooseButtons) {
    SetModalAnswerer(Rounds({[](ModalContext& c) { c.TypeText(u"n"); }}));
    EXPECT_EQ(MessageBoxW(Owner(), u"Overwrite?", u"Copy", MB_YESNO | MB_ICONQUESTION), IDNO);
    SetModalAnswerer(Rounds({[](ModalContext& c) { c.PressKey('R', win::input::kAlt); }}));
    EXPECT_EQ(MessageBoxW(Owner(), u"Failed", u"Copy", MB_RETRYCANCEL), IDRETRY);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledMeanwhileAndTheFocusComesBack) {
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                                Owner(), reinterpret_cast<HMENU>(5), nullptr, nullptr);
    // The focus is put on a child, not on the top-level window, so the last checks can tell
    // whether the exact control gets it back.
    SetFocus(edit);
    bool owner_enabled = true;
    HWND box_owner = nullptr;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        // Read while the box is open; the same question after the call must have the opposite
        // answer.
        owner_enabled = IsWindowEnabled(Owner()) != FALSE;
        box_owner = GetWindow(c.window(), GW_OWNER);
        c.ClickButton(IDOK);
    }}));
    // Owned by a child window: the box belongs to its top-level window.
    EXPECT_EQ(MessageBoxW(edit, u"Bad name", nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_FALSE(owner_enabled);
    EXPECT_EQ(box_owner, Owner());
    EXPECT_TRUE(IsWindowEnabled(Owner()));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetActiveWindow(), Owner());
}

// The initial false and the true left by the first box are each the opposite of what is expected
// next, so an answerer that did not run would fail the test as well.
TEST_F(MessageBoxTest, WithoutAnOwnerNothingIsDisabledUnlessTaskModal) {
    bool enabled = false;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        enabled = IsWindowEnabled(Owner()) != FALSE;
        c.ClickButton(IDOK);
    }}));
    MessageBoxW(nullptr, u"Library missing", nullptr, MB_OK | MB_ICONINFORMATION);
    EXPECT_TRUE(enabled);
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        enabled = IsWindowEnabled(Owner()) != FALSE;
        c.ClickButton(IDOK);
    }}));
    // With no owner to disable, MB_TASKMODAL goes through DisableTopLevels, which finds the
    // fixture's window. The last check shows that it is enabled again.
    MessageBoxW(nullptr, u"Library missing", nullptr, MB_OK | MB_TASKMODAL);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(IsWindowEnabled(Owner()));
}

// No answerer is installed, so nobody presses a button. The first box defaults to its second
// button, which shows that the answer is the default id and not simply the first one.
TEST_F(MessageBoxTest, HeadlessWithoutAnAnswererTheDefaultButtonAnswers) {
    EXPECT_EQ(MessageBoxW(Owner(), u"Replace it?", u"Copy", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxW(Owner(), u"Done", nullptr, MB_OK), IDOK);
    ASSERT_EQ(ModalLog().size(), 2u);
    EXPECT_EQ(ModalLog()[0].kind, ModalKind::kMessageBox);
    EXPECT_EQ(ModalLog()[0].source, ModalAnswerSource::kDefault);
    EXPECT_EQ(ModalLog()[0].caption, u"Copy");
    EXPECT_EQ(ModalLog()[0].text, u"Replace it?");
    EXPECT_EQ(ModalLog()[0].result, IDNO);
    // A null caption is replaced by "Error".
    EXPECT_EQ(ModalLog()[1].caption, u"Error");
    EXPECT_TRUE(IsWindowEnabled(Owner()));
}

TEST_F(MessageBoxTest, TheAnswererReadsTextCaptionIconAndButtons) {
    for (UINT kind : {MB_ICONINFORMATION, MB_ICONEXCLAMATION, MB_ICONQUESTION, MB_ICONSTOP, 0u}) {
        SCOPED_TRACE(kind);
        std::u16string text;
        std::u16string caption;
        // A value that none of the kinds has, so the case with no icon, where 0 is expected,
        // cannot pass unless the answerer has set it.
        UINT icon = 99;
        bool icon_control = false;
        SetModalAnswerer(Rounds({[&](ModalContext& context) {
            text = context.text();
            caption = context.caption();
            icon = context.icon();
            for (const ControlView& view : context.controls()) {
                icon_control = icon_control || view.id == kMessageBoxIconId;
                if (view.id == kMessageBoxTextId) {
                    // The tab must reach the control unchanged: the text is expanded when drawn,
                    // not rewritten.
                    EXPECT_EQ(view.text, u"The file\tplan.dxf is damaged.");
                }
            }
            context.PressKey(VK_RETURN);
        }}));
        // Taken just before the call, since only the increase matters and earlier boxes have
        // beeped too. The kind 0 is expected to beep as well.
        int beeps = win::BeepCountForTesting();
        MessageBoxW(Owner(), u"The file\tplan.dxf is damaged.", u"Contora", MB_OK | kind);
        EXPECT_EQ(text, u"The file\tplan.dxf is damaged.");
        EXPECT_EQ(caption, u"Contora");
        EXPECT_EQ(icon, kind);
        EXPECT_EQ(icon_control, kind != 0);
        EXPECT_EQ(win::BeepCountForTesting(), beeps + 1);
        EXPECT_EQ(ModalLog().back().icon, kind);
    }
}

TEST_F(MessageBoxTest, TheBoxIsSizedToItsTextAndKeptInTheWorkArea) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Opens a box and returns the screen rectangles of the box, its text and its OK button, read
    // before Enter closes it. The name is that of the picture saved on the way.
    auto measure = [&](const std::u16string& message, UINT type, const std::string& name) {
        RECT box{};
        RECT text{};
        RECT ok{};
        SetModalAnswerer(Rounds({[&](ModalContext& c) {
            GetWindowRect(c.window(), &box);
            GetWindowRect(GetDlgItem(c.window(), kMessageBoxTextId), &text);
            GetWindowRect(GetDlgItem(c.window(), IDOK), &ok);
            HWND window = c.window();
            // Window and name are captured by value, so the callable does not rely on this round's
            // local variables.
            c.Run([this, window, name] { Snapshot(window, name); });
            c.PressKey(VK_RETURN);
        }}));
        MessageBoxW(Owner(), message.c_str(), u"Contora", type);
        return std::tuple(box, text, ok);
    };
    auto [short_box, short_text, short_ok] = measure(u"Done.", MB_OK, "message_box_short.png");
    std::u16string long_text;
    // 40 sentences of 45 characters, 1800 in all, but no single word near the preferred width, so
    // the text has to wrap.
    for (int i = 0; i < 40; ++i) {
        long_text += u"The quick brown fox jumps over the lazy dog. ";
    }
    auto [long_box, long_text_rect, long_ok] =
        measure(long_text, MB_OK | MB_ICONWARNING, "message_box_long.png");
    EXPECT_LT(short_box.right - short_box.left, long_box.right - long_box.left);
    // Long text wraps at a readable width instead of running across the screen.
    EXPECT_LE(long_text_rect.right - long_text_rect.left, 440);
    // More than 65 pixels, that is, over five lines of 13 pixels.
    EXPECT_GT(long_text_rect.bottom - long_text_rect.top, 5 * 13);
    // The OK button sits at the right of the band below the text.
    EXPECT_GT(long_ok.top, long_text_rect.bottom);
    // Of these 20 pixels, 11 are the padding right of the button; the rest leaves room for the
    // window frame.
    EXPECT_LE(long_box.right - long_ok.right, 20);
    EXPECT_GE(long_box.left, work.left);
    EXPECT_LE(long_box.bottom, work.bottom);
    // A word longer than the usual width (a path) widens the box rather than being cut.
    std::u16string path = u"C:\\Data\\";
    // 8 + 12 * 26 = 320 characters without a blank, which the layout treats as one word.
    for (int i = 0; i < 12; ++i) {
        path += u"a_rather_long_folder_name\\";
    }
    auto [path_box, path_text, path_ok] = measure(path, MB_OK, "message_box_path.png");
    // Wider than the long text was allowed to be above, so the box did grow for the path; the next
    // check keeps that growth inside the work area.
    EXPECT_GT(path_text.right - path_text.left, 440);
    EXPECT_LE(path_box.right, work.right);
}

TEST_F(MessageBoxTest, TheMessageAreaIsWhiteOverAFaceColouredBand) {
    COLORREF top = 0;
    COLORREF band = 0;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        HWND box = c.window();
        RECT client;
        GetClientRect(box, &client);
        // Both points avoid the controls: 3 pixels from the corner is inside the 20 pixel margin,
        // and 3 from the bottom is inside the 11 pixels below the buttons.
        top = Pixel(box, 3, 3);
        band = Pixel(box, 3, client.bottom - 3);
        c.PressKey(VK_RETURN);
    }}));
    MessageBoxW(Owner(), u"Saved.", u"Contora", MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(top, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(band, GetSysColor(COLOR_BTNFACE));
}

TEST_F(MessageBoxTest, AnUnknownButtonSetFails) {
    // 0xE lies within MB_TYPEMASK but matches no set. The call returns before a session is made,
    // hence the empty log.
    EXPECT_EQ(MessageBoxW(Owner(), u"x", u"y", 0x0000000E), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(ModalLog().empty());
}

}  // namespace
}  // namespace controls::testing
