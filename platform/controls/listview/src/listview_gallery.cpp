/*
 * Renders the list view in its different views and states to PNG files in a given folder and
 * returns the paths of those written. One host window stays open throughout; for most pictures a
 * new list is built in it, filled from fixed tables, brought into the wanted state, captured and
 * destroyed. Focus, selection, enabling and mouse input must therefore come before the capture,
 * which first lets pending messages run. The icons are drawn in memory at both image sizes.
 */
#include "controls/listview_gallery.h"

#include <filesystem>
#include <string>

#include "controls/header_control.h"
#include "controls/list_view.h"
#include "win/user.h"

namespace controls {
namespace {

constexpr LPCWSTR kHostClass = u"ListViewGalleryHost";
constexpr COLORREF kMask = RGB(255, 0, 255);

bool RegisterHost() {
    WNDCLASSEXW existing;
    // Registering a class name twice fails, so a class left by an earlier call counts as success
    // and the gallery can be rendered repeatedly in one process.
    if (GetClassInfoExW(nullptr, kHostClass, &existing)) {
        return true;
    }
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kHostClass;
    // A window class takes a system colour as its index plus one in place of a brush handle, so
    // that index 0 differs from no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    return RegisterClassExW(&wc) != 0;
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    RECT r{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A drawing (a page with a coloured band) and a folder, at `size` pixels, drawn here so that
// no picture is needed.
HIMAGELIST MakeImages(int size) {
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 2, 2);
    HDC screen = GetDC(nullptr);
    // 16 pixels give a unit of 1 and 32 a unit of 2, so at 32 the page runs from 6 to 26 across
    // and from 2 to 30 down. The division rounds down, so sizes should be multiples of 16 for the
    // design to fill the image.
    int u = size / 16;  // one unit of the 16-pixel design
    for (int kind = 0; kind < 2; ++kind) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // Whatever the shapes leave uncovered keeps this colour, and ImageList_AddMasked makes it
        // transparent. No shape may use it.
        Fill(dc, 0, 0, size, size, kMask);
        if (kind == 0) {
            Fill(dc, 3 * u, 1 * u, 13 * u, 15 * u, RGB(120, 120, 120));
            Fill(dc, 4 * u, 2 * u, 12 * u, 14 * u, RGB(255, 255, 255));
            Fill(dc, 4 * u, 10 * u, 12 * u, 12 * u, RGB(40, 110, 200));
            Fill(dc, 5 * u, 4 * u, 11 * u, 5 * u, RGB(160, 160, 160));
            Fill(dc, 5 * u, 6 * u, 9 * u, 7 * u, RGB(160, 160, 160));
        } else {
            Fill(dc, 1 * u, 3 * u, 7 * u, 5 * u, RGB(200, 150, 30));
            Fill(dc, 1 * u, 5 * u, 15 * u, 14 * u, RGB(200, 150, 30));
            Fill(dc, 2 * u, 6 * u, 14 * u, 13 * u, RGB(240, 195, 70));
        }
        // The bitmap has to leave the device context before the image list reads it and before it
        // is deleted.
        SelectObject(dc, old);
        ImageList_AddMasked(images, bitmap, kMask);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    ReleaseDC(nullptr, screen);
    return images;
}

struct Row {
    const char16_t* name;
    const char16_t* size;
    const char16_t* type;
    int image;
};

// The last value is an image from MakeImages, 0 for the drawing and 1 for the folder. Rows are
// selected by their place here: 3 and 4 in SelectSome and 1 for the drop target, so a new row in
// between shifts what the pictures show.
constexpr Row kRows[] = {
    {u"Blocks", u"", u"Folder", 1},
    {u"Templates", u"", u"Folder", 1},
    {u"Ground floor plan.dxf", u"412 KB", u"Drawing", 0},
    {u"Elevation north.dxf", u"188 KB", u"Drawing", 0},
    {u"Site survey 2021 with the new boundary.dwg", u"2,340 KB", u"Drawing", 0},
    {u"Details.dxf", u"96 KB", u"Drawing", 0},
    {u"Sections.dxf", u"270 KB", u"Drawing", 0},
    {u"Standards.dws", u"31 KB", u"Standards", 0},
};

// Returns null if the window cannot be made. The columns take 350 pixels together, which fits a
// list 400 wide but makes one of 300 scroll sideways.
HWND MakeList(HWND host, DWORD style, int width, int height) {
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 8, 8, width,
                                height, host, nullptr, nullptr, nullptr);
    if (!list) {
        return nullptr;
    }
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(MakeImages(32)));
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(MakeImages(16)));
    const struct {
        const char16_t* heading;
        int width;
        int fmt;
    } columns[] = {
        {u"Name", 190, LVCFMT_LEFT}, {u"Size", 70, LVCFMT_RIGHT}, {u"Type", 90, LVCFMT_LEFT}};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW column;
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = const_cast<LPWSTR>(columns[c].heading);
        column.cx = columns[c].width;
        column.fmt = columns[c].fmt;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
    }
    int index = 0;
    for (const Row& row : kRows) {
        // A new item for each row, so that the sub-item number left at 2 by the inner loop does
        // not carry over into the next insertion.
        LVITEMW item;
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = index;
        item.pszText = const_cast<LPWSTR>(row.name);
        item.iImage = row.image;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int sub = 1; sub <= 2; ++sub) {
            item.iSubItem = sub;
            item.pszText = const_cast<LPWSTR>(sub == 1 ? row.size : row.type);
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
        }
        ++index;
    }
    return list;
}

// The state serves as its own mask, so this only turns bits on and leaves the others as they were.
void SetState(HWND list, int index, UINT state) {
    LVITEMW item;
    item.state = state;
    item.stateMask = state;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
}

// Row 4 has the longest name, so the icon view shows its whole label because it has the focus,
// while row 3 shows a plain selected item.
void SelectSome(HWND list) {
    SetState(list, 3, LVIS_SELECTED);
    SetState(list, 4, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace

std::vector<std::string> RenderListViewGallery(const std::string& folder) {
    std::vector<std::string> written;
    if (!RegisterListViewControls() || !RegisterHost()) {
        return written;
    }
    HWND host = CreateWindowExW(0, kHostClass, u"List view gallery", WS_POPUP | WS_VISIBLE, 0, 0,
                                420, 300, nullptr, nullptr, nullptr, nullptr);
    if (!host) {
        return written;
    }
    auto shoot = [&](HWND window, const char* name) {
        // A snapshot that fails is left out of the result and the gallery goes on with the next
        // one.
        std::string path = (std::filesystem::path(folder) / name).string();
        win::input::PumpUntilIdle();
        if (win::SnapshotWindow(window, path)) {
            written.push_back(path);
        }
    };
    struct View {
        DWORD style;
        const char* file;
    };
    for (const View& view :
         {View{LVS_ICON, "listview_icons.png"}, View{LVS_SMALLICON, "listview_small_icons.png"},
          View{LVS_LIST, "listview_list.png"}, View{LVS_REPORT, "listview_report.png"}}) {
        HWND list = MakeList(host, view.style | LVS_SHOWSELALWAYS, 400, 280);
        if (!list) {
            DestroyWindow(host);
            // Gives up the whole result, even if pictures have already been written to the folder.
            return {};
        }
        SelectSome(list);
        SetFocus(list);
        shoot(list, view.file);
        DestroyWindow(list);
    }

    HWND list = MakeList(host, LVS_REPORT | LVS_SHOWSELALWAYS, 400, 280);
    SelectSome(list);
    // With the focus on the host, the selection appears in the lighter colour that
    // LVS_SHOWSELALWAYS asks for.
    SetFocus(host);
    shoot(list, "listview_report_unfocused.png");
    DestroyWindow(list);

    // Full-row selection and grid lines, in a list too small for its rows and columns.
    list = MakeList(host, LVS_REPORT, 300, 130);
    // A mask of 0 means that all extended styles are taken from the last argument.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SelectSome(list);
    SetFocus(list);
    SendMessageW(list, LVM_SCROLL, 40, 0);
    shoot(list, "listview_report_grid.png");
    DestroyWindow(list);

    list = MakeList(host, LVS_REPORT | LVS_SHOWSELALWAYS, 400, 280);
    SelectSome(list);
    EnableWindow(list, FALSE);
    shoot(list, "listview_disabled.png");
    DestroyWindow(list);

    list = MakeList(host, LVS_ICON, 400, 280);
    SetState(list, 1, LVIS_DROPHILITED);
    shoot(list, "listview_drop_target.png");
    DestroyWindow(list);

    // The name heading with a sort arrow; the type heading under the pointer, then the size
    // heading held down by the mouse.
    list = MakeList(host, LVS_REPORT, 400, 280);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    HDITEMW sorted;
    sorted.mask = HDI_FORMAT;
    // HDI_FORMAT replaces the whole format, so the alignment and the string flag are given again
    // along with the arrow.
    sorted.fmt = HDF_LEFT | HDF_STRING | HDF_SORTUP;
    SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&sorted));
    // The headings meet at 190 and 260, so x = 300 lies in the type heading and the 225 used below
    // in the size heading.
    win::input::MoveMouse(header, POINT{300, 8});
    shoot(list, "listview_header_hot.png");
    POINT press{225, 8};
    ClientToScreen(header, &press);
    // These calls only queue the input; the pump inside shoot delivers it, move first, so the
    // picture is taken with the button still down.
    win::QueueMouseMove(press);
    win::QueueMouseButton(win::MouseButton::kLeft, true, press);
    shoot(list, "listview_header_pressed.png");
    // The release is delivered before the list is destroyed, so that the press does not outlast
    // the header it was made on.
    win::QueueMouseButton(win::MouseButton::kLeft, false, press);
    win::input::PumpUntilIdle();
    DestroyWindow(list);

    DestroyWindow(host);
    return written;
}

}  // namespace controls
