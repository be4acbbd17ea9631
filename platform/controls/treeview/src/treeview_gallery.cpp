/*
 * Builds a set of tree views and tab controls, brings each into a given look and saves it as a
 * picture. RenderTreeViewGallery registers the window classes, makes one Page and passes it to
 * TreePages and then TabPages. The Page lends them a host window and an image list, creates the
 * controls on that host and collects the paths of the pictures that were saved. Focus, mouse
 * position and selection carry over from one picture to the next, so the order of the steps
 * decides what each picture shows.
 */
#include "controls/treeview_gallery.h"

#include <filesystem>
#include <initializer_list>

#include "controls/basic_controls.h"
#include "controls/tab_control.h"
#include "controls/tree_view.h"
#include "win/user.h"

namespace controls {
namespace {

constexpr LPCWSTR kHostClass = u"TreeViewGalleryHost";

bool RegisterHost() {
    WNDCLASSEXW existing;
    // Registering a class name twice fails, so a second gallery run in the same process has to
    // find the class here and count that as success.
    if (GetClassInfoExW(nullptr, kHostClass, &existing)) {
        return true;
    }
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kHostClass;
    // A system colour is passed as its index plus one, so that index 0 is not mistaken for a null
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    return RegisterClassExW(&wc) != 0;
}

// Small folder-like images in two colours, drawn here so that no picture is needed.
HIMAGELIST MakeImages() {
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
    HDC screen = GetDC(nullptr);
    for (COLORREF color : {RGB(230, 180, 40), RGB(60, 130, 200)}) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, 16, 16};
        // The background gets the same colour that ImageList_AddMasked takes as its mask below, so
        // whatever the folder shape leaves uncovered becomes transparent.
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        HBRUSH brush = CreateSolidBrush(color);
        RECT tab{1, 2, 7, 4};
        RECT body{1, 4, 15, 14};
        FillRect(dc, &tab, brush);
        FillRect(dc, &body, brush);
        DeleteObject(brush);
        // The bitmap must leave the DC first: the image list cannot read it, nor DeleteObject free
        // it, while it is selected.
        SelectObject(dc, old);
        ImageList_AddMasked(images, bitmap, GetSysColor(COLOR_WINDOW));
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    ReleaseDC(nullptr, screen);
    return images;
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, LPCWSTR text, int image = 0) {
    TVINSERTSTRUCTW insert;
    insert.hParent = parent;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    // Both indices are the same, so an item keeps its picture when selected. 0 is the first colour
    // of MakeImages and 1 the second.
    insert.item.iImage = insert.item.iSelectedImage = image;
    return TreeView_InsertItem(tree, &insert);
}

// The folders tab's kind of tree: desktop, computer, drives, folders and a drawing.
HTREEITEM FillFolders(HWND tree) {
    HTREEITEM desktop = Insert(tree, TVI_ROOT, u"Desktop");
    HTREEITEM computer = Insert(tree, desktop, u"Computer");
    HTREEITEM c = Insert(tree, computer, u"Local Disk (C:)");
    // This child gives drive C: something to expand. The drive is not among the items expanded
    // below, so it shows the collapsed state.
    Insert(tree, c, u"");
    HTREEITEM d = Insert(tree, computer, u"Data (D:)");
    HTREEITEM work = Insert(tree, d, u"Work", 1);
    Insert(tree, work, u"plan.dxf", 1);
    Insert(tree, work, u"section.dwg", 1);
    Insert(tree, d, u"Archive");
    Insert(tree, desktop, u"Network");
    TVITEMW bold;
    bold.mask = TVIF_STATE;
    bold.hItem = work;
    bold.state = TVIS_BOLD;
    // The state mask limits the change to the bold bit and leaves the item's other state bits
    // alone.
    bold.stateMask = TVIS_BOLD;
    TreeView_SetItem(tree, &bold);
    // Expanding comes after all the inserts, because an item without children cannot be expanded.
    TreeView_Expand(tree, desktop, TVE_EXPAND);
    TreeView_Expand(tree, computer, TVE_EXPAND);
    TreeView_Expand(tree, d, TVE_EXPAND);
    TreeView_Expand(tree, work, TVE_EXPAND);
    return work;
}

int AddTab(HWND tabs, LPCWSTR text, LPARAM id) {
    TCITEMW item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPWSTR>(text);
    item.lParam = id;
    // Index 100 lies past the end of the strip, so every tab is appended and the order of the
    // calls is the order on screen.
    return TabCtrl_InsertItem(tabs, 100, &item);
}

// Owns the host window and the image list. Pass it by reference: a copy's destructor would destroy
// the same two handles again.
class Page {
public:
    explicit Page(const std::string& folder) : m_folder(folder) {
        m_host = CreateWindowExW(0, kHostClass, u"gallery", WS_POPUP | WS_VISIBLE, 0, 0, 480, 360,
                                 nullptr, nullptr, nullptr, nullptr);
        m_images = MakeImages();
    }
    ~Page() {
        if (m_host) {
            // Destroying the host also destroys any control still on it, so no tree is using the
            // image list when that goes next.
            DestroyWindow(m_host);
        }
        ImageList_Destroy(m_images);
    }
    bool Ready() const { return m_host != nullptr; }

    HWND Tree(DWORD style) {
        HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 220,
                                    200, m_host, nullptr, nullptr, nullptr);
        // A tree view does not own its normal image list, so one list serves each tree in turn and
        // outlives them.
        SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_images));
        return tree;
    }
    HWND Tabs(DWORD style, int width, int height) {
        HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0,
                                    width, height, m_host, nullptr, nullptr, nullptr);
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        for (LPCWSTR text : {u"Folders", u"Open Drawings", u"Custom", u"History", u"Online"}) {
            // The count before the insert serves as the id, which numbers the five tabs 0 to 4.
            AddTab(tabs, text, TabCtrl_GetItemCount(tabs));
        }
        return tabs;
    }
    void Shoot(HWND hwnd, const char* name) {
        // Pending paint and input messages must run first, or the picture would show the state
        // before the last change.
        win::input::PumpUntilIdle();
        std::string path = (std::filesystem::path(m_folder) / name).string();
        // A picture that cannot be saved is left out of the list without stopping the run, so
        // callers notice a failure by the missing path.
        if (win::SnapshotWindow(hwnd, path)) {
            m_written.push_back(path);
        }
    }
    HWND Host() const { return m_host; }
    std::vector<std::string> Written() const { return m_written; }

private:
    std::string m_folder;
    HWND m_host = nullptr;
    HIMAGELIST m_images = nullptr;
    std::vector<std::string> m_written;
};

void TreePages(Page& page) {
    constexpr DWORD kClassic = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    HWND tree = page.Tree(kClassic);
    HTREEITEM work = FillFolders(tree);
    TreeView_SelectItem(tree, work);
    SetFocus(tree);
    page.Shoot(tree, "treeview_expanded.png");
    // With the focus on the host, TVS_SHOWSELALWAYS keeps the selection visible, in its unfocused
    // look.
    SetFocus(page.Host());
    page.Shoot(tree, "treeview_unfocused.png");
    // The drop highlight is separate from the selection: the first child of "Work" gets it while
    // "Work" stays selected.
    TreeView_Select(tree, TreeView_GetChild(tree, work), TVGN_DROPHILITE);
    page.Shoot(tree, "treeview_drop_target.png");
    // Clears the highlight, which would otherwise show up in the disabled picture too.
    TreeView_Select(tree, nullptr, TVGN_DROPHILITE);
    EnableWindow(tree, FALSE);
    page.Shoot(tree, "treeview_disabled.png");
    DestroyWindow(tree);

    tree = page.Tree(kClassic | TVS_TRACKSELECT);
    work = FillFolders(tree);
    RECT label{};
    HTREEITEM network =
        TreeView_GetNextSibling(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree)));
    // TRUE asks for the rectangle of the text alone, so its centre is sure to lie on the label.
    // With left 40 and right 100 the mouse goes to x = 70.
    if (TreeView_GetItemRect(tree, network, &label, TRUE)) {
        win::input::MoveMouse(
            tree, POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2});
    }
    page.Shoot(tree, "treeview_hot.png");
    DestroyWindow(tree);

    // TVS_HASLINES is left out here because full row selection has no effect together with it.
    tree = page.Tree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_FULLROWSELECT);
    work = FillFolders(tree);
    TreeView_SelectItem(tree, work);
    SetFocus(tree);
    page.Shoot(tree, "treeview_chevrons.png");
    DestroyWindow(tree);
}

void TabPages(Page& page) {
    HWND tabs = page.Tabs(TCS_TABS, 380, 80);
    TabCtrl_SetCurSel(tabs, 1);
    SetFocus(tabs);
    page.Shoot(tabs, "tabs_focused.png");
    // Moves the focus away so that the next picture shows the hovered tab 3 beside the selected
    // tab 1 without a focus mark.
    SetFocus(page.Host());
    RECT hot{};
    TabCtrl_GetItemRect(tabs, 3, &hot);
    win::input::MoveMouse(tabs, POINT{(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2});
    page.Shoot(tabs, "tabs.png");
    DestroyWindow(tabs);

    tabs = page.Tabs(TCS_TABS, 380, 80);
    TabCtrl_SetCurSel(tabs, 1);
    EnableWindow(tabs, FALSE);
    page.Shoot(tabs, "tabs_disabled.png");
    DestroyWindow(tabs);

    // The same five tabs get 210 pixels instead of 380, on average 42 each, to show a strip that
    // is short of room.
    tabs = page.Tabs(TCS_TABS, 210, 22);
    TabCtrl_SetCurSel(tabs, 0);
    page.Shoot(tabs, "tabs_overflow.png");
    DestroyWindow(tabs);

    tabs = page.Tabs(TCS_TABS | TCS_BOTTOM, 380, 60);
    TabCtrl_SetCurSel(tabs, 2);
    page.Shoot(tabs, "tabs_bottom.png");
    DestroyWindow(tabs);

    // TCS_FLATBUTTONS only matters in combination with TCS_BUTTONS.
    tabs = page.Tabs(TCS_BUTTONS | TCS_FLATBUTTONS, 380, 30);
    TabCtrl_SetCurSel(tabs, 3);
    page.Shoot(tabs, "tabs_buttons.png");
    DestroyWindow(tabs);
}

}  // namespace

std::vector<std::string> RenderTreeViewGallery(const std::string& folder) {
    // The classes must exist before Page creates its host and controls. A failed setup answers an
    // empty list, the same as a run in which no picture could be saved.
    if (!RegisterTreeViewClass() || !RegisterTabControlClass() || !RegisterBasicControls() ||
        !RegisterHost()) {
        return {};
    }
    Page page(folder);
    if (!page.Ready()) {
        return {};
    }
    TreePages(page);
    TabPages(page);
    // Answers a copy, which outlives the page: up to twelve paths, the six trees before the six
    // tab strips.
    return page.Written();
}

}  // namespace controls
