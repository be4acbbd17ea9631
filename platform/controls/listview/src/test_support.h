// Shared by the list view's and the header's tests: a parent window that records the
// notifications it receives (in the manner of Wine's message tests) and can answer them, a
// list view inside it, and helpers for items, pixels and snapshots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "controls/header_control.h"
#include "controls/list_view.h"
#include "testing/temp_folder.h"
#include "win/testing.h"
#include "win/user.h"

namespace controls::testing {

// One WM_NOTIFY (or WM_CONTEXTMENU) the parent received, with the fields of its structure.
struct Note {
    HWND from = nullptr;
    UINT code = 0;
    // Stays -1 for codes that Decode reads no item from, such as NM_SETFOCUS or LVN_KEYDOWN.
    int item = -1;
    int sub_item = 0;
    UINT new_state = 0;
    UINT old_state = 0;
    UINT changed = 0;
    POINT action;
    LPARAM param = 0;
    UINT key_flags = 0;
    int width = -1;  // header notifications: the item's width, when given
    WORD vkey = 0;   // LVN_KEYDOWN
};

// WM_CONTEXTMENU is logged under this code; action holds the screen point.
inline constexpr UINT kContextMenu = 0xFFFF0000;

// Notification codes count down from zero as unsigned numbers, so the FIRST code is the
// numerically largest of its range and LAST the smallest; that is why the comparisons look
// reversed.
inline bool IsListViewCode(UINT code) {
    return code <= LVN_FIRST && code >= LVN_LAST;
}
inline bool IsHeaderCode(UINT code) {
    return code <= HDN_FIRST && code >= HDN_LAST;
}

// The window procedure is a plain function without an object, so the log and the callbacks live in
// one shared instance that Proc reaches through Get(). A test sets answer or disp_info to steer
// the control and reads notes afterwards.
class Parent {
public:
    using Answer = std::function<std::optional<LRESULT>(NMHDR*)>;

    // The instance outlives the single test; the fixture assigns a fresh Parent before and after
    // each one so that notes and callbacks do not carry over.
    static Parent& Get() {
        static Parent parent;
        return parent;
    }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        Parent& p = Get();
        if (msg == WM_CONTEXTMENU) {
            Note note;
            // The wParam of WM_CONTEXTMENU is the window that was clicked, which plays the part of
            // hwndFrom here.
            note.from = reinterpret_cast<HWND>(wp);
            note.code = kContextMenu;
            note.action = LParamToPoint(lp);
            p.notes.push_back(note);
            return 0;
        }
        if (msg != WM_NOTIFY) {
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        auto* header = reinterpret_cast<NMHDR*>(lp);
        // Requests for display data are counted, not logged. How many arrive depends on painting
        // and measuring, and in the log they would upset the exact sequences that ExpectNotes
        // compares.
        if (header->code == LVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lp);
            ++p.disp_info_requests;
            if (p.disp_info) {
                p.disp_info(info);
            }
            return 0;
        }
        // Logged before the answer runs, so a refused notification is in the log too. If the
        // answer itself sends messages that cause further notifications, those follow this one.
        p.notes.push_back(Decode(header));
        if (p.answer) {
            // An empty optional falls through to the default 0, so an answer can react to one code
            // and leave the others alone. A result of 0 and no result look the same to the
            // control.
            if (auto result = p.answer(header)) {
                return *result;
            }
        }
        return 0;
    }

    // Reads the larger structure that follows the header, which works because each of these
    // structures begins with its NMHDR. The code alone decides which structure it is, so a wrong
    // branch would read unrelated memory.
    static Note Decode(NMHDR* header) {
        Note note;
        note.from = header->hwndFrom;
        note.code = header->code;
        UINT code = header->code;
        // LVN_ITEMACTIVATE and LVN_KEYDOWN also lie in the list view's range but carry other
        // structures, so both must be tested before IsListViewCode.
        if (code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK || code == NM_RDBLCLK ||
            code == LVN_ITEMACTIVATE) {
            auto* info = reinterpret_cast<NMITEMACTIVATE*>(header);
            note.item = info->iItem;
            note.sub_item = info->iSubItem;
            note.action = info->ptAction;
            note.key_flags = info->uKeyFlags;
        } else if (code == LVN_KEYDOWN) {
            note.vkey = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
        } else if (IsListViewCode(code)) {
            auto* info = reinterpret_cast<NMLISTVIEW*>(header);
            note.item = info->iItem;
            note.sub_item = info->iSubItem;
            note.new_state = info->uNewState;
            note.old_state = info->uOldState;
            note.changed = info->uChanged;
            note.action = info->ptAction;
            note.param = info->lParam;
        } else if (IsHeaderCode(code)) {
            auto* info = reinterpret_cast<NMHEADERW*>(header);
            note.item = info->iItem;
            // A header notification may come without an item, and cxy means something only when
            // the mask names it; otherwise width keeps its -1.
            if (info->pitem && (info->pitem->mask & HDI_WIDTH)) {
                note.width = info->pitem->cxy;
            }
        }
        return note;
    }

    std::vector<Note> notes;
    Answer answer;
    std::function<void(NMLVDISPINFOW*)> disp_info;
    int disp_info_requests = 0;
};

// An expected notification: the code and, optionally, the fields that matter.
struct Expect {
    UINT code;
    // A field left empty is not compared, so a test names just what it cares about:
    // {LVN_ITEMCHANGED, 2} accepts any states for item 2.
    std::optional<int> item = std::nullopt;
    std::optional<UINT> new_state = std::nullopt;
    std::optional<UINT> old_state = std::nullopt;
    std::optional<int> sub_item = std::nullopt;
};

// Gives failure messages readable names. An unlisted code is printed as a signed number, so 0U -
// 550U appears as "code -550" and not as a ten-digit value.
inline std::string CodeName(UINT code) {
    struct Name {
        UINT code;
        const char* name;
    };
    static const Name kNames[] = {
        {LVN_ITEMCHANGING, "LVN_ITEMCHANGING"},
        {LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
        {LVN_INSERTITEM, "LVN_INSERTITEM"},
        {LVN_DELETEITEM, "LVN_DELETEITEM"},
        {LVN_DELETEALLITEMS, "LVN_DELETEALLITEMS"},
        {LVN_COLUMNCLICK, "LVN_COLUMNCLICK"},
        {LVN_BEGINDRAG, "LVN_BEGINDRAG"},
        {LVN_BEGINRDRAG, "LVN_BEGINRDRAG"},
        {LVN_ITEMACTIVATE, "LVN_ITEMACTIVATE"},
        {LVN_KEYDOWN, "LVN_KEYDOWN"},
        {NM_CLICK, "NM_CLICK"},
        {NM_DBLCLK, "NM_DBLCLK"},
        {NM_RETURN, "NM_RETURN"},
        {NM_RCLICK, "NM_RCLICK"},
        {NM_RDBLCLK, "NM_RDBLCLK"},
        {NM_SETFOCUS, "NM_SETFOCUS"},
        {NM_KILLFOCUS, "NM_KILLFOCUS"},
        {HDN_ITEMCHANGINGW, "HDN_ITEMCHANGINGW"},
        {HDN_ITEMCHANGEDW, "HDN_ITEMCHANGEDW"},
        {HDN_ITEMCLICKW, "HDN_ITEMCLICKW"},
        {HDN_ITEMDBLCLICKW, "HDN_ITEMDBLCLICKW"},
        {HDN_DIVIDERDBLCLICKW, "HDN_DIVIDERDBLCLICKW"},
        {HDN_BEGINTRACKW, "HDN_BEGINTRACKW"},
        {HDN_ENDTRACKW, "HDN_ENDTRACKW"},
        {HDN_TRACKW, "HDN_TRACKW"},
        {kContextMenu, "WM_CONTEXTMENU"},
    };
    for (const Name& n : kNames) {
        if (n.code == code) {
            return n.name;
        }
    }
    return "code " + std::to_string(static_cast<int>(code));
}

inline std::string Describe(const std::vector<Note>& notes) {
    std::ostringstream out;
    for (const Note& n : notes) {
        // The states are printed in hexadecimal; std::dec then restores the stream, or the item
        // numbers of the next line would be in hexadecimal as well.
        out << "  " << CodeName(n.code) << " item " << n.item << " sub " << n.sub_item << " new 0x"
            << std::hex << n.new_state << " old 0x" << n.old_state << std::dec << "\n";
    }
    return out.str();
}

// Compares the whole sequence: count, order and the fields given. Extra notifications fail as
// surely as absent ones, so tests usually call ClearNotes just before the action they examine.
inline void ExpectNotes(const std::vector<Note>& actual, const std::vector<Expect>& expected) {
    bool same = actual.size() == expected.size();
    // With different sizes `same` is already false and the loop does not start, so actual[i] is in
    // range whenever it is read.
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        const Expect& e = expected[i];
        const Note& a = actual[i];
        same = a.code == e.code && (!e.item || *e.item == a.item) &&
               (!e.new_state || *e.new_state == a.new_state) &&
               (!e.old_state || *e.old_state == a.old_state) &&
               (!e.sub_item || *e.sub_item == a.sub_item);
    }
    if (!same) {
        std::vector<Note> wanted;
        for (const Expect& e : expected) {
            Note n;
            n.code = e.code;
            // In the printed list an item that was not specified shows as -99. Unspecified states
            // and sub-items show as 0, so a 0 there may mean that the field was not compared.
            n.item = e.item.value_or(-99);
            n.new_state = e.new_state.value_or(0);
            n.old_state = e.old_state.value_or(0);
            n.sub_item = e.sub_item.value_or(0);
            wanted.push_back(n);
        }
        // Not fatal: the test goes on, so later checks still report.
        ADD_FAILURE() << "notifications differ\nactual:\n"
                      << Describe(actual) << "expected:\n"
                      << Describe(wanted);
    }
}

inline constexpr LPCWSTR kParentClass = u"ListViewTestParent";
inline constexpr int kListId = 1008;

// Each test starts with a reset window system and an empty visible parent. MakeList then creates
// the control, and the helpers below send their messages to it, so a test calls MakeList, or sets
// m_list, before using them.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because window classes have to be registered again after it;
        // registering before it would be lost work.
        win::ResetWindowSystemForTesting();
        Parent::Get() = Parent{};
        ASSERT_TRUE(RegisterListViewControls());
        WNDCLASSEXW wc;
        wc.lpfnWndProc = Parent::Proc;
        wc.lpszClassName = kParentClass;
        // A class background may be a system colour index plus one in place of a brush handle; the
        // one keeps colour index 0 apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
        ASSERT_NE(RegisterClassExW(&wc), 0);
        m_parent = CreateWindowExW(0, kParentClass, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 500,
                                   400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_parent);
    }

    void TearDown() override {
        // A notification sent while the windows go away still lands in the old Parent, which the
        // next line replaces.
        win::ResetWindowSystemForTesting();
        Parent::Get() = Parent{};
        m_temp.Reset();
    }

    // A list view child of the parent at (10, 10), `width` by `height`.
    HWND MakeList(DWORD style, int width = 300, int height = 200) {
        // For a child window the menu parameter carries the control id. The new window replaces
        // m_list, so with two lists the helpers address the latest one.
        m_list = CreateWindowExW(
            0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, m_parent,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, nullptr);
        return m_list;
    }

    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
        return SendMessageW(m_list, msg, wp, lp);
    }
    // Chosen when the last argument is a pointer, which it casts to LPARAM. An integer, a literal
    // 0 included, cannot match T* and takes the overload above.
    template <typename T>
    LRESULT Send(UINT msg, WPARAM wp, T* pointer) {
        return SendMessageW(m_list, msg, wp, reinterpret_cast<LPARAM>(pointer));
    }

    // The default index lies far beyond the number of items, which appends the item. Returns the
    // index the control reports, or -1 when the insertion fails.
    int Insert(const std::u16string& text, int index = 1 << 30, LPARAM param = 0, int image = 0,
               UINT state = 0) {
        LVITEMW item;
        // State is passed only when the caller gives some, and the mask then equals the state, so
        // the call sets those bits and names no others.
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE | (state ? LVIF_STATE : 0);
        item.iItem = index;
        item.pszText = const_cast<LPWSTR>(text.c_str());
        item.lParam = param;
        item.iImage = image;
        item.state = state;
        item.stateMask = state;
        return static_cast<int>(Send(LVM_INSERTITEMW, 0, &item));
    }
    // Items "item 0" ... "item n-1", each with its index as data.
    void InsertNumbered(int n) {
        for (int i = 0; i < n; ++i) {
            Insert(u"item " + base::Utf8ToUtf16(std::to_string(i)), i, i);
        }
    }
    int InsertColumn(int index, const std::u16string& text, int width, int fmt = LVCFMT_LEFT) {
        LVCOLUMNW column;
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = const_cast<LPWSTR>(text.c_str());
        column.cx = width;
        column.fmt = fmt;
        return static_cast<int>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), &column));
    }
    bool SetSubItem(int item, int sub, const std::u16string& text) {
        LVITEMW lv;
        lv.iSubItem = sub;
        // The structure has a single non-const text pointer for reading and writing; the cast is
        // acceptable because setting only reads the text.
        lv.pszText = const_cast<LPWSTR>(text.c_str());
        return Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), &lv) != 0;
    }
    std::u16string Text(int item, int sub = 0) {
        // Zeroed, so a request that writes nothing yields an empty string. Text beyond 259
        // characters is cut to leave room for the terminator.
        WCHAR buffer[260] = {};
        LVITEMW lv;
        lv.iSubItem = sub;
        lv.pszText = buffer;
        lv.cchTextMax = 260;
        Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), &lv);
        return buffer;
    }
    UINT State(int item, UINT mask = LVIS_SELECTED | LVIS_FOCUSED) {
        return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
    }
    bool SetState(int item, UINT state, UINT mask) {
        LVITEMW lv;
        lv.state = state;
        // Only bits in the mask change: state 0 with mask LVIS_SELECTED deselects the item and
        // leaves its focus as it was.
        lv.stateMask = mask;
        return Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), &lv) != 0;
    }
    RECT ItemRect(int item, int part = LVIR_BOUNDS) {
        RECT rect;
        // LVM_GETITEMRECT reads the wanted part from left on input and overwrites the whole
        // rectangle with the result, so this must be set before sending.
        rect.left = part;
        EXPECT_TRUE(Send(LVM_GETITEMRECT, static_cast<WPARAM>(item), &rect));
        return rect;
    }
    POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // Starts before the first item with -1 and feeds each index found back in as the next starting
    // point, until the control answers -1. The result is in ascending order, and empty without a
    // selection.
    std::vector<int> Selected() {
        std::vector<int> out;
        for (int i =
                 static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
             i >= 0;
             i = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) {
            out.push_back(i);
        }
        return out;
    }
    // Answers -1 when no item has the focus.
    int Focused() {
        return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }
    void SetView(DWORD view) {
        LONG_PTR style = GetWindowLongPtrW(m_list, GWL_STYLE);
        // Replaces only the view bits; the rest of the style, such as LVS_REPORT's companions and
        // WS_VISIBLE, is kept.
        SetWindowLongPtrW(m_list, GWL_STYLE, (style & ~LVS_TYPEMASK) | view);
    }

    std::vector<Note>& Notes() { return Parent::Get().notes; }
    void ClearNotes() { Parent::Get().notes.clear(); }
    // The notifications of these codes only.
    std::vector<Note> NotesOf(std::initializer_list<UINT> codes) {
        // A copy in the order received, unlike Notes(), which refers to the live log.
        std::vector<Note> out;
        for (const Note& n : Notes()) {
            if (std::find(codes.begin(), codes.end(), n.code) != codes.end()) {
                out.push_back(n);
            }
        }
        return out;
    }

    // The pixel of the top-level surface at a point of a window's client area.
    COLORREF Pixel(HWND hwnd, POINT client) {
        // The parent is a borderless popup at (0, 0), so screen coordinates are also coordinates
        // in its surface. Moving the parent in SetUp would break this. The point must lie within
        // the parent, as it is used directly as an index.
        POINT screen = client;
        ClientToScreen(hwnd, &screen);
        cairo_surface_t* surface = win::GetWindowSurface(m_parent);
        // Cairo may hold drawing back; the flush completes it before the memory is read directly.
        cairo_surface_flush(surface);
        // The stride is in bytes, so the row is found with the byte pointer before the cast to
        // 32-bit pixels.
        auto* row = cairo_image_surface_get_data(surface) +
                    screen.y * cairo_image_surface_get_stride(surface);
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[screen.x];
        // Cairo keeps red in bits 16 to 23 and blue in the lowest byte, while COLORREF has red
        // lowest, so the channels are taken apart and reassembled: 0xFFFF8000 becomes RGB(255,
        // 128, 0).
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    // Counts the pixels of a client rectangle of `hwnd` that have this colour.
    int CountColor(HWND hwnd, const RECT& area, COLORREF color) {
        int n = 0;
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                // Adds 1 for an exact match. Right and bottom are exclusive, as in RECT generally,
                // so an empty area counts 0.
                n += Pixel(hwnd, POINT{x, y}) == color;
            }
        }
        return n;
    }
    // Counts the pixels of a client rectangle that are dark: text, which is drawn smoothed.
    int CountDark(HWND hwnd, const RECT& area) {
        int n = 0;
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                COLORREF c = Pixel(hwnd, POINT{x, y});
                // Smoothing gives letters many shades, so an exact colour would miss most of them.
                // The sum of the channels runs to 765; a grey of 99 (297) counts as dark and a
                // grey of 100 (300) does not.
                n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
            }
        }
        return n;
    }
    // Handles the queued messages, painting among them. Pixel reads the surface as it stands, so
    // this belongs between a change and a check of pixels.
    void Paint() { win::input::PumpUntilIdle(); }

    // A file in the test's temporary folder, which is made on first use.
    std::string TempPath(const std::string& name) { return m_temp.File(name).string(); }
    // Snapshots kept for looking at: written where CONTORA_LISTVIEW_SNAPSHOTS points, else
    // into the test's temporary folder (removed afterwards).
    std::string SnapshotPath(const std::string& name) {
        if (const char* keep = std::getenv("CONTORA_LISTVIEW_SNAPSHOTS")) {
            std::filesystem::create_directories(keep);
            return (std::filesystem::path(keep) / name).string();
        }
        return TempPath(name);
    }

    HWND m_parent = nullptr;
    // The target of Send and so of the item helpers; MakeList sets it.
    HWND m_list = nullptr;

private:
    contora::testing::LazyTempFolder m_temp{"listview"};
};

}  // namespace controls::testing
