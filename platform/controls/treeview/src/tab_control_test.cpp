// The tab control: items, selection by mouse and keys with TCN_SELCHANGING/TCN_SELCHANGE, a
// refused change, item rectangles and hit testing, the display rectangle, the scroll arrows
// (the basic part's up-down control) when the tabs overflow, and what it paints.

#include <algorithm>
#include "control_test_support.h"
#include "controls/basic_controls.h"
#include "controls/up_down.h"

namespace controls::testing {
namespace {

class TabTest : public ControlTest {
protected:
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | TCS_TABS | TCS_SINGLELINE;

    // The scroll arrows are the basic part's up-down control.
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(controls::RegisterBasicControls());
    }

    HWND MakeTabs(int width = 360, int height = 60, DWORD style = kStyle) {
        m_tabs =
            CreateWindowExW(0, WC_TABCONTROLW, u"", style, 0, 0, width, height, Parent(),
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1034)), nullptr, nullptr);
        SendMessageW(m_tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        return m_tabs;
    }
    HWND Tabs() const { return m_tabs; }

    int Add(const std::u16string& text, LPARAM id, int image = -1, int at = 1000) {
        TCITEMW item;
        item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
        item.pszText = const_cast<LPWSTR>(text.c_str());
        item.lParam = id;
        item.iImage = image;
        return TabCtrl_InsertItem(m_tabs, at, &item);
    }
    void AddPaletteTabs() {
        Add(u"Folders", 0, 0);
        Add(u"Open Drawings", 1, 1);
        Add(u"Custom", 2, 2);
        Add(u"History", 3, 3);
        Add(u"Online", 4, 4);
    }
    RECT ItemRect(int index) {
        RECT rect{};
        EXPECT_TRUE(TabCtrl_GetItemRect(m_tabs, index, &rect));
        return rect;
    }
    POINT Centre(int index) {
        RECT r = ItemRect(index);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void ClickAt(HWND hwnd, POINT pt) {
        win::AdvanceTimeForTesting(GetDoubleClickTime() + 1);
        ASSERT_TRUE(win::input::Click(hwnd, pt));
        win::input::PumpUntilIdle();
    }
    HWND Arrows() { return FindWindowExW(m_tabs, nullptr, UPDOWN_CLASSW, nullptr); }

private:
    HWND m_tabs = nullptr;
};

TEST_F(TabTest, InsertsItemsWithTextImageAndId) {
    MakeTabs();
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), -1);
    AddPaletteTabs();
    EXPECT_EQ(TabCtrl_GetItemCount(Tabs()), 5);
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), 0);  // the first tab inserted is selected
    WCHAR text[6] = {};
    TCITEMW item;
    item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = 6;
    ASSERT_TRUE(TabCtrl_GetItem(Tabs(), 1, &item));
    EXPECT_EQ(std::u16string(text), u"Open ");  // cut to the buffer
    EXPECT_EQ(item.lParam, 1);
    EXPECT_EQ(item.iImage, 1);
    EXPECT_FALSE(TabCtrl_GetItem(Tabs(), 5, &item));
    // Inserting before the selection moves it along; deleting it leaves none.
    TabCtrl_SetCurSel(Tabs(), 2);
    EXPECT_EQ(Add(u"First", 9, -1, 0), 0);
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), 3);
    EXPECT_TRUE(SendMessageW(Tabs(), TCM_DELETEITEM, 3, 0));
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), -1);
    EXPECT_TRUE(SendMessageW(Tabs(), TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(TabCtrl_GetItemCount(Tabs()), 0);
    EXPECT_EQ(Codes(), std::vector<UINT>{});  // messages never notify
}

TEST_F(TabTest, SetCurSelAnswersThePreviousSelectionWithoutNotifying) {
    MakeTabs();
    AddPaletteTabs();
    EXPECT_EQ(TabCtrl_SetCurSel(Tabs(), 3), 0);
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), 3);
    EXPECT_EQ(SendMessageW(Tabs(), TCM_GETCURFOCUS, 0, 0), 3);
    EXPECT_EQ(TabCtrl_SetCurSel(Tabs(), 7), -1);
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), 3);
    EXPECT_EQ(Codes(), std::vector<UINT>{});
    // Setting the focus of a strip of tabs (not buttons) changes the selection, notifying.
    SendMessageW(Tabs(), TCM_SETCURFOCUS, 1, 0);
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), 1);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
}

TEST_F(TabTest, ClickingATabSelectsItWithNotifications) {
    MakeTabs();
    AddPaletteTabs();
    ClickAt(Tabs(), Centre(2));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), 2);
    for (const auto& h : All()) {
        EXPECT_EQ(h.from, Tabs());
    }
    // The selected tab again: only the click.
    ClearLog();
    ClickAt(Tabs(), Centre(2));
    EXPECT_EQ(Codes(), (std::vector<UINT>{NM_CLICK}));
    // Without TCS_FOCUSONBUTTONDOWN a click leaves the focus where it was.
    EXPECT_NE(GetFocus(), Tabs());
}

TEST_F(TabTest, ARefusedChangeKeepsTheSelection) {
    MakeTabs();
    AddPaletteTabs();
    Answer([](const NMHDR* h) -> std::optional<LRESULT> {
        return h->code == TCN_SELCHANGING ? std::optional<LRESULT>(TRUE) : std::nullopt;
    });
    ClickAt(Tabs(), Centre(3));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}));
    EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), 0);
}

TEST_F(TabTest, KeysMoveTheSelection) {
    MakeTabs();
    AddPaletteTabs();
    SetFocus(Tabs());
    struct Step {
        UINT key;
        unsigned modifiers;
        int selected;
        bool notified;
    };
    const Step steps[] = {
        {VK_LEFT, win::input::kNoModifier, 0, false},  // nothing at the start
        {VK_RIGHT, win::input::kNoModifier, 1, true},
        {VK_RIGHT, win::input::kNoModifier, 2, true},
        {VK_END, win::input::kNoModifier, 4, true},
        {VK_RIGHT, win::input::kNoModifier, 4, false},  // nor at the end
        {VK_TAB, win::input::kControl, 0, true},        // Ctrl+Tab wraps
        {VK_TAB, win::input::kControl | win::input::kShift, 4, true},
        {VK_HOME, win::input::kNoModifier, 0, true},
        {VK_NEXT, win::input::kControl, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "key 0x" << std::hex << step.key);
        ClearLog();
        win::input::KeyPress(step.key, step.modifiers);
        win::input::PumpUntilIdle();
        EXPECT_EQ(TabCtrl_GetCurSel(Tabs()), step.selected);
        // Every key down is announced first, the modifiers' too.
        std::vector<UINT> expected;
        if (step.notified) {
            expected = {TCN_SELCHANGING, TCN_SELCHANGE};
        }
        EXPECT_EQ(Codes({TCN_KEYDOWN}), expected);
        ASSERT_FALSE(Of(TCN_KEYDOWN).empty());
        EXPECT_EQ(Of(TCN_KEYDOWN).back().vkey, step.key);
        EXPECT_EQ(Codes().front(), TCN_KEYDOWN);
    }
}

TEST_F(TabTest, ItemRectanglesLieSideBySideAndHitTestFindsThem) {
    MakeTabs();
    AddPaletteTabs();
    RECT previous{};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        RECT r = ItemRect(i);
        EXPECT_GT(r.right - r.left, 20);
        if (i > 0) {
            EXPECT_EQ(r.left, previous.right);
            EXPECT_EQ(r.top, previous.top);
            EXPECT_EQ(r.bottom, previous.bottom);
        }
        TCHITTESTINFO info;
        info.pt = Centre(i);
        EXPECT_EQ(TabCtrl_HitTest(Tabs(), &info), i);
        EXPECT_EQ(info.flags, TCHT_ONITEMLABEL);
        previous = r;
    }
    // A longer label makes a wider tab.
    EXPECT_GT(ItemRect(1).right - ItemRect(1).left, ItemRect(2).right - ItemRect(2).left);
    TCHITTESTINFO below;
    below.pt = POINT{10, 50};
    EXPECT_EQ(TabCtrl_HitTest(Tabs(), &below), -1);
    EXPECT_EQ(below.flags, TCHT_NOWHERE);
    EXPECT_FALSE(SendMessageW(Tabs(), TCM_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&below)));
}

TEST_F(TabTest, FixedWidthAndItemSize) {
    MakeTabs(360, 60, kStyle | TCS_FIXEDWIDTH);
    AddPaletteTabs();
    SendMessageW(Tabs(), TCM_SETITEMSIZE, 0, MAKELPARAM(50, 24));
    for (int i = 0; i < 5; ++i) {
        RECT r = ItemRect(i);
        EXPECT_EQ(r.right - r.left, 50);
        EXPECT_EQ(r.bottom - r.top, 24);
    }
    EXPECT_EQ(SendMessageW(Tabs(), TCM_GETROWCOUNT, 0, 0), 1);
}

TEST_F(TabTest, MultiLineWrapsIntoRows) {
    MakeTabs(150, 120, WS_CHILD | WS_VISIBLE | TCS_MULTILINE);
    AddPaletteTabs();
    int rows = static_cast<int>(SendMessageW(Tabs(), TCM_GETROWCOUNT, 0, 0));
    EXPECT_GE(rows, 2);
    EXPECT_EQ(Arrows(), nullptr);
    RECT client{};
    GetClientRect(Tabs(), &client);
    for (int i = 0; i < 5; ++i) {
        EXPECT_LE(ItemRect(i).right, client.right);
    }
}

TEST_F(TabTest, AdjustRectGoesBetweenWindowAndDisplayArea) {
    MakeTabs(300, 200);
    AddPaletteTabs();
    RECT rect{0, 0, 300, 200};
    TabCtrl_AdjustRect(Tabs(), FALSE, &rect);
    EXPECT_GT(rect.top, ItemRect(0).bottom - 1);
    EXPECT_GT(rect.left, 0);
    EXPECT_LT(rect.right, 300);
    EXPECT_LT(rect.bottom, 200);
    TabCtrl_AdjustRect(Tabs(), TRUE, &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 300, 200}));
}

TEST_F(TabTest, OverflowingTabsGetScrollArrowsThatScroll) {
    MakeTabs(360, 22);
    AddPaletteTabs();
    win::input::PumpUntilIdle();
    EXPECT_EQ(Arrows(), nullptr);  // everything fits
    SetWindowPos(Tabs(), nullptr, 0, 0, 180, 22, SWP_NOMOVE | SWP_NOZORDER);
    win::input::PumpUntilIdle();
    HWND arrows = Arrows();
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(IsWindowVisible(arrows));
    RECT at{};
    GetWindowRect(arrows, &at);
    POINT corner{at.right, at.top};
    ScreenToClient(Tabs(), &corner);
    EXPECT_EQ(corner.x, 180);  // at the right end
    // The right arrow scrolls the first tab out of view.
    EXPECT_EQ(ItemRect(0).left, 2);
    RECT arrows_client{};
    GetClientRect(arrows, &arrows_client);
    ClickAt(arrows, POINT{arrows_client.right - 3, arrows_client.bottom / 2});
    EXPECT_LT(ItemRect(0).right, 3);
    EXPECT_EQ(ItemRect(1).left, 2);
    TCHITTESTINFO info;
    info.pt = POINT{5, 10};
    EXPECT_EQ(TabCtrl_HitTest(Tabs(), &info), 1);
    ClickAt(arrows, POINT{2, arrows_client.bottom / 2});
    EXPECT_EQ(ItemRect(0).left, 2);
    // Selecting the last tab by key scrolls it into view, left of the arrows.
    SetFocus(Tabs());
    win::input::KeyPress(VK_END);
    win::input::PumpUntilIdle();
    RECT last = ItemRect(4);
    POINT arrows_left{at.left, at.top};
    ScreenToClient(Tabs(), &arrows_left);
    EXPECT_LE(last.right, arrows_left.x);
    EXPECT_GE(last.left, 0);
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS, 0, 0) > 0, true);
    // Wide enough again: the arrows go and the tabs return.
    SetWindowPos(Tabs(), nullptr, 0, 0, 400, 22, SWP_NOMOVE | SWP_NOZORDER);
    win::input::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(arrows));
    EXPECT_EQ(ItemRect(0).left, 2);
}

TEST_F(TabTest, WithoutTheUpDownClassTheStripStillKeepsTheSelectionInView) {
    ASSERT_TRUE(UnregisterClassW(UPDOWN_CLASSW, nullptr));
    MakeTabs(180, 22);
    AddPaletteTabs();
    win::input::PumpUntilIdle();
    EXPECT_EQ(Arrows(), nullptr);
    TabCtrl_SetCurSel(Tabs(), 4);
    RECT last = ItemRect(4);
    EXPECT_LE(last.right, 180);
    EXPECT_GE(last.left, 0);
}

TEST_F(TabTest, TheSelectedTabIsPaintedLargerWithAnAccent) {
    MakeTabs(360, 60);
    AddPaletteTabs();
    TabCtrl_SetCurSel(Tabs(), 1);
    RECT selected = ItemRect(1);
    RECT other = ItemRect(3);
    // The accent along the top of the selected tab, above where the others begin.
    EXPECT_EQ(Pixel(Tabs(), selected.left + 5, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(Tabs(), other.left + 5, 0), GetSysColor(COLOR_BTNFACE));
    // Inside: the window colour for the selected tab, a shade for the others.
    EXPECT_EQ(Pixel(Tabs(), selected.left + 3, selected.bottom - 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Pixel(Tabs(), other.left + 3, other.bottom - 2), GetSysColor(COLOR_3DLIGHT));
    // The selected tab joins the display area: no edge under it, one under the others.
    EXPECT_EQ(Pixel(Tabs(), selected.left + 5, selected.bottom), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Pixel(Tabs(), other.left + 5, other.bottom), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace
}  // namespace controls::testing
