/*
 * Tests the data attached to a window: its procedure, styles, extra bytes, id, text, properties,
 * font and icons, plus registered message numbers. Most tests create a window, change something
 * through the public calls, then read it back, and those concerned with messages also check the
 * recorder's log. The subclassing test shares two globals with its replacement procedure, because
 * a plain function pointer cannot carry state of its own.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class WindowDataTest : public WmTest {};

LRESULT g_last_subclassed_msg = 0;
WNDPROC g_previous_proc = nullptr;

// Answers one message itself and passes the others to the procedure it replaced. g_previous_proc
// must be set before any other message arrives; the test can assign it from the result of
// SetWindowLongPtrW because swapping the procedure sends no message.
LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER + 1) {
        g_last_subclassed_msg = msg;
        return 42;
    }
    return CallWindowProcW(g_previous_proc, hwnd, msg, wp, lp);
}

TEST_F(WindowDataTest, SubclassingReturnsTheOldProcedureWhichStillRuns) {
    HWND top = Top(0, 0, 100, 100);
    Keep({WM_USER + 1, WM_USER + 2});
    g_previous_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_previous_proc, &Recorder::Proc);
    EXPECT_EQ(GetWindowLongPtrW(top, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc));
    EXPECT_EQ(SendMessageW(top, WM_USER + 1, 0, 0), 42);
    // Forwarded to the recorder, which is why it alone shows up in the log.
    SendMessageW(top, WM_USER + 2, 0, 0);
    ExpectSequence(R().Of(), {{top, WM_USER + 2}});  // the first never reached the old procedure
    EXPECT_EQ(g_last_subclassed_msg, WM_USER + 1);
}

TEST_F(WindowDataTest, StyleChangesAreAnnouncedAndMayBeAmended) {
    HWND top = Top(0, 0, 100, 100, WS_POPUP);
    Keep({WM_STYLECHANGING, WM_STYLECHANGED});
    R().handler = [](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_STYLECHANGING && wp == static_cast<WPARAM>(GWL_STYLE)) {
            // The struct is the sender's own, so a bit added here ends up in the stored style.
            reinterpret_cast<STYLESTRUCT*>(lp)->styleNew |= WS_TABSTOP;
        }
        return std::nullopt;
    };
    LONG_PTR old = SetWindowLongPtrW(top, GWL_STYLE, WS_POPUP | WS_BORDER);
    // WS_CLIPSIBLINGS was added at creation, as the test asked only for WS_POPUP. It is gone from
    // the next check because setting a style replaces the whole value rather than merging bits.
    EXPECT_EQ(old, static_cast<LONG_PTR>(WS_POPUP | WS_CLIPSIBLINGS));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(top, GWL_STYLE)),
              WS_POPUP | WS_BORDER | WS_TABSTOP);
    ExpectSequence(R().Of(), {{top, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE)},
                              {top, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE)}});
    // The handler amends only GWL_STYLE, so the extended style is stored just as requested.
    SetWindowLongPtrW(top, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindowLongW(top, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TOOLWINDOW));
}

TEST_F(WindowDataTest, ExtraBytesUserDataAndIdsHaveTheirIndices) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = Child(top, 5, 0, 0, 10, 10);
    // The result is the previous content, so 0 here also shows that extra bytes start out zeroed.
    // Offsets 0 and 8 hold two separate 8-byte values.
    EXPECT_EQ(SetWindowLongPtrW(child, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowLongPtrW(child, 8, -7), 0);
    EXPECT_EQ(GetWindowLongPtrW(child, 0), 0x1234);
    EXPECT_EQ(GetWindowLongPtrW(child, 8), -7);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(child, 9), 0);  // 9 + 8 bytes is past the 16 of the class
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(SetWindowLongPtrW(child, GWLP_USERDATA, 99), 0);
    EXPECT_EQ(GetWindowLongPtrW(child, GWLP_USERDATA), 99);
    EXPECT_EQ(SetWindowLongPtrW(child, GWLP_ID, 6), 5);
    // The lookup must follow the changed id, not the one given at creation.
    EXPECT_EQ(GetDlgItem(top, 6), child);
    EXPECT_EQ(GetWindowLongPtrW(child, GWLP_HINSTANCE), 0);
    EXPECT_EQ(GetWindowLongPtrW(child, -100), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
}

TEST_F(WindowDataTest, TextGoesThroughItsMessages) {
    HWND top = Top(0, 0, 100, 100);
    Keep({WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH});
    EXPECT_TRUE(SetWindowTextW(top, u"Contora"));
    EXPECT_EQ(GetWindowTextLengthW(top), 7);
    // Room for three characters and the terminator, so the seven-character title is cut short.
    WCHAR small[4];
    EXPECT_EQ(GetWindowTextW(top, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"Con");
    ExpectSequence(R().Of(), {{top, WM_SETTEXT}, {top, WM_GETTEXTLENGTH}, {top, WM_GETTEXT, 4}});
    // Null text is accepted and clears the title.
    SetWindowTextW(top, nullptr);
    EXPECT_EQ(GetWindowTextLengthW(top), 0);
}

TEST_F(WindowDataTest, PropertiesByNameIgnoreCaseAndByAtom) {
    HWND top = Top(0, 0, 100, 100);
    HANDLE one = reinterpret_cast<HANDLE>(1);
    HANDLE two = reinterpret_cast<HANDLE>(2);
    EXPECT_TRUE(SetPropW(top, u"Palette", one));
    // An atom key lives beside the string key in the same list, and neither may match the other.
    EXPECT_TRUE(SetPropW(top, MAKEINTATOM(0xC123), two));
    EXPECT_EQ(GetPropW(top, u"PALETTE"), one);
    EXPECT_EQ(GetPropW(top, MAKEINTATOM(0xC123)), two);
    EXPECT_EQ(RemovePropW(top, u"palette"), one);
    EXPECT_EQ(GetPropW(top, u"Palette"), nullptr);
    // A second removal finds nothing, which shows that the first one really took the entry out.
    EXPECT_EQ(RemovePropW(top, u"palette"), nullptr);
}

TEST_F(WindowDataTest, DefaultProcedureStoresFontAndIcons) {
    HWND top = Top(0, 0, 100, 100);
    HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(top, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(top, WM_GETFONT, 0, 0)), font);
    // Arbitrary non-null values are enough, as the test only compares what was stored with what
    // comes back.
    HICON big = reinterpret_cast<HICON>(0x10);
    HICON small = reinterpret_cast<HICON>(0x20);
    // WM_SETICON returns the icon it replaces: 0 the first time, and big when the last line of the
    // test clears it.
    EXPECT_EQ(SendMessageW(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    SendMessageW(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    EXPECT_EQ(SendMessageW(top, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    // ICON_SMALL2 is answered with the icon set as ICON_SMALL, although nothing was stored under
    // that index.
    EXPECT_EQ(SendMessageW(top, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessageW(top, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
}

TEST_F(WindowDataTest, RegisteredMessagesAreStableAndIgnoreCase) {
    UINT a = RegisterWindowMessageW(u"SetStatusBarText");
    UINT b = RegisterWindowMessageW(u"setstatusbartext");
    UINT c = RegisterWindowMessageW(u"DelayedDestroyFinder");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Registered messages occupy 0xC000 to 0xFFFF, clear of WM_USER and the system's own numbers.
    // The empty name is refused with 0.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(c, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

}  // namespace
}  // namespace win::testing
