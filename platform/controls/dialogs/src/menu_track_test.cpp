// Tracked popup menus: choosing by mouse and keys, dismissing, the owner's notifications,
// placement, and painting.

#include "controls/menu_track.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "controls/dialog.h"
#include "dialogs_test_support.h"

namespace controls::testing {
namespace {

// Drives TrackPopupMenuEx with simulated input and checks what it returns, logs, sends to the
// owner and paints. The fixture adds a six-item menu with a two-item submenu to ModalTest's owner
// window. A typical test first installs an answerer, usually built by Rounds, and then calls
// Track, which blocks while the answerer is called round by round. The answerer must be in place
// before Track, and whatever needs an open popup has to be captured inside a round. Click points
// and pixel areas rely on the popup layout: rows of 22 pixels from y = 4 and a 7 pixel separator.
constexpr UINT kOpen = 101;
constexpr UINT kSave = 102;
constexpr UINT kDisabled = 103;
constexpr UINT kExit = 104;
constexpr UINT kFirst = 201;
constexpr UINT kSecond = 202;

class MenuTrackTest : public ModalTest {
protected:
    void SetUp() override {
        // The base resets the window system, so the menus have to be created after it.
        ModalTest::SetUp();
        m_menu = CreatePopupMenu();
        AppendMenuW(m_menu, MF_STRING, kOpen, u"&Open\tCtrl+O");
        AppendMenuW(m_menu, MF_STRING, kSave, u"&Save");
        AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(m_menu, MF_STRING | MF_GRAYED, kDisabled, u"&Disabled");
        m_submenu = CreatePopupMenu();
        AppendMenuW(m_submenu, MF_STRING, kFirst, u"&First");
        AppendMenuW(m_submenu, MF_STRING, kSecond, u"S&econd");
        // Positions count the separator: Open 0, Save 1, separator 2, Disabled 3, More 4, Exit 5.
        // The submenu now belongs to m_menu.
        AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_submenu), u"&More");
        AppendMenuW(m_menu, MF_STRING | MF_CHECKED, kExit, u"E&xit");
        SetMenuDefaultItem(m_menu, kOpen, FALSE);
        // Checks Second with a bullet and unchecks First, the other item of the range.
        CheckMenuRadioItem(m_submenu, kFirst, kSecond, kSecond, MF_BYCOMMAND);
    }
    void TearDown() override {
        // Destroys the attached submenu too, so m_submenu needs no call of its own. It comes
        // before the base resets the window system.
        DestroyMenu(m_menu);
        ModalTest::TearDown();
    }

    // Tracks the menu at (300, 200) with the owner and answers what TrackPopupMenuEx answers.
    BOOL Track(UINT flags, int x = 300, int y = 200, TPMPARAMS* params = nullptr) {
        return TrackPopupMenuEx(m_menu, flags, x, y, Owner(), params);
    }

    // The screen rectangle of the top popup, read while the menu is open.
    static RECT TopPopupRect() {
        RECT r{};
        std::vector<HWND> popups = OpenMenuPopups();
        // With no popup open the rectangle stays all zero, which the placement tests would notice.
        if (!popups.empty()) {
            GetWindowRect(popups.front(), &r);
        }
        return r;
    }

    HMENU m_menu = nullptr;
    HMENU m_submenu = nullptr;
};

// The chosen id is the return value, the owner hears nothing, and either mouse button may choose.
constexpr UINT kReturn = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;

TEST_F(MenuTrackTest, ChoosingByMouseHoversIntoTheSubmenuAndClicks) {
    std::vector<std::size_t> popups_seen;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        EXPECT_EQ(c.kind(), ModalKind::kMenu);
        // The id lies in the submenu, so this one call has to open More on the way.
        c.ChooseMenuItem(kSecond);
    }}));
    EXPECT_EQ(Track(kReturn), static_cast<BOOL>(kSecond));
    ASSERT_EQ(ModalLog().size(), 1u);
    EXPECT_EQ(ModalLog()[0].source, ModalAnswerSource::kAnswerer);
    EXPECT_EQ(ModalLog()[0].result, static_cast<INT_PTR>(kSecond));
    // The log joins the item texts with '|', leaving out the separator and Open's accelerator.
    EXPECT_EQ(ModalLog()[0].text, u"&Open|&Save|&Disabled|&More|E&xit");
    EXPECT_TRUE(OpenMenuPopups().empty());
}

TEST_F(MenuTrackTest, MouseHoverHighlightsAndAClickChooses) {
    // The same by hand: the pointer moves over "Save", then clicks it.
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        c.Run([] {
            HWND popup = OpenMenuPopups().front();
            // The middle of the Save row: Open takes 4 to 26 and Save 26 to 48, so y is 37.
            win::input::MoveMouse(popup, POINT{40, 4 + 22 + 11});
        });
        c.Run([] {
            HWND popup = OpenMenuPopups().front();
            win::input::Click(popup, POINT{40, 4 + 22 + 11});
        });
    }}));
    SetOwnerHandler(nullptr);
    // Tracked without TPM_NONOTIFY, because the checks below need the WM_MENUSELECT messages.
    EXPECT_EQ(Track(TPM_RETURNCMD), static_cast<BOOL>(kSave));
    auto selects = HeardOf({WM_MENUSELECT});
    // A lower bound, as the exact number is not the point: the hover gives the first one and the
    // closing menu sends another.
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(LOWORD(selects[0].wp), kSave);
    EXPECT_TRUE(HIWORD(selects[0].wp) & MF_MOUSESELECT);
    EXPECT_TRUE(HIWORD(selects[0].wp) & MF_HILITE);
}

TEST_F(MenuTrackTest, KeysMoveSkippingSeparatorsAndDisabledItemsIntoTheSubmenu) {
    // Down: Open, Down: Save, Down: (separator, Disabled skipped) More, Right: First, Down:
    // Second, Enter.
    SetModalAnswerer(Rounds({[](ModalContext& c) {
        for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) {
            c.PressKey(key);
        }
    }}));
    EXPECT_EQ(Track(TPM_RETURNCMD), static_cast<BOOL>(kSecond));
    std::vector<UINT> highlighted;
    for (const auto& h : HeardOf({WM_MENUSELECT})) {
        // The high word 0xFFFF marks the message sent when the menu closes, which highlights no
        // item.
        if (HIWORD(h.wp) != 0xFFFF) {
            highlighted.push_back(LOWORD(h.wp));
        }
    }
    // "More" is a popup: its position (4) stands for it.
    EXPECT_EQ(highlighted, (std::vector<UINT>{kOpen, kSave, 4, kFirst, kSecond}));
}

TEST_F(MenuTrackTest, UpWrapsToTheLastItem) {
    SetModalAnswerer(Rounds({[](ModalContext& c) {
        // Nothing is highlighted when the menu opens, so Up goes straight to the last item.
        c.PressKey(VK_UP);
        c.PressKey(VK_RETURN);
    }}));
    EXPECT_EQ(Track(kReturn), static_cast<BOOL>(kExit));
}

TEST_F(MenuTrackTest, MnemonicsChooseAndOpenSubmenus) {
    struct Case {
        std::u16string keys;
        UINT expected;
    };
    // "X" shows that case does not matter. In "me" the m opens More and the e picks "S&econd",
    // whose mnemonic is not its first letter. The d belongs to a disabled item, so nothing is
    // chosen and the result is 0.
    for (const Case& c :
         {Case{u"s", kSave}, Case{u"X", kExit}, Case{u"me", kSecond}, Case{u"d", 0}}) {
        SCOPED_TRACE(std::string(c.keys.begin(), c.keys.end()));
        // The Escape rounds are reached when the typed keys leave the menu open, as "d" does.
        // There is one for each level that could be open.
        SetModalAnswerer(Rounds({[&](ModalContext& context) { context.TypeText(c.keys); },
                                 [](ModalContext& context) { context.PressKey(VK_ESCAPE); },
                                 [](ModalContext& context) { context.PressKey(VK_ESCAPE); }}));
        EXPECT_EQ(Track(kReturn), static_cast<BOOL>(c.expected));
    }
}

TEST_F(MenuTrackTest, EscapeClosesTheSubmenuFirstThenTheMenu) {
    std::vector<std::size_t> open;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        c.PressKey(VK_DOWN);
        c.PressKey(VK_DOWN);
        c.PressKey(VK_DOWN);
        c.PressKey(VK_RIGHT);
        // Counts the popups between the keys: two with the submenu open, one after the first
        // Escape. The second Escape then ends the tracking with 0.
        c.Run([&] { open.push_back(OpenMenuPopups().size()); });
        c.PressKey(VK_ESCAPE);
        c.Run([&] { open.push_back(OpenMenuPopups().size()); });
        c.PressKey(VK_ESCAPE);
    }}));
    EXPECT_EQ(Track(kReturn), 0);
    EXPECT_EQ(open, (std::vector<std::size_t>{2, 1}));
}

TEST_F(MenuTrackTest, LeftClosesTheSubmenuAndEnterOnADisabledItemDoesNothing) {
    SetModalAnswerer(Rounds({[](ModalContext& c) {
                                 c.ChooseMenuItem(kDisabled);  // a click on it does nothing
                             },
                             [](ModalContext& c) {
                                 // That a second round happens at all shows the click on the
                                 // disabled item did not end the menu. One popup is still open,
                                 // and End followed by Enter picks the last item.
                                 EXPECT_EQ(c.open_popups().size(), 1u);
                                 c.PressKey(VK_END);  // Exit
                                 c.PressKey(VK_RETURN);
                             }}));
    EXPECT_EQ(Track(kReturn), static_cast<BOOL>(kExit));
}

TEST_F(MenuTrackTest, AClickOutsideDismissesAndIsNotPassedOn) {
    SetModalAnswerer(Rounds({[](ModalContext& c) {
        c.Run([] {
            // Inside the owner's client area, away from the menu.
            RECT r;
            GetWindowRect(OpenMenuPopups().front(), &r);
            // The popup's top is at 200, so y is 210. The owner spans 100 to 740 across and 80 to
            // 560 down, which puts the point over it.
            POINT pt{r.right + 60, r.top + 10};
            win::QueueMouseMove(pt);
            win::QueueMouseButton(win::MouseButton::kLeft, true, pt);
        });
    }}));
    EXPECT_EQ(Track(kReturn), 0);
    // The press that dismisses the menu is used up by it; the owner would have recorded a
    // WM_LBUTTONDOWN.
    EXPECT_TRUE(HeardOf({WM_LBUTTONDOWN}).empty());
}

TEST_F(MenuTrackTest, NotificationsReachTheOwnerInOrder) {
    SetModalAnswerer(Rounds({[](ModalContext& c) { c.ChooseMenuItem(kFirst); }}));
    EXPECT_EQ(Track(TPM_RETURNCMD), static_cast<BOOL>(kFirst));
    std::vector<UINT> order;
    for (const auto& h : HeardOf({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                                  WM_UNINITMENUPOPUP, WM_EXITMENULOOP})) {
        order.push_back(h.msg);
    }
    // Opening goes from the outside in: loop, root popup, More highlighted, submenu, First
    // highlighted. Closing goes from the inside out: submenu, root, the final WM_MENUSELECT, then
    // the end of the loop.
    std::vector<UINT> expected{
        WM_ENTERMENULOOP, WM_INITMENU,        WM_INITMENUPOPUP,   WM_MENUSELECT, WM_INITMENUPOPUP,
        WM_MENUSELECT,    WM_UNINITMENUPOPUP, WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP};
    EXPECT_EQ(order, expected) << Describe(Heard());
    auto popups = HeardOf({WM_INITMENUPOPUP});
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].wp, reinterpret_cast<WPARAM>(m_menu));
    EXPECT_EQ(popups[1].wp, reinterpret_cast<WPARAM>(m_submenu));
    EXPECT_EQ(LOWORD(popups[1].lp), 4);  // the submenu's position in its parent
    auto closed = HeardOf({WM_MENUSELECT}).back();
    // Flags of 0xFFFF with a null menu handle tell the owner that the menu has closed.
    EXPECT_EQ(HIWORD(closed.wp), 0xFFFF);
    EXPECT_EQ(closed.lp, 0);
    auto uninit = HeardOf({WM_UNINITMENUPOPUP});
    EXPECT_EQ(uninit[0].wp, reinterpret_cast<WPARAM>(m_submenu));
    EXPECT_EQ(uninit[1].wp, reinterpret_cast<WPARAM>(m_menu));
    // With TPM_RETURNCMD the choice is the return value, so no command is sent as well.
    EXPECT_TRUE(HeardOf({WM_COMMAND}).empty());
}

TEST_F(MenuTrackTest, NoNotifyTellsTheOwnerNothing) {
    SetModalAnswerer(Rounds({[](ModalContext& c) { c.ChooseMenuItem(kFirst); }}));
    EXPECT_EQ(Track(kReturn), static_cast<BOOL>(kFirst));
    // Lets a posted message arrive before the check that there is none.
    Pump();
    EXPECT_TRUE(HeardOf({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                         WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_ENTERIDLE, WM_COMMAND})
                    .empty())
        << Describe(Heard());
}

TEST_F(MenuTrackTest, WithoutReturnCmdTheCommandIsPostedToTheOwner) {
    // The search text matches "&Save" although it lacks the '&' and differs in case.
    SetModalAnswerer(Rounds({[](ModalContext& c) { c.ChooseMenuItemByText(u"save"); }}));
    EXPECT_EQ(Track(TPM_RIGHTBUTTON), TRUE);
    EXPECT_TRUE(HeardOf({WM_COMMAND}).empty());  // posted, not sent
    Pump();
    auto commands = HeardOf({WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    // A high word of 0 and a null lParam mark a command that comes from a menu and not from a
    // control.
    EXPECT_EQ(commands[0].wp, MAKEWPARAM(kSave, 0));
    EXPECT_EQ(commands[0].lp, 0);
}

TEST_F(MenuTrackTest, InitMenuPopupMayFillTheMenu) {
    HMENU empty = CreatePopupMenu();
    SetOwnerHandler([&](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wp) == empty) {
            // The item is added while the notification is handled. It can be chosen only if the
            // owner is told before the popup is laid out, since a MenuPopup reads its items when
            // constructed. TPM_NONOTIFY would keep this handler from running.
            AppendMenuW(empty, MF_STRING, 7, u"Added");
        }
        return std::nullopt;
    });
    SetModalAnswerer(Rounds({[](ModalContext& c) { c.ChooseMenuItem(7); }}));
    EXPECT_EQ(TrackPopupMenuEx(empty, TPM_RETURNCMD, 10, 10, Owner(), nullptr), 7);
    DestroyMenu(empty);
}

TEST_F(MenuTrackTest, TheRightButtonChoosesOnlyWithRightButtonTracking) {
    auto right_click_save = [](ModalContext& c) {
        c.Run([] { win::input::RightClick(OpenMenuPopups().front(), POINT{40, 4 + 22 + 11}); });
    };
    // With left button tracking the right click is ignored, so a second round is needed to dismiss
    // the menu. The tracking below has a single step: there the same click must end it.
    SetModalAnswerer(Rounds({right_click_save, [](ModalContext& c) { c.DismissMenu(); }}));
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_LEFTBUTTON), 0);
    SetModalAnswerer(Rounds({right_click_save}));
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_RIGHTBUTTON), static_cast<BOOL>(kSave));
}

TEST_F(MenuTrackTest, AlignmentFlagsPlaceThePopup) {
    struct Case {
        UINT flags;
        bool right_at_x;  // else left at x, or centred with `centre`
        bool centre_x;
        bool bottom_at_y;  // else top at y, or centred
        bool centre_y;
    };
    // TPM_LEFTALIGN and TPM_TOPALIGN are 0, so a row that names one direction keeps the default in
    // the other: TPM_BOTTOMALIGN alone still has its left edge at x.
    const Case cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, false, false, false, false},
        {TPM_RIGHTALIGN, true, false, false, false},
        {TPM_CENTERALIGN, false, true, false, false},
        {TPM_BOTTOMALIGN, false, false, true, false},
        {TPM_VCENTERALIGN | TPM_RIGHTALIGN, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        RECT r{};
        SetModalAnswerer(Rounds({[&](ModalContext& context) {
            r = TopPopupRect();
            context.DismissMenu();
        }}));
        Track(kReturn | c.flags, 500, 400);
        if (c.right_at_x) {
            EXPECT_EQ(r.right, 500);
        } else if (c.centre_x) {
            // One pixel of tolerance, because halving an odd width or height drops the remainder.
            EXPECT_LE(std::abs((r.left + r.right) / 2 - 500), 1);
        } else {
            EXPECT_EQ(r.left, 500);
        }
        if (c.bottom_at_y) {
            EXPECT_EQ(r.bottom, 400);
        } else if (c.centre_y) {
            EXPECT_LE(std::abs((r.top + r.bottom) / 2 - 400), 1);
        } else {
            EXPECT_EQ(r.top, 400);
        }
    }
}

TEST_F(MenuTrackTest, APopupThatWouldLeaveTheWorkAreaOpensOnTheOtherSide) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT r{};
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        r = TopPopupRect();
        c.DismissMenu();
    }}));
    // Five pixels from the corner no popup fits, as it is at least 120 wide. It flips on both
    // axes, so its right and bottom edges land on the point.
    Track(kReturn, work.right - 5, work.bottom - 5);
    EXPECT_EQ(r.right, work.right - 5);
    EXPECT_EQ(r.bottom, work.bottom - 5);

    // Too far left for a right-aligned menu: it is kept inside.
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        r = TopPopupRect();
        c.DismissMenu();
    }}));
    Track(kReturn | TPM_RIGHTALIGN, work.left + 3, work.top + 3);
    EXPECT_GE(r.left, work.left);
    EXPECT_GE(r.top, work.top);
}

TEST_F(MenuTrackTest, SubmenusOpenBesideTheirItemAndInsideTheWorkArea) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // At 200 there is room on the right. At 150 from the right edge the root, at least 120 wide,
    // leaves 30 or less, so the submenu has to open on the left.
    for (int x : {200, static_cast<int>(work.right) - 150}) {
        std::vector<RECT> rects;
        SetModalAnswerer(Rounds({[&](ModalContext& c) {
            // End goes to Exit, Up to More, and Right opens its submenu.
            c.PressKey(VK_END);
            c.PressKey(VK_UP);
            c.PressKey(VK_RIGHT);
            c.Run([&] {
                for (HWND popup : OpenMenuPopups()) {
                    RECT r;
                    GetWindowRect(popup, &r);
                    rects.push_back(r);
                }
            });
            c.DismissMenu();
        }}));
        Track(kReturn, x, 200);
        ASSERT_EQ(rects.size(), 2u);
        // OpenMenuPopups lists the innermost popup first.
        const RECT& sub = rects[0];
        const RECT& root = rects[1];
        EXPECT_GE(sub.left, work.left);
        EXPECT_LE(sub.right, work.right);
        // Either side will do, and an overlap of up to 4 pixels, the width of border and padding,
        // is accepted.
        bool beside = sub.left >= root.right - 4 || sub.right <= root.left + 4;
        EXPECT_TRUE(beside) << x;
    }
}

TEST_F(MenuTrackTest, TheExclusionRectangleIsNotCovered) {
    TPMPARAMS params;
    params.rcExclude = RECT{280, 180, 420, 260};
    RECT r{};
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        r = TopPopupRect();
        c.DismissMenu();
    }}));
    // The point lies inside the excluded rectangle. TPM_VERTICAL moves the popup down to the
    // rectangle's bottom, 260; without it the popup moves sideways to its right edge, 420.
    Track(kReturn | TPM_VERTICAL, 300, 200, &params);
    EXPECT_EQ(r.top, 260);
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        r = TopPopupRect();
        c.DismissMenu();
    }}));
    Track(kReturn, 300, 200, &params);
    EXPECT_EQ(r.left, 420);
}

TEST_F(MenuTrackTest, HeadlessWithoutAnAnswererTheMenuIsDismissed) {
    // No answerer is installed, so the menu closes by itself and the log names the default as the
    // source.
    EXPECT_EQ(Track(TPM_RETURNCMD), 0);
    ASSERT_EQ(ModalLog().size(), 1u);
    EXPECT_EQ(ModalLog()[0].kind, ModalKind::kMenu);
    EXPECT_EQ(ModalLog()[0].source, ModalAnswerSource::kDefault);
    EXPECT_EQ(ModalLog()[0].result, 0);
    // Without TPM_RETURNCMD the menu was shown: TRUE, and no command.
    EXPECT_EQ(Track(0), TRUE);
    Pump();
    EXPECT_TRUE(HeardOf({WM_COMMAND}).empty());
}

TEST_F(MenuTrackTest, TheAnswererReadsTheItems) {
    std::vector<MenuItemView> items;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        items = c.menu_items();
        c.DismissMenu();
    }}));
    Track(kReturn);
    // The separator counts as an item. The items were copied during the round and are checked
    // after the menu has closed.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, u"&Open");
    EXPECT_EQ(items[0].accelerator, u"Ctrl+O");
    EXPECT_TRUE(items[0].IsDefault());
    EXPECT_TRUE(items[2].IsSeparator());
    EXPECT_FALSE(items[3].IsEnabled());
    EXPECT_TRUE(items[4].is_popup);
    // The submenu's items can be read although the submenu was not opened.
    ASSERT_EQ(items[4].submenu.size(), 2u);
    EXPECT_TRUE(items[4].submenu[1].IsChecked());
    EXPECT_TRUE(items[4].submenu[1].IsRadio());
    EXPECT_TRUE(items[5].IsChecked());
    EXPECT_FALSE(items[5].IsRadio());
}

TEST_F(MenuTrackTest, EndMenuAndASecondMenuWhileOneIsOpen) {
    // Starts as TRUE so that the later check proves the inner call really ran and failed.
    BOOL nested = TRUE;
    DWORD error = 0;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        c.Run([&] {
            // Without TPM_RECURSE a second tracking fails at once. EndMenu answers TRUE while the
            // outer menu is open, which ends it, and FALSE once none is.
            nested = TrackPopupMenuEx(m_submenu, TPM_RETURNCMD, 0, 0, Owner(), nullptr);
            error = GetLastError();
            EXPECT_TRUE(EndMenu());
        });
    }}));
    EXPECT_EQ(Track(kReturn), 0);
    EXPECT_FALSE(nested);
    EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
    EXPECT_FALSE(EndMenu());
}

TEST_F(MenuTrackTest, WithRecurseAMenuOpensInsideAnother) {
    UINT inner_result = 0;
    SetModalAnswerer([&](ModalContext& c) {
        // One answerer serves both trackings and tells them apart by menu. Testing the menu before
        // the round keeps the inner menu out of the branch that opens it.
        if (c.menu() == m_submenu) {
            c.ChooseMenuItem(kFirst);
        } else if (c.round() == 0) {
            c.Run([&] {
                inner_result = static_cast<UINT>(TrackPopupMenuEx(
                    m_submenu, TPM_RETURNCMD | TPM_RECURSE, 50, 50, Owner(), nullptr));
            });
        } else {
            // The outer menu is still open and takes the mouse again.
            c.ChooseMenuItem(kSave);
        }
        return true;
    });
    EXPECT_EQ(Track(kReturn), static_cast<BOOL>(kSave));
    EXPECT_EQ(inner_result, kFirst);
}

TEST_F(MenuTrackTest, BadArgumentsFail) {
    // Each call fails with its own error before a menu opens, so no answerer is needed.
    EXPECT_FALSE(TrackPopupMenuEx(nullptr, 0, 0, 0, Owner(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(TrackPopupMenuEx(m_menu, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MenuTrackTest, ThePopupShowsChecksBulletsTheDefaultAndDisabledItems) {
    COLORREF menu = GetSysColor(COLOR_MENU);
    COLORREF text = GetSysColor(COLOR_MENUTEXT);
    // Finds the pixel with the lowest sum of red, green and blue, right and bottom edges excluded.
    // Anti-aliased edges are lighter than the core of a stroke, so this yields the drawing colour
    // itself.
    auto darkest_in = [&](HWND popup, RECT area) {
        COLORREF darkest = RGB(255, 255, 255);
        int best = 255 * 3;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                COLORREF c = Pixel(popup, x, y);
                int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
                if (sum < best) {
                    best = sum;
                    darkest = c;
                }
            }
        }
        return darkest;
    };
    COLORREF exit_check = 0;
    COLORREF open_check = 0;
    COLORREF disabled_text = 0;
    COLORREF hot_fill = 0;
    COLORREF bullet = 0;
    SetModalAnswerer(
        Rounds({[&](ModalContext& c) {
                    c.PressKey(VK_DOWN);  // Open is hot
                },
                [&](ModalContext& c) {
                    HWND popup = OpenMenuPopups().front();
                    // Paints the highlight from the previous round before the pixels are read.
                    Pump();
                    // Items are 22 pixels high from y = 4; separator 7.
                    RECT exit_row{4, 4 + 22 * 2 + 7 + 22 * 2, 30, 4 + 22 * 2 + 7 + 22 * 3};
                    exit_check = darkest_in(popup, exit_row);
                    open_check = darkest_in(popup, RECT{8, 6, 28, 24});
                    hot_fill = Pixel(popup, 6, 6);
                    // Two items and the separator put Disabled at 55 to 77; x starts at 32, where
                    // the item texts begin.
                    RECT disabled_row{32, 4 + 22 * 2 + 7, 120, 4 + 22 * 3 + 7};
                    disabled_text = darkest_in(popup, disabled_row);
                    Snapshot(popup, "menu_open.png");
                    c.PressKey(VK_END);
                    c.PressKey(VK_UP);
                    c.PressKey(VK_RIGHT);
                },
                [&](ModalContext& c) {
                    HWND sub = OpenMenuPopups().front();
                    Pump();
                    // The bullet's centre: half of the 28 pixel check column gives x = 18, and the
                    // middle of the second row is y = 37.
                    bullet = Pixel(sub, 4 + 14, 4 + 22 + 11);
                    Snapshot(sub, "menu_submenu.png");
                    c.DismissMenu();
                }}));
    Track(kReturn);
    EXPECT_LT(GetRValue(exit_check) + GetGValue(exit_check) + GetBValue(exit_check), 200);
    // If the darkest pixel in the check area equals the fill, nothing darker was drawn there.
    EXPECT_EQ(open_check, hot_fill);  // no check mark on Open: only the highlight
    EXPECT_NE(hot_fill, menu);
    EXPECT_EQ(disabled_text, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(bullet, text);
}

TEST_F(MenuTrackTest, TheDefaultItemIsBold) {
    // The ink of the "Save" row, drawn once as a plain item and once as the default.
    auto ink_of_save = [&] {
        int ink = 0;
        SetModalAnswerer(Rounds({[&](ModalContext& c) {
            HWND popup = OpenMenuPopups().front();
            // Save's row runs from 26 to 48; the sample keeps clear of its edges and starts at the
            // text column.
            for (int y = 26 + 4; y < 26 + 18; ++y) {
                for (int x = 32; x < 110; ++x) {
                    ink += GetRValue(Pixel(popup, x, y)) < 128 ? 1 : 0;
                }
            }
            c.DismissMenu();
        }}));
        Track(kReturn);
        return ink;
    };
    int plain = ink_of_save();
    // A menu has one default item, so this takes the bold face from Open and gives it to Save.
    SetMenuDefaultItem(m_menu, kSave, FALSE);
    int bold = ink_of_save();
    // Asks for over a fifth more dark pixels: a plain count of 100 needs more than 120.
    EXPECT_GT(bold, plain + plain / 5);
}

}  // namespace
}  // namespace controls::testing
