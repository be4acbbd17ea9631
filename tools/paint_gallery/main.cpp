// paint_gallery [PNG]: paints a window of panels (text, edges, bitmaps, image lists, system
// colours) headless and writes it as one PNG (default: window-gallery.png).
#include <cstdio>
#include <string>

#include "base/text.h"
#include "win/gdi.h"
#include "win/load_image.h"
#include "win/resource.h"
#include "win/snapshot.h"
#include "win/user.h"

namespace {

// Shows a frame window holding five panels and saves a snapshot of it as a PNG. Each panel is a
// child window of one shared class, and its control id is its value in this enum. When a panel
// paints, PanelProc uses that id twice: as the string resource id of the title and to choose the
// function that draws the content. The values therefore run from 10 to 14 and must stay in step
// with the string resources.
enum Panel { kText = 10, kEdges, kBitmaps, kImageLists, kColours };

// The paint functions use fixed coordinates chosen to fit this size, so a smaller panel would cut
// off their content.
constexpr int kPanelWidth = 430;
constexpr int kPanelHeight = 190;
constexpr int kGap = 12;

// Text beyond 255 characters is cut. The buffer starts zeroed, so an id without a string gives an
// empty text.
std::u16string LoadText(UINT id) {
    WCHAR buffer[256] = {};
    LoadStringW(nullptr, id, buffer, 256);
    return buffer;
}

// The flags add the horizontal alignment; without them the text is left-aligned. An ampersand in
// the text counts as a prefix.
void DrawLabel(HDC dc, int x, int y, int width, const std::u16string& text, UINT flags = 0) {
    RECT r{x, y, x + width, y + 18};
    DrawTextW(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | flags);
}

// Seven rows, 22 pixels apart, start under the title at y 28; the last begins at 160 and ends at
// 178, within the panel's 190.
void PaintText(HDC dc) {
    struct Sample {
        const char16_t* text;
        UINT flags;
        const char16_t* label;
    } samples[] = {
        {u"Left aligned", DT_LEFT, u"DT_LEFT"},
        {u"Centred", DT_CENTER, u"DT_CENTER"},
        {u"Right aligned", DT_RIGHT, u"DT_RIGHT"},
        {u"A very long drawing name that does not fit.dxf", DT_END_ELLIPSIS, u"END_ELLIPSIS"},
        {u"C:\\Projects\\Tower\\Electrical\\Sockets and switches.dxf", DT_PATH_ELLIPSIS,
         u"PATH_ELLIPSIS"},
        {u"Doors windows furniture fasteners", DT_WORD_ELLIPSIS, u"WORD_ELLIPSIS"},
        {u"&File and E&dit menus", 0, u"prefixes"},
    };
    int y = 28;
    for (const auto& s : samples) {
        RECT box{110, y, 300, y + 18};
        FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
        // Keeps the text off the box's outline.
        InflateRect(&box, -3, 0);
        DrawTextW(dc, s.text, -1, &box, DT_SINGLELINE | DT_VCENTER | s.flags);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawLabel(dc, 8, y, 100, s.label);
        // The grey is for the label alone; the next sample and the paragraph below need the window
        // text colour again.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        y += 22;
    }
    RECT para{310, 28, kPanelWidth - 8, kPanelHeight - 8};
    FrameRect(dc, &para, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&para, -4, -3);
    DrawTextW(dc,
              u"Word wrapping breaks a paragraph at spaces so that each line fits the "
              u"rectangle it is given.",
              -1, &para, DT_WORDBREAK | DT_NOPREFIX);
}

// Two rows with fixed steps: edges 102 pixels apart, the last ending at 408, and controls 82
// apart, their last label ending at 412.
void PaintEdges(HDC dc) {
    struct Edge {
        UINT edge;
        const char16_t* name;
    } edges[] = {{EDGE_RAISED, u"RAISED"},
                 {EDGE_SUNKEN, u"SUNKEN"},
                 {EDGE_ETCHED, u"ETCHED"},
                 {EDGE_BUMP, u"BUMP"}};
    int x = 12;
    for (const auto& e : edges) {
        RECT r{x, 34, x + 90, 94};
        DrawEdge(dc, &r, e.edge, BF_RECT);
        DrawLabel(dc, x, 98, 90, e.name, DT_CENTER);
        x += 102;
    }
    struct Control {
        UINT type, state;
        const char16_t* name;
    } controls[] = {{DFC_CAPTION, DFCS_CAPTIONCLOSE, u"close"},
                    {DFC_BUTTON, DFCS_BUTTONCHECK, u"check"},
                    {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, u"checked"},
                    {DFC_BUTTON, DFCS_BUTTONRADIO, u"radio"},
                    {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, u"selected"}};
    x = 12;
    for (const auto& c : controls) {
        // The 16 pixel box sits in the middle of its 72 pixel label: 28 + 16 + 28.
        RECT r{x + 28, 128, x + 44, 144};
        DrawFrameControl(dc, &r, c.type, c.state);
        DrawLabel(dc, x, 150, 72, c.name, DT_CENTER);
        x += 82;
    }
}

// A 24 by 12 picture drawn by the gallery: a blue-to-green ramp with a magenta key square.
HBITMAP MakePicture(HDC reference) {
    // Made compatible with the reference, not with the new memory context, which starts out with a
    // monochrome bitmap and would give a picture without colour. The caller deletes the bitmap.
    HBITMAP bitmap = CreateCompatibleBitmap(reference, 24, 12);
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int x = 0; x < 24; ++x) {
        // The ramp stays within a byte: column 0 is (30, 60, 220) and column 23 is (30, 244, 82).
        HBRUSH brush = CreateSolidBrush(
            RGB(30, static_cast<BYTE>(60 + x * 8), static_cast<BYTE>(220 - x * 6)));
        RECT column{x, 0, x + 1, 12};
        FillRect(dc, &column, brush);
        DeleteObject(brush);
    }
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    RECT key{8, 3, 16, 9};
    FillRect(dc, &key, magenta);
    DeleteObject(magenta);
    // A bitmap can be selected into only one context at a time, so it is released here for
    // PaintBitmaps to select.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// Draws one picture in three ways: as it is, enlarged, and enlarged with magenta left out. The
// enlarged targets are 144 by 72, six times 24 by 12.
void PaintBitmaps(HDC dc) {
    HBITMAP picture = MakePicture(dc);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    BitBlt(dc, 20, 40, 24, 12, source, 0, 0, SRCCOPY);
    DrawLabel(dc, 8, 120, 80, u"BitBlt", DT_CENTER);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 100, 30, 144, 72, source, 0, 0, 24, 12, SRCCOPY);
    DrawLabel(dc, 100, 120, 144, u"StretchBlt x6", DT_CENTER);
    HBRUSH hatch = CreateSolidBrush(RGB(250, 230, 160));
    // Exactly the target of the transparent copy, so that this colour shows through the key
    // square, which lands at x 318 to 366 and y 48 to 84.
    RECT backdrop{270, 30, 414, 102};
    FillRect(dc, &backdrop, hatch);
    DeleteObject(hatch);
    TransparentBlt(dc, 270, 30, 144, 72, source, 0, 0, 24, 12, RGB(255, 0, 255));
    DrawLabel(dc, 250, 120, 184, u"TransparentBlt, magenta key", DT_CENTER);
    // The picture must be out of the context before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
}

// Both lists take the icons in the same order, so one index draws the same icon at either size.
// They are built anew for each paint and destroyed at the end.
void PaintImageLists(HDC dc) {
    LPCWSTR ids[] = {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING,
                     IDI_ERROR,       IDI_QUESTION,    IDI_WINLOGO};
    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 1);
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 0, 1);
    for (LPCWSTR id : ids) {
        ImageList_AddIcon(large, gdi::LoadSystemIcon(id, 32));
        ImageList_AddIcon(small, gdi::LoadSystemIcon(id, 16));
    }
    for (int i = 0; i < ImageList_GetImageCount(large); ++i) {
        ImageList_Draw(large, i, dc, 16 + i * 56, 34, ILD_NORMAL);
        ImageList_Draw(large, i, dc, 16 + i * 56, 78, ILD_SELECTED);
        // The 8 extra pixels centre the 16 pixel icon under the 32 pixel one.
        ImageList_Draw(small, i, dc, 24 + i * 56, 124, ILD_NORMAL);
    }
    DrawLabel(dc, 8, 150, 420, u"32-bit list: normal and selected; 4-bit list with mask");
    ImageList_Destroy(large);
    ImageList_Destroy(small);
}

// Two rows of four. Swatch 6, for example, is in column 2 of row 1, at x 12 + 208 = 220 and y 34 +
// 72 = 106. The loop's limit must match the table.
void PaintColours(HDC dc) {
    struct Swatch {
        int index;
        const char16_t* name;
    } swatches[] = {{COLOR_WINDOW, u"window"},          {COLOR_WINDOWTEXT, u"window text"},
                    {COLOR_BTNFACE, u"button face"},    {COLOR_BTNSHADOW, u"shadow"},
                    {COLOR_BTNHIGHLIGHT, u"highlight"}, {COLOR_HIGHLIGHT, u"selection"},
                    {COLOR_GRAYTEXT, u"grey text"},     {COLOR_INFOBK, u"tooltip"}};
    for (int i = 0; i < 8; ++i) {
        int x = 12 + (i % 4) * 104, y = 34 + (i / 4) * 72;
        RECT r{x, y, x + 92, y + 40};
        FillRect(dc, &r, GetSysColorBrush(swatches[i].index));
        // Without an outline the window colour could not be told from the panel's own background.
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        DrawLabel(dc, x, y + 42, 92, swatches[i].name, DT_CENTER);
    }
}

LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // The panel class is given no background brush, so the panel clears itself here.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    // The font and the transparent mode set here hold for the title and for whichever paint
    // function follows.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    auto panel = static_cast<Panel>(GetDlgCtrlID(hwnd));
    RECT title{8, 4, client.right - 8, 24};
    DrawTextW(dc, LoadText(panel).c_str(), -1, &title, DT_SINGLELINE | DT_VCENTER);
    switch (panel) {
        case kText:
            PaintText(dc);
            break;
        case kEdges:
            PaintEdges(dc);
            break;
        case kBitmaps:
            PaintBitmaps(dc);
            break;
        case kImageLists:
            PaintImageLists(dc);
            break;
        case kColours:
            PaintColours(dc);
            break;
    }
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

// Returns 1 when the window cannot be created or the picture cannot be written.
int main(int argc, char** argv) {
    std::string output = argc > 1 ? argv[1] : "window-gallery.png";
    WNDCLASSEXW panel_class;
    panel_class.lpfnWndProc = PanelProc;
    panel_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel_class.lpszClassName = u"GalleryPanel";
    RegisterClassExW(&panel_class);
    WNDCLASSEXW frame_class;
    frame_class.lpfnWndProc = DefWindowProcW;
    frame_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame_class.lpszClassName = u"GalleryFrame";
    RegisterClassExW(&frame_class);

    // The client area for two columns and three rows with a gap on all sides: 896 by 618.
    RECT frame{0, 0, 2 * kPanelWidth + 3 * kGap, 3 * kPanelHeight + 4 * kGap};
    // Grows the rectangle by the borders and caption. Its left and top become negative, which is
    // why the size below is taken as a difference.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // WS_CLIPCHILDREN keeps the frame's background from being painted over the panels.
    HWND window = CreateWindowExW(
        0, u"GalleryFrame", LoadText(1).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "paint_gallery: the window could not be created\n");
        return 1;
    }
    const Panel panels[] = {kText, kEdges, kBitmaps, kImageLists, kColours};
    for (int i = 0; i < 5; ++i) {
        // Fills the grid row by row: panel 3 goes to (454, 214), and the fifth stands alone on the
        // left of the last row at (12, 416).
        int x = kGap + (i % 2) * (kPanelWidth + kGap), y = kGap + (i / 2) * (kPanelHeight + kGap);
        // For a child window the menu argument carries the control id, which PanelProc reads back.
        CreateWindowExW(0, u"GalleryPanel", nullptr, WS_CHILD | WS_VISIBLE, x, y, kPanelWidth,
                        kPanelHeight, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(panels[i])), nullptr, nullptr);
    }
    ShowWindow(window, SW_SHOW);
    // The snapshot needs the live window, so it comes before DestroyWindow.
    if (!win::SnapshotWindow(window, output)) {
        std::fprintf(stderr, "paint_gallery: could not write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    DestroyWindow(window);
    return 0;
}
