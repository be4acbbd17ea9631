// Resizable dialogs: controls that follow the size by their shares, the sizing frame and the
// grip driven by the mouse, the minimum size, the size remembered per dialog name in the
// user's profile (and damaged values ignored), and F1 help topics.
#include "vrelion/ui/dialog.h"

#include <gtest/gtest.h>

#include <array>

#include "base/text.h"
#include "controls/list_box.h"
#include "dialog_test_support.h"
#include "registry/registry.h"
#include "vrelion/db_host_services.h"
#include "win/keys.h"
#include "win/sys_metrics.h"

namespace vrui::testing {
namespace {

// Even, so that a half share of the width change is a whole 50 pixels and needs no rounding.
constexpr int kGrowX = 100;
constexpr int kGrowY = 60;

// The libraries dialog with the list growing both ways and the combo moving by halves.
class CLibrariesDialog : public CVrUiDialog {
public:
    // The four shares are percentages of the size change: move x, move y, grow x, grow y. When the
    // dialog grows by 100 by 60, the list keeps its top-left corner and gains 100 by 60. The combo
    // moves by 50 and 60 and widens by the other 50, so its right edge moves by the full 100.
    CLibrariesDialog() : CVrUiDialog(kLibrariesDialog, nullptr, TestResources()) {
        SetControlProperty(kList, 0, 0, 100, 100);
        SetControlProperty(kCombo, 50, 100, 50, 0);
    }
};

class UiDialogTest : public DialogTest {
protected:
    // Ends in a backslash, so a test appends the dialog name to get that dialog's key. The host
    // supplies the profile part and has to be running.
    static std::u16string DialogsKey() {
        return std::u16string(vrdbHostApplicationServices()->getCurrentProfileRegistryKey()) +
               u"\\Dialogs\\";
    }
    // Writes any type and byte count directly, past the range checks of WriteRememberedSize, so
    // that tests can store damaged values. A failed ASSERT leaves only this helper, not the test
    // that called it.
    static void PutValue(const std::u16string& key_path, LPCWSTR name, DWORD type, const void* data,
                         DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void PutDWord(const std::u16string& key_path, LPCWSTR name, DWORD value) {
        PutValue(key_path, name, REG_DWORD, &value, sizeof value);
    }
    // Runs a modal libraries dialog named `name`, hands its window to `act` and ends it with
    // OK; answers the window's size when it was first shown.
    SIZE RunNamed(LPCWSTR name, const std::function<void(HWND)>& act = {}) {
        CLibrariesDialog dialog;
        EXPECT_TRUE(dialog.SetDialogName(name));
        SIZE shown{};
        controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
            // Acts once, on the first round of a dialog; returning false declines any other modal
            // call.
            if (ctx.kind() != controls::ModalKind::kDialog || ctx.round() != 0) {
                return false;
            }
            HWND window = ctx.window();
            // Measured before `act` runs, so the answer is the size the dialog opened with, not
            // the one `act` gave it.
            shown = SizeOf(window);
            if (act) {
                ctx.Run([act, window] { act(window); });
            }
            ctx.ClickButton(IDOK);
            return true;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The answerer refers to this function's locals, so it must not outlive the call.
        controls::SetModalAnswerer({});
        return shown;
    }
    // Changes the window size by a difference, negative to shrink, and leaves the top-left corner
    // where it is.
    static void Grow(HWND window, int dx, int dy) {
        const SIZE size = SizeOf(window);
        SetWindowPos(window, nullptr, 0, 0, size.cx + dx, size.cy + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

// Equal left and right changes mean the control moved; a right change larger than the left one
// means it grew.
struct Follow {
    int id;
    int left, top, right, bottom;  // expected change of each edge
};

// Compares against the places in `before`, not those of the previous step, so the expected numbers
// are the total change since `before` was taken. An id missing from `before` ends the comparison.
void ExpectFollowed(HWND dialog, const std::vector<std::pair<int, RECT>>& before,
                    const std::vector<Follow>& table) {
    for (const Follow& f : table) {
        const auto found = std::find_if(before.begin(), before.end(),
                                        [&](const auto& entry) { return entry.first == f.id; });
        ASSERT_NE(found, before.end());
        const RECT was = found->second;
        const RECT now = PlaceOf(GetDlgItem(dialog, f.id));
        EXPECT_EQ(now.left - was.left, f.left) << "control " << f.id;
        EXPECT_EQ(now.top - was.top, f.top) << "control " << f.id;
        EXPECT_EQ(now.right - was.right, f.right) << "control " << f.id;
        EXPECT_EQ(now.bottom - was.bottom, f.bottom) << "control " << f.id;
    }
}

// Places are in the dialog's client coordinates, so moving the whole window does not count as a
// change of its controls.
std::vector<std::pair<int, RECT>> Places(HWND dialog) {
    std::vector<std::pair<int, RECT>> places;
    for (int id : {kNameEdit, kList, kCombo, kBrowse, IDOK, IDCANCEL}) {
        places.emplace_back(id, PlaceOf(GetDlgItem(dialog, id)));
    }
    return places;
}

// One dialog goes through three sizes: 100 by 60 larger, 37 wider at the template height, and back
// to the start. Each step is measured against the first layout, so a rounding error carried from
// one step to the next would show.
TEST_F(UiDialogTest, ControlsMoveAndGrowByTheirSharesOfTheSizeChange) {
    CLibrariesDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_NE(dialog.GetStyle() & WS_THICKFRAME, 0u);
    const auto before = Places(dialog.m_hWnd);

    Grow(dialog.m_hWnd, kGrowX, kGrowY);
    // The template's rules (name edit, buttons) and SetControlProperty's (list, combo).
    ExpectFollowed(dialog.m_hWnd, before,
                   {{kNameEdit, 0, 0, kGrowX, 0},
                    {kList, 0, 0, kGrowX, kGrowY},
                    {kCombo, kGrowX / 2, kGrowY, kGrowX, kGrowY},
                    {kBrowse, 0, 0, 0, 0},
                    {IDOK, kGrowX, kGrowY, kGrowX, kGrowY},
                    {IDCANCEL, kGrowX, kGrowY, kGrowX, kGrowY}});

    // An odd change rounds the half share; going back gives the template layout exactly.
    Grow(dialog.m_hWnd, -kGrowX + 37, -kGrowY);
    // The net change is 100 - 100 + 37 = 37. Half of it, 18.5, becomes 19 for the combo's left
    // edge, while its right edge gets the whole 37 because its move and grow shares add up to 100.
    ExpectFollowed(dialog.m_hWnd, before, {{kCombo, 19, 0, 37, 0}, {kNameEdit, 0, 0, 37, 0}});
    Grow(dialog.m_hWnd, -37, 0);
    ExpectFollowed(dialog.m_hWnd, before, {{kCombo, 0, 0, 0, 0}, {IDOK, 0, 0, 0, 0}});
    dialog.DestroyWindow();
}

// A control without shares stays put while the dialog grows. Once it is given a share, it has to
// stand where it would be if it had had that share from the start.
TEST_F(UiDialogTest, AControlPropertySetLaterAppliesFromTheTemplateLayout) {
    CLibrariesDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const auto before = Places(dialog.m_hWnd);
    Grow(dialog.m_hWnd, kGrowX, 0);
    ExpectFollowed(dialog.m_hWnd, before, {{kBrowse, 0, 0, 0, 0}});
    // The dialog is already 100 wider, so the button must jump by 100 at once, without another
    // resize.
    ASSERT_TRUE(dialog.SetControlProperty(kBrowse, 100, 0, 0, 0));
    ExpectFollowed(dialog.m_hWnd, before, {{kBrowse, kGrowX, 0, kGrowX, 0}});
    // Shares beyond the dialog's change are refused and change nothing.
    EXPECT_FALSE(dialog.SetControlProperty(kBrowse, 60, 0, 50, 0));
    // A negative share is refused like the pair above, whose 60 + 50 comes to more than 100.
    EXPECT_FALSE(dialog.SetControlProperty(kBrowse, -1, 0, 0, 0));
    Grow(dialog.m_hWnd, -kGrowX, 0);
    // Had the share been counted from the widened layout, the button would not be back at its
    // template place here.
    ExpectFollowed(dialog.m_hWnd, before, {{kBrowse, 0, 0, 0, 0}});
    dialog.DestroyWindow();
}

// Drives sizing with the mouse from the grip and from the left frame edge, then tries to go below
// the minimum by mouse and by call. The steps build on each other: each drag starts from the size
// the one before left.
TEST_F(UiDialogTest, DraggingTheGripAndTheFrameResizesWithinTheMinimum) {
    CLibrariesDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOW);
    Pump();
    const SIZE start = SizeOf(dialog.m_hWnd);
    EXPECT_EQ(dialog.GetMinimumSize(), CSize(start.cx, start.cy));
    const auto before = Places(dialog.m_hWnd);

    // The grip sits in the bottom-right corner, above the buttons.
    CRect client;
    dialog.GetClientRect(&client);
    const POINT grip{client.right - 4, client.bottom - 4};
    // The call answers the dialog itself where no child lies, so a different window shows that the
    // grip is a child of its own.
    HWND under = ChildWindowFromPoint(dialog.m_hWnd, grip);
    ASSERT_NE(under, dialog.m_hWnd);
    // The grip reports itself as the frame's corner, which makes a press on it start ordinary
    // frame sizing.
    EXPECT_EQ(SendMessageW(under, WM_NCHITTEST, 0, 0), HTBOTTOMRIGHT);
    ASSERT_TRUE(win::input::Drag(dialog.m_hWnd, grip, {grip.x + 80, grip.y + 40}));
    Pump();
    EXPECT_EQ(SizeOf(dialog.m_hWnd), (SIZE{start.cx + 80, start.cy + 40}));
    ExpectFollowed(dialog.m_hWnd, before, {{IDOK, 80, 40, 80, 40}, {kList, 0, 0, 80, 40}});
    // The sizing drag has to give up the mouse capture when the button is released.
    EXPECT_EQ(GetCapture(), nullptr);

    // The left edge of the frame: the right edge stays, the left one follows the pointer.
    RECT window;
    GetWindowRect(dialog.m_hWnd, &window);
    POINT origin{0, 0};
    ClientToScreen(dialog.m_hWnd, &origin);
    // Drag takes client coordinates of the dialog, while the frame lies outside the client area,
    // so the screen position is converted by subtracting the client origin.
    const POINT left_edge{window.left + 1 - origin.x, (window.bottom - window.top) / 2};
    // The hit test takes screen coordinates, unlike the drag below.
    ASSERT_EQ(dialog.SendMessage(WM_NCHITTEST, 0,
                                 MAKELPARAM(window.left + 1, (window.top + window.bottom) / 2)),
              HTLEFT);
    ASSERT_TRUE(win::input::Drag(dialog.m_hWnd, left_edge, {left_edge.x - 30, left_edge.y}));
    Pump();
    RECT wider;
    GetWindowRect(dialog.m_hWnd, &wider);
    EXPECT_EQ(wider.left, window.left - 30);
    EXPECT_EQ(wider.right, window.right);

    // Far past the minimum: the dialog stops at its template size, also through SetWindowPos.
    dialog.GetClientRect(&client);
    const POINT corner{client.right - 4, client.bottom - 4};
    // By now the dialog is 110 wider and 40 higher than at the start, so pulling the corner in by
    // 400 by 300 asks for far less than the minimum.
    ASSERT_TRUE(win::input::Drag(dialog.m_hWnd, corner, {corner.x - 400, corner.y - 300}));
    Pump();
    EXPECT_EQ(SizeOf(dialog.m_hWnd), start);
    // Grown first, so that the call for 20 by 20 has something to shrink and must stop at the
    // minimum.
    Grow(dialog.m_hWnd, 50, 50);
    dialog.SetWindowPos(nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(SizeOf(dialog.m_hWnd), start);
    ExpectFollowed(dialog.m_hWnd, before, {{IDOK, 0, 0, 0, 0}, {kList, 0, 0, 0, 0}});
    dialog.DestroyWindow();
}

// The size is stored per name: the first run grows the dialog and ends with OK, a second run under
// that name opens at the grown size, and one under another name opens at the template size.
TEST_F(UiDialogTest, TheSizeComesBackUnderTheSameNameOnly) {
    // RunNamed answers the opening size, so `first` is the size before the growth of 90 by 50.
    const SIZE first = RunNamed(u"SymbolLibraries", [](HWND window) { Grow(window, 90, 50); });
    ASSERT_GT(first.cx, 0);
    const std::u16string key = DialogsKey() + u"SymbolLibraries";
    HKEY stored = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &stored), ERROR_SUCCESS);
    RegCloseKey(stored);

    StartHost();  // the next run of the program
    EXPECT_EQ(RunNamed(u"SymbolLibraries"), (SIZE{first.cx + 90, first.cy + 50}));
    EXPECT_EQ(RunNamed(u"OtherDialog"), first);
    // A name that would be a key path is refused; the dialog is then not remembered.
    CLibrariesDialog unnamed;
    // The backslash would reach into another key. After the refusal the dialog has no name, hence
    // no key to store a size under.
    EXPECT_FALSE(unnamed.SetDialogName(u"Dialogs\\Sneaky"));
    EXPECT_TRUE(unnamed.SizeRegistryKey().empty());
}

// Two kinds of bad size: values that are no size at all, which are dropped, and a valid size too
// large for the screen, which is cut down.
TEST_F(UiDialogTest, DamagedStoredSizesAreIgnoredAndLargeOnesKeptInTheWorkArea) {
    // Nothing is stored under this name, so the run shows the plain template size for the cases
    // below to compare with.
    const SIZE template_size = RunNamed(u"Probe");
    const std::u16string key = DialogsKey() + u"Libraries";
    // Used twice: whole under the wrong type, then cut to two bytes under the right type.
    const BYTE four_bytes[4] = {0x20, 0x03, 0, 0};
    struct Case {
        const char* what;
        std::function<void()> store;
    };
    // Each case spoils the width alone. The text case stores 8 bytes: three UTF-16 characters and
    // the terminator.
    const std::vector<Case> damaged = {
        {"negative", [&] { PutDWord(key, u"Width", static_cast<DWORD>(-400)); }},
        {"huge", [&] { PutDWord(key, u"Width", 100000); }},
        {"zero", [&] { PutDWord(key, u"Width", 0); }},
        {"text", [&] { PutValue(key, u"Width", REG_SZ, u"800", 8); }},
        {"binary", [&] { PutValue(key, u"Width", REG_BINARY, four_bytes, 4); }},
        {"short", [&] { PutValue(key, u"Width", REG_DWORD, four_bytes, 2); }},
    };
    for (const Case& c : damaged) {
        // A good pair is written first in each round, so the height is valid and the width alone
        // is at fault. The template size must still come back in full, because a good height is
        // not applied without its width. The rewrite also clears what the round before left
        // behind.
        PutDWord(key, u"Width", 700);
        PutDWord(key, u"Height", 500);
        c.store();
        EXPECT_EQ(RunNamed(u"Libraries"), template_size) << c.what;
    }
    // Valid but larger than the work area: clamped to it, and the dialog inside it.
    const RECT work{0, 0, 640, 480};
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&work), 0));
    // 5000 and 4000 lie within the range the store accepts, so the cut to 640 by 480 has to come
    // from the dialog.
    PutDWord(key, u"Width", 5000);
    PutDWord(key, u"Height", 4000);
    RECT placed{};
    // The rectangle is taken while the dialog is open, since the window is gone once DoModal
    // returns.
    EXPECT_EQ(RunNamed(u"Libraries", [&](HWND window) { GetWindowRect(window, &placed); }),
              (SIZE{640, 480}));
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
}

// With a prefix, the topic is the prefix followed by the control id, so VCTT and 1001 give
// VCTT1001. A control without a usable id, or a dialog without a prefix, falls back to the tag.
// With neither, no topic is asked for.
TEST_F(UiDialogTest, HelpTopicsComeFromThePrefixAndTheControlOrTheTag) {
    struct Case {
        LPCWSTR prefix;
        LPCWSTR tag;
        std::vector<std::u16string> topics;  // F1 in the name edit, in the list, on a label
    };
    const std::vector<Case> cases = {
        {u"VCTT",
         u"EditVCTSymbolLibrariesDialog",
         {u"VCTT1001", u"VCTT1002", u"EditVCTSymbolLibrariesDialog"}},
        {u"",
         u"EditVCTSymbolLibrariesDialog",
         {u"EditVCTSymbolLibrariesDialog", u"EditVCTSymbolLibrariesDialog",
          u"EditVCTSymbolLibrariesDialog"}},
        {u"", u"", {}},
    };
    for (const Case& c : cases) {
        // The list belongs to the fixture and would otherwise keep the topics of the case before.
        m_help_topics.clear();
        CLibrariesDialog dialog;
        dialog.SetContextHelpPrefix(c.prefix);
        dialog.SetDialogHelpTag(c.tag);
        controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
            if (ctx.kind() != controls::ModalKind::kDialog || ctx.round() != 0) {
                return false;
            }
            // Typing puts the focus in the name edit, so the F1 that follows asks for that
            // control.
            ctx.TypeInto(kNameEdit, u"x");
            ctx.PressKey(VK_F1);
            ctx.Run([window = ctx.window()] { SetFocus(GetDlgItem(window, kList)); });
            ctx.PressKey(VK_F1);
            // What the context-help pointer sends for a label (id -1).
            ctx.Run([window = ctx.window()] {
                // The dialog's first child is the label in front of the name edit.
                HWND label = GetWindow(window, GW_CHILD);
                HELPINFO info;
                info.iCtrlId = -1;
                info.hItemHandle = label;
                SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            });
            ctx.ClickButton(IDCANCEL);
            return true;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(m_help_topics, c.topics) << base::Utf16ToUtf8(c.prefix);
    }
}

// The mode lasts for one click, which asks for help instead of reaching the control. The test
// enters it four times: two clicks bring a topic each, a right click and Escape end it without
// one.
TEST_F(UiDialogTest, ContextHelpModeAsksForTheControlClickedNext) {
    CLibrariesDialog dialog;
    dialog.SetContextHelpPrefix(u"VCTT");
    dialog.SetDialogHelpTag(u"EditVCTSymbolLibrariesDialog");
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        if (ctx.kind() != controls::ModalKind::kDialog || ctx.round() != 0) {
            return false;
        }
        HWND window = ctx.window();
        // PlaceOf answers in the dialog's client coordinates, which is what the click calls take.
        auto center_of = [window](HWND control) {
            const RECT r = PlaceOf(control);
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        };
        auto enter_mode = [window] { SendMessageW(window, WM_SYSCOMMAND, SC_CONTEXTHELP, 0); };
        // The list, then the label in front of the name edit.
        ctx.Run(enter_mode);
        ctx.Run([=] { win::input::Click(window, center_of(GetDlgItem(window, kList))); });
        ctx.Run(enter_mode);
        ctx.Run([=] { win::input::Click(window, center_of(GetWindow(window, GW_CHILD))); });
        // A right click leaves the mode; Escape too, without cancelling the dialog; a click
        // after either is an ordinary click.
        ctx.Run(enter_mode);
        ctx.Run([=] { win::input::RightClick(window, center_of(GetDlgItem(window, kBrowse))); });
        ctx.Run([=] { win::input::Click(window, center_of(GetDlgItem(window, kList))); });
        ctx.Run(enter_mode);
        ctx.PressKey(VK_ESCAPE);
        ctx.Run([=] { win::input::Click(window, center_of(GetDlgItem(window, kList))); });
        ctx.ClickButton(IDOK);
        return true;
    });
    // OK, not Cancel, shows that Escape ended the mode and did not reach the dialog as a cancel.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Two topics only: the ordinary clicks after the right click and after Escape added none.
    EXPECT_EQ(m_help_topics,
              (std::vector<std::u16string>{u"VCTT1002", u"EditVCTSymbolLibrariesDialog"}));
}

TEST_F(UiDialogTest, HelpInAnEditableComboIsTheCombosTopic) {
    // The focus and the pointer are in the combo box's edit, whose id is the name edit's.
    CVrUiDialog dialog(kLookInDialog, nullptr, TestResources());
    dialog.SetContextHelpPrefix(u"VCTT");
    dialog.SetDialogHelpTag(u"LookInDialog");
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        if (ctx.kind() != controls::ModalKind::kDialog || ctx.round() != 0) {
            return false;
        }
        HWND window = ctx.window();
        ctx.TypeInto(kCombo, u"C:\\Blocks");
        ctx.PressKey(VK_F1);
        ctx.TypeInto(kNameEdit, u"x");
        ctx.PressKey(VK_F1);
        ctx.Run([window] { SendMessageW(window, WM_SYSCOMMAND, SC_CONTEXTHELP, 0); });
        ctx.Run([window] {
            HWND combo_edit = GetWindow(GetDlgItem(window, kCombo), GW_CHILD);
            ASSERT_NE(combo_edit, nullptr);
            // The edit's parent is the combo, so this place is in the combo's coordinates and has
            // to be mapped to the dialog's before the click.
            RECT edit = PlaceOf(combo_edit);
            POINT at{(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2};
            MapWindowPoints(GetDlgItem(window, kCombo), window, &at, 1);
            win::input::Click(window, at);
        });
        ctx.ClickButton(IDCANCEL);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // In order: F1 in the combo, F1 in the name edit, the click on the combo's edit. If the inner
    // edit's own id were used, all three would read VCTT1001.
    EXPECT_EQ(m_help_topics, (std::vector<std::u16string>{u"VCTT1003", u"VCTT1001", u"VCTT1003"}));
}

// Saves two pictures to look at. The checks cover only that each was written, not what it shows.
TEST_F(UiDialogTest, SnapshotsBeforeAndAfterAResize) {
    CLibrariesDialog dialog;
    // Gives the button a share, so it moves along with the right edge in the second picture.
    dialog.SetControlProperty(kBrowse, 100, 0, 0, 0);
    ASSERT_TRUE(dialog.Create());
    SendDlgItemMessageW(dialog.m_hWnd, kList, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(u"Home - Space Planner.dwg"));
    SendDlgItemMessageW(dialog.m_hWnd, kList, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(u"Analog Integrated Circuits.dwg"));
    dialog.SetDlgItemText(kNameEdit, u"Home - Space Planner");
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(win::SnapshotWindow(dialog.m_hWnd, SnapshotPath("dialog_before_resize.png")));
    Grow(dialog.m_hWnd, 160, 90);
    ASSERT_TRUE(win::SnapshotWindow(dialog.m_hWnd, SnapshotPath("dialog_after_resize.png")));
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace vrui::testing
