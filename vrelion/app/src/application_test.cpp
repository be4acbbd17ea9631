// The application's windows in a headless host of the test's own: the frame's layout with
// docked bars and a real palette set, the drawing view's painting, zoom and pan, and the
// repaint when the current drawing changes.
#include "application.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_ids.h"
#include "com/server.h"
#include "command_line_bar.h"
#include "controls/list_view.h"
#include "drawing/renderer.h"
#include "drawing_view.h"
#include "framework/app.h"
#include "framework/control_bar.h"
#include "fs/paths.h"
#include "main_frame.h"
#include "ole/drag_drop.h"
#include "registry/hives.h"
#include "script.h"
#include "script_runner.h"
#include "testing/temp_folder.h"
#include "vrelion/block_drag.h"
#include "vrelion/ed_functions.h"
#include "vrelion/ui/palette_set.h"
#include "win/bitmap.h"
#include "win/draw.h"
#include "win/input.h"
#include "win/paint.h"
#include "win/testing.h"
#include "win/window_pos.h"

namespace vrelion::app {
namespace {

namespace stdfs = std::filesystem;

// A bar of a fixed thickness, docked on the side its style names.
class CFixedBar : public CControlBar {
public:
    explicit CFixedBar(int thickness) : m_thickness(thickness) {}
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override {
        // The thickness goes on the axis across the docked edge and the stretch length on the
        // other, so a left or right bar takes exactly m_thickness off the view's width. bStretch
        // makes no difference here.
        return bHorz ? CSize(kControlBarStretchLength, m_thickness)
                     : CSize(m_thickness, kControlBarStretchLength);
    }

private:
    int m_thickness;
};

// Bounds of a set of pixels, with all four edges inclusive. The start values lose to the first
// pixel in min and max; with count 0 they stay inverted, so test count before using the edges. The
// centre is the mean of the pixels, not the middle of the box.
struct Box {
    int count = 0;
    long sum_x = 0, sum_y = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double CentreX() const { return count ? static_cast<double>(sum_x) / count : 0; }
    double CentreY() const { return count ? static_cast<double>(sum_y) / count : 0; }
};

class AppApplication : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        // The machine hive is a copy in the temporary folder and the user hive a new file beside
        // it, so registry writes do not reach the program's own database. Both must be configured
        // before Start, since the host may read them while it starts.
        stdfs::copy_file(stdfs::path(VRELION_PROGRAM_DIR) / "vrelion-machine.db",
                         m_folder.File("machine.db"));
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
        m_app = std::make_unique<Application>(Application::Mode::kHeadless);
        m_app->SetEchoOutput(false);
        ASSERT_TRUE(m_app->Start(Windows(VRELION_PROGRAM_DIR)));
        // Lets the start-up messages and the first layout finish, so that tests measure settled
        // windows.
        m_app->PumpUntilIdle();
    }
    void TearDown() override {
        // The application goes first: its destructor destroys windows and needs the window system
        // that the next line resets.
        m_app.reset();
        win::ResetWindowSystemForTesting();
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }

    static std::u16string Windows(const stdfs::path& path) {
        return fs::HostPathToWindows(stdfs::absolute(path).string()).value_or(u"");
    }
    void Open(const char* sample) {
        const std::u16string path =
            Windows(stdfs::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / sample);
        // A failed ASSERT in a helper returns from the helper alone; the test that called Open
        // goes on.
        ASSERT_NE(vrDocManagerPtr()->openDocument(path.c_str()), nullptr);
        m_app->PumpUntilIdle();
    }
    HWND View() { return m_app->Frame()->DrawingView()->GetSafeHwnd(); }
    int ViewWidth() {
        RECT rect{};
        GetClientRect(View(), &rect);
        return rect.right - rect.left;
    }
    // The view's pixels that are not the background.
    Box DrawnPixels() {
        // Paints a pending invalid area now, so that the copy below shows the current state rather
        // than the last paint.
        UpdateWindow(View());
        RECT client{};
        GetClientRect(View(), &client);
        const uint32_t rgb = drawing::BackgroundColor(drawing::Background::Dark);
        // One copy of the view's pixels into a DIB section, read directly.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the section top-down: row 0 is the top row, so y below is a
        // client coordinate. A positive one would turn the box upside down.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = GetDC(View());
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC copy = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(View(), dc);
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        Box box;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                // Pixels of 32 bits need no row padding, so the stride is client.right. The mask
                // drops the top byte, which carries no colour in this format.
                if ((pixels[y * client.right + x] & 0xFFFFFF) != rgb) {
                    ++box.count;
                    box.sum_x += x;
                    box.sum_y += y;
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            }
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back in first.
        SelectObject(copy, old);
        DeleteDC(copy);
        DeleteObject(bitmap);
        return box;
    }

    contora::testing::TempFolder m_folder{"vrelion-app"};
    // Declared before m_app, hence destroyed after it: Start and Shutdown reach this object
    // through AfxGetApp().
    CWinApp m_framework_app{u"Vrelion tests"};
    std::unique_ptr<Application> m_app;
};

TEST_F(AppApplication, BarsDockedLeftAndRightTakeTheirWidthOffTheDrawingView) {
    const int full = ViewWidth();
    // Leaves room for both bars, 200 + 150 = 350, with a good part of the view to spare.
    ASSERT_GT(full, 600);
    CFixedBar left(200), right(150);
    ASSERT_TRUE(left.Create(m_app->Frame(), CBRS_ALIGN_LEFT, AFX_IDW_CONTROLBAR_FIRST + 40));
    ASSERT_TRUE(right.Create(m_app->Frame(), CBRS_ALIGN_RIGHT, AFX_IDW_CONTROLBAR_FIRST + 41));

    // Through the host's call, which goes to the frame's ControlBarHost.
    vredShowControlBar(left.GetSafeHwnd(), TRUE, FALSE);
    EXPECT_EQ(ViewWidth(), full - 200);
    vredShowControlBar(right.GetSafeHwnd(), TRUE, FALSE);
    EXPECT_EQ(ViewWidth(), full - 350);
    RECT bar{}, view{};
    GetWindowRect(left.GetSafeHwnd(), &bar);
    GetWindowRect(View(), &view);
    EXPECT_LE(bar.right, view.left);

    // A delayed hide waits for the next layout, which the idle pass runs.
    vredShowControlBar(left.GetSafeHwnd(), FALSE, TRUE);
    EXPECT_EQ(ViewWidth(), full - 350);
    m_app->PumpUntilIdle();
    // With the left bar gone the right one's 150 is all that is missing.
    EXPECT_EQ(ViewWidth(), full - 150);
    // The bars are locals and their windows children of the frame, so they are destroyed here,
    // while both still exist.
    left.DestroyWindow();
    right.DestroyWindow();
}

TEST_F(AppApplication, APaletteSetDockedInTheMainFrameTakesItsWidthOffTheDrawingView) {
    const int full = ViewWidth();
    CNwUiPaletteSet set;
    ASSERT_TRUE(set.Create(u"Contora", 0x400000, CRect(200, 100, 500, 500), m_app->Frame(),
                           NWUI_PSS_CLOSE_BUTTON | NWUI_PSS_MENU_BUTTON));
    set.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    set.SetDockedWidth(280);
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_LEFT));
    vredShowControlBar(set.GetSafeHwnd(), TRUE, FALSE);
    m_app->PumpUntilIdle();

    CRect bar;
    set.GetWindowRect(bar);
    // The floating rectangle above is 500 - 200 = 300 wide, so 280 shows that the docked width was
    // used.
    EXPECT_EQ(bar.Width(), 280);
    EXPECT_EQ(ViewWidth(), full - bar.Width());
    CRect view;
    GetWindowRect(View(), &view);
    // The edges meet exactly: neither a gap nor an overlap between the set and the view.
    EXPECT_EQ(view.left, bar.right);

    // Docked on the right the view keeps the left side; hidden, the view has it all again.
    ASSERT_TRUE(set.DockControlBar(CBRS_ALIGN_RIGHT));
    m_app->PumpUntilIdle();
    set.GetWindowRect(bar);
    GetWindowRect(View(), &view);
    EXPECT_EQ(ViewWidth(), full - 280);
    EXPECT_EQ(view.right, bar.left);
    vredShowControlBar(set.GetSafeHwnd(), FALSE, FALSE);
    m_app->PumpUntilIdle();
    EXPECT_EQ(ViewWidth(), full);
    set.DestroyWindow();
}

TEST_F(AppApplication, ViewCommandLineHidesAndShowsTheBarAndTheViewTakesItsPlace) {
    RECT view{};
    GetClientRect(View(), &view);
    RECT bar{};
    GetWindowRect(m_app->Frame()->CommandLineBar()->GetSafeHwnd(), &bar);
    const int bar_height = bar.bottom - bar.top;
    // The bar must have a real height, or the comparison below would pass without the view moving.
    ASSERT_GT(bar_height, 40);

    // The command's id is the bar's own id, and sending it twice goes through both halves of the
    // toggle.
    m_app->Frame()->SendMessage(WM_COMMAND, kCmdViewCommandLine, 0);
    EXPECT_FALSE(m_app->Frame()->CommandLineBar()->IsWindowVisible());
    RECT taller{};
    GetClientRect(View(), &taller);
    // The top of a client rectangle is 0, so bottom is the view's height and grows by the whole
    // bar.
    EXPECT_EQ(taller.bottom, view.bottom + bar_height);

    m_app->Frame()->SendMessage(WM_COMMAND, kCmdViewCommandLine, 0);
    EXPECT_TRUE(m_app->Frame()->CommandLineBar()->IsWindowVisible());
    GetClientRect(View(), &taller);
    EXPECT_EQ(taller.bottom, view.bottom);
}

TEST_F(AppApplication, TheViewDrawsTheCurrentDrawingAndFollowsItsChanges) {
    const Box empty = DrawnPixels();  // "No drawing" only
    Open("Architecture.dxf");
    const Box drawn = DrawnPixels();
    EXPECT_GT(drawn.count, empty.count * 3);

    // A change to the database repaints the view: without entities only the background.
    VrDbDatabase* database = vrDocManagerPtr()->curDocument()->database();
    // Empties the model space along with the other blocks but keeps the document open, so the view
    // has a drawing with nothing in it.
    database->modify(u"erase all", [](drawing::Drawing& d) {
        for (drawing::Block& block : d.blocks) {
            block.entities.clear();
        }
    });
    m_app->PumpUntilIdle();
    // Exactly none: the "No drawing" text belongs to the state without a document, not to an empty
    // drawing.
    EXPECT_EQ(DrawnPixels().count, 0);

    // Closing the last drawing shows "No drawing" again.
    m_app->Line().Submit(u"CLOSE");
    m_app->PumpUntilIdle();
    EXPECT_EQ(DrawnPixels().count, empty.count);
    EXPECT_EQ(m_app->Frame()->CommandLineBar()->InputLine(), u"Command: ");
}

TEST_F(AppApplication, WheelZoomsAboutThePointerAndMiddleDragPans) {
    Open("Furniture.dxf");
    const Box before = DrawnPixels();
    ASSERT_GT(before.count, 100);

    // The mean of the drawn pixels lies off the middle of the view in general, so a zoom about the
    // view's centre would fail the checks on the edges below.
    const POINT pointer{static_cast<int>(before.CentreX()), static_cast<int>(before.CentreY())};
    win::input::Wheel(View(), pointer, -WHEEL_DELTA);  // one notch out: 1/1.25
    m_app->PumpUntilIdle();
    EXPECT_DOUBLE_EQ(m_app->Frame()->DrawingView()->ZoomFactor(), 0.8);
    const Box zoomed = DrawnPixels();
    // Widths are compared as a ratio because the extents fill a different number of pixels at each
    // window size; the tolerance covers rounding and line thickness.
    const double width_ratio =
        static_cast<double>(zoomed.right - zoomed.left) / (before.right - before.left);
    EXPECT_NEAR(width_ratio, 0.8, 0.03);
    // About the pointer: the extremes move towards it by the same factor.
    EXPECT_NEAR(zoomed.left, pointer.x + (before.left - pointer.x) * 0.8, 2);
    EXPECT_NEAR(zoomed.bottom, pointer.y + (before.bottom - pointer.y) * 0.8, 2);

    win::input::Drag(View(), POINT{300, 200}, POINT{360, 240}, 4, win::MouseButton::kMiddle);
    m_app->PumpUntilIdle();
    const Box panned = DrawnPixels();
    // The drag goes from (300, 200) to (360, 240), so the picture moves by 60 and 40 pixels,
    // measured from the zoomed state.
    EXPECT_NEAR(panned.left - zoomed.left, 60, 2);
    EXPECT_NEAR(panned.top - zoomed.top, 40, 2);
    // A view that kept the mouse capture after the button went up would go on receiving other
    // windows' mouse input.
    EXPECT_EQ(GetCapture(), nullptr);

    // Another current drawing starts at its extents again.
    Open("Plumbing.dxf");
    // A newly current document reaches ResetView through DocumentChanged, which drops the 0.8 and
    // the pan.
    EXPECT_DOUBLE_EQ(m_app->Frame()->DrawingView()->ZoomFactor(), 1.0);
}

TEST_F(AppApplication, DroppedPointsMapToWhatTheViewDraws) {
    m_app->Line().Submit(u"NEW");
    m_app->PumpUntilIdle();
    double world[3];
    vrDocManagerPtr()->curDocument()->database()->modify(u"line", [](drawing::Drawing& d) {
        drawing::Entity line;
        line.kind = drawing::EntityKind::Line;
        // A single diagonal touches two opposite corners of its bounding box, which is what lets
        // the box's corners stand for the line's ends.
        line.data = drawing::Line{{0, 0, 0}, {100, 50, 0}};
        d.EnsureModelSpace().entities.push_back(line);
    });
    m_app->PumpUntilIdle();
    CDrawingView* view = m_app->Frame()->DrawingView();
    // The drawn line's ends are the corners of its pixels' box: bottom left (0, 0), top right
    // (100, 50), within two pixels.
    auto expect_ends = [&](const char* when) {
        const Box drawn = DrawnPixels();
        ASSERT_GT(drawn.count, 50) << when;
        // World units per pixel at the present zoom: a line drawn 500 pixels wide gives 0.2, so
        // the tolerance is 0.4 units. It is worked out afresh on each call because zooming changes
        // it.
        const double pixel = 100.0 / (drawn.right - drawn.left);
        // Client y grows downwards and world y upwards, so the box's bottom edge belongs to the
        // line's lower end.
        ASSERT_TRUE(view->ClientToWorld(POINT{drawn.left, drawn.bottom}, world)) << when;
        EXPECT_NEAR(world[0], 0, 2 * pixel) << when;
        EXPECT_NEAR(world[1], 0, 2 * pixel) << when;
        ASSERT_TRUE(view->ClientToWorld(POINT{drawn.right, drawn.top}, world)) << when;
        EXPECT_NEAR(world[0], 100, 2 * pixel) << when;
        EXPECT_NEAR(world[1], 50, 2 * pixel) << when;
    };
    expect_ends("at the extents");
    // Zoom and pan are changed together, so that a mapping which handled only one of them would
    // miss the line's ends.
    win::input::Wheel(View(), POINT{400, 300}, -2 * WHEEL_DELTA);
    win::input::Drag(View(), POINT{300, 200}, POINT{250, 260}, 4, win::MouseButton::kMiddle);
    m_app->PumpUntilIdle();
    expect_ends("zoomed out and panned");
    // One pixel left of the client area is outside the view, and the mapping answers false rather
    // than extrapolate.
    EXPECT_FALSE(view->ClientToWorld(POINT{-1, 10}, world));
}

// Drops when the left button goes up.
class ButtonDropSource final : public com::Object<ButtonDropSource, IDropSource> {
public:
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
        // Escape is looked at before the button, so a cancel wins even when the button has gone up
        // at the same time.
        if (escape) {
            return DRAGDROP_S_CANCEL;
        }
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    // The destructor is private because the object is reference counted: it must be made with new
    // and ended by releasing it, never placed on the stack.
    ~ButtonDropSource() override = default;
};

TEST_F(AppApplication, ABlockDroppedOnTheViewOfANewDrawingLandsAtTheMappedPoint) {
    m_app->Line().Submit(u"NEW");
    m_app->PumpUntilIdle();
    CDrawingView* view = m_app->Frame()->DrawingView();
    RECT client{};
    GetClientRect(View(), &client);

    // Nothing is drawn, so the view shows the default sheet of a unitless drawing, 12 × 9
    // from the origin, centred and fitted inside the 16-pixel margin, y up.
    double centre[3], low[3], high[3];
    ASSERT_TRUE(view->ClientToWorld(POINT{client.right / 2, client.bottom / 2}, centre));
    // Units per pixel on the side that limits the fit. A client area of 1032 × 632 leaves 1000 ×
    // 600: 12 / 1000 = 0.012 and 9 / 600 = 0.015, so the height limits and the scale is 0.015.
    const double pixel = std::max(12.0 / (client.right - 32), 9.0 / (client.bottom - 32));
    EXPECT_NEAR(centre[0], 6, pixel);
    EXPECT_NEAR(centre[1], 4.5, pixel);
    // Columns 16 to right - 17 and rows 16 to bottom - 17 lie inside the margin, so these are its
    // lower left and upper right pixels.
    ASSERT_TRUE(view->ClientToWorld(POINT{16, client.bottom - 17}, low));
    ASSERT_TRUE(view->ClientToWorld(POINT{client.right - 17, 16}, high));
    // An upper bound is enough: on the side that does not limit the fit the corner lies outside
    // the sheet. At 0.015 a width of 1000 pixels shows 15 units, so x starts near 6 - 7.5 = -1.5.
    EXPECT_LE(low[0], pixel);
    EXPECT_LE(low[1], pixel);
    EXPECT_GE(high[0], 12 - pixel);
    EXPECT_GE(high[1], 9 - pixel);
    // The limiting side runs exactly across the margin.
    EXPECT_TRUE(std::abs(high[0] - low[0] - 12) < 2 * pixel ||
                std::abs(high[1] - low[1] - 9) < 2 * pixel);

    // A sample's block dragged from the command line onto the view goes in at that point.
    const POINT target{client.right / 4, client.bottom / 3};
    double expected[3];
    ASSERT_TRUE(view->ClientToWorld(target, expected));
    POINT drop = target;
    // Queued mouse input takes screen coordinates, while target stays in the view's client
    // coordinates.
    ClientToScreen(View(), &drop);
    RECT bar{};
    GetWindowRect(m_app->Frame()->CommandLineBar()->GetSafeHwnd(), &bar);
    const POINT start{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    com::ComPtr<IDataObject> data = MakeBlockDragData(
        Windows(stdfs::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / "Architecture.dxf")
            .c_str(),
        u"Door 800");
    ASSERT_TRUE(data);
    win::QueueMouseMove(start);
    // The button must be down before the drag starts: QueryContinueDrag drops as soon as it sees
    // MK_LBUTTON missing. The pump delivers the press to the command line first.
    win::QueueMouseButton(win::MouseButton::kLeft, true, start);
    win::input::PumpUntilIdle();
    // DoDragDrop does not return until the drag ends, so the moves and the release are queued
    // beforehand for its loop to read.
    win::QueueMouseMove(POINT{drop.x + 3, drop.y + 3});
    win::QueueMouseMove(drop);
    win::QueueMouseButton(win::MouseButton::kLeft, false, drop);
    DWORD effect = 0;
    com::ComPtr<ButtonDropSource> source(new ButtonDropSource());
    ASSERT_EQ(DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    // The effect comes from the drop target, so this shows that the view accepted the copy and not
    // merely that the button went up.
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    m_app->PumpUntilIdle();

    std::vector<drawing::Insert> inserts;
    for (const drawing::Entity& e : vrDocManagerPtr()
                                        ->curDocument()
                                        ->database()
                                        ->drawing()
                                        .FindBlock(drawing::kModelSpace)
                                        ->entities) {
        if (e.kind == drawing::EntityKind::Insert) {
            inserts.push_back(e.As<drawing::Insert>());
        }
    }
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, u"Door 800");
    // Nothing changed the view between the mapping and the drop, and both use the same pixel, so
    // the points agree to rounding error.
    EXPECT_NEAR(inserts[0].insert.x, expected[0], 1e-9);
    EXPECT_NEAR(inserts[0].insert.y, expected[1], 1e-9);
    EXPECT_LT(expected[0], centre[0]);
    EXPECT_GT(expected[1], centre[1]);
    // The view now fits the door it draws.
    EXPECT_GT(DrawnPixels().count, 50);
}

// A window holding a list whose LVN_BEGINDRAG runs DoDragDrop of a sample's block, as the
// palette's list does.
std::u16string g_drag_source_path;
LRESULT DragSourceProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The list sends this notification from its mouse handling, so the whole drag runs inside the
    // message and the list gets its answer after the drop.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == LVN_BEGINDRAG) {
        com::ComPtr<IDataObject> data =
            MakeBlockDragData(g_drag_source_path.c_str(), u"Window 1200");
        com::ComPtr<ButtonDropSource> source(new ButtonDropSource());
        DWORD effect = 0;
        DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST_F(AppApplication, AScriptDragsAListItemOntoAnotherWindowsPoint) {
    m_app->Line().Submit(u"NEW");
    m_app->PumpUntilIdle();
    g_drag_source_path =
        Windows(stdfs::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / "Architecture.dxf");
    ASSERT_TRUE(controls::RegisterListViewControls());
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DragSourceProc;
    wc.lpszClassName = u"AppDragSource";
    ASSERT_TRUE(RegisterClassExW(&wc));
    // Away from the view's point the drop goes to, and above the frame.
    HWND source = CreateWindowExW(0, u"AppDragSource", u"Drag source", WS_POPUP | WS_VISIBLE, 700,
                                  450, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300,
                                200, source, nullptr, nullptr, nullptr);
    LVCOLUMNW column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<LPWSTR>(u"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (const char16_t* name : {u"Door 800", u"Window 1200"}) {
        LVITEMW item;
        item.mask = LVIF_TEXT;
        // An index past the end is taken as the end, so the items keep the order of the loop: Door
        // 800 at 0, Window 1200 at 1.
        item.iItem = 10;
        item.pszText = const_cast<LPWSTR>(name);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }

    double expected[3];
    // Mapped before the script runs, because the inserted block changes the extents and with them
    // the view. The point is the one the script names.
    ASSERT_TRUE(m_app->Frame()->DrawingView()->ClientToWorld(POINT{100, 120}, expected));
    // The source is the list inside the window with that title, the target the drawing view by its
    // id, 59648. The item is the second one, so dragging whatever comes first would not do.
    const ParsedScript script = ParseScript(
        "drag-item \"Drag source\"/class:SysListView32 main/#59648 100 120 Window 1200\n", "t.vrs");
    ASSERT_EQ(script.error, "");
    {
        ScriptRunner runner(*m_app, "t.vrs", "");
        EXPECT_EQ(runner.Run(script.steps), 0);
    }
    const drawing::Block* model =
        vrDocManagerPtr()->curDocument()->database()->drawing().FindBlock(drawing::kModelSpace);
    ASSERT_NE(model, nullptr);
    // NEW gave an empty model space, so a count of one shows that the drop was handled exactly
    // once.
    ASSERT_EQ(model->entities.size(), 1u);
    const drawing::Insert& insert = model->entities[0].As<drawing::Insert>();
    EXPECT_EQ(insert.block, u"Window 1200");
    EXPECT_NEAR(insert.insert.x, expected[0], 1e-9);
    EXPECT_NEAR(insert.insert.y, expected[1], 1e-9);
    DestroyWindow(source);
}

TEST_F(AppApplication, TheTitleAndTheCommandLineFollowTheHost) {
    // The host answers with the window that Start gave it through SetMainFrame.
    EXPECT_EQ(m_app->Frame()->GetSafeHwnd(), vdsw_vrelMainWnd());
    m_app->Line().Submit(u"NEW");
    m_app->PumpUntilIdle();
    WCHAR title[128];
    GetWindowTextW(m_app->Frame()->GetSafeHwnd(), title, 128);
    EXPECT_EQ(std::u16string(title), u"Vrelion - Drawing1.dxf");
    // The history shows the submitted line behind its prompt, as if it had been typed.
    EXPECT_EQ(m_app->Frame()->CommandLineBar()->VisibleHistory(), u"Command: NEW\n");

    // Keys reach the command line from the view, as the user types anywhere in the frame.
    m_app->Frame()->DrawingView()->SetFocus();
    win::input::TypeText(u"QUIT");
    win::input::KeyPress(VK_RETURN);
    m_app->PumpUntilIdle();
    // The flag is checked because PumpUntilIdle stops at WM_QUIT without taking it off the queue
    // or reporting it.
    EXPECT_TRUE(m_app->QuitRequested());
}

}  // namespace
}  // namespace vrelion::app
