// System colours, metrics, the screen and the work area.
#include <gtest/gtest.h>

#include "test_support.h"

namespace gdi {
namespace {

// Checks the system colours and their brushes, the metrics, and the screen with its work area
// through the public calls. The state under test is global to the process, so tests that change it
// put back the default colours or the 1280 by 800 screen before they end. The metrics test relies
// on this, and on VRELION_SCREEN not choosing another size. Handlers count their calls in a local
// variable and are removed before it goes out of scope.
TEST(SysColorTest, EveryIndexHasAColourAndABrushThatFollowsIt) {
    for (int i = 0; i < kSysColorCount; ++i) {
        HBRUSH brush = GetSysColorBrush(i);
        ASSERT_NE(brush, nullptr) << i;
        LOGBRUSH lb;
        ASSERT_EQ(GetObjectW(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
        EXPECT_EQ(lb.lbColor, GetSysColor(i)) << i;
        EXPECT_TRUE(DeleteObject(brush));  // stock: survives
    }
    EXPECT_EQ(GetSysColorBrush(31), nullptr);
    // A light scheme: light grey faces and dark text, a bright window, blue highlight.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(GetRValue(face), GetGValue(face));
    EXPECT_GT(GetRValue(face), 200);
    EXPECT_GT(GetBValue(GetSysColor(COLOR_HIGHLIGHT)),
              GetRValue(GetSysColor(COLOR_HIGHLIGHT)) + 100);
    EXPECT_LT(GetRValue(GetSysColor(COLOR_BTNSHADOW)), GetRValue(face));
    EXPECT_LT(GetRValue(GetSysColor(COLOR_3DDKSHADOW)), GetRValue(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 0));
}

TEST(SysColorTest, SetSysColorsChangesColoursAndAnnounces) {
    int announced = 0;
    SetSysColorChangeHandler([&] { ++announced; });
    INT index = COLOR_BTNFACE;
    COLORREF dark = RGB(60, 60, 60);
    // Passes one index with one colour; the handler runs once per call, not once per colour.
    ASSERT_TRUE(SetSysColors(1, &index, &dark));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), dark);
    // The system colour brush paints the new colour.
    cairo_surface_t* surface = CreateWindowSurface(4, 4);
    HDC dc = CreateSurfaceDC(surface, POINT{}, RECT{0, 0, 4, 4});
    RECT all{0, 0, 4, 4};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 1, 1), dark);
    // Win32 lets FillRect take a colour index plus 1 in place of a brush handle. The 1 keeps index
    // 0 from looking like a null handle.
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_HIGHLIGHT));
    DeleteSurfaceDC(dc);
    cairo_surface_destroy(surface);
    // The empty list restores the default scheme for the tests that follow.
    SetSysColorsForTesting({});
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), dark);
    EXPECT_EQ(announced, 1);  // the testing reset is silent
    // The handler refers to the local counter, so it must not outlive this test.
    SetSysColorChangeHandler(nullptr);
}

TEST(SysMetricsTest, MetricsAgreeWithEachOtherAndWithTheScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // 800 less the 40 of the task bar leaves 760.
    EXPECT_EQ(work, (RECT{0, 0, 1280, 760}));
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 10);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_GT(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYSMCAPTION));
    EXPECT_GT(GetSystemMetrics(SM_CXMINTRACK), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYMINTRACK), GetSystemMetrics(SM_CYCAPTION));
    EXPECT_GT(GetSystemMetrics(SM_CXDOUBLECLK), 0);
    EXPECT_GT(GetSystemMetrics(SM_CXDRAG), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYMENU), 0);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
    // An index without a metric falls through to the default case and gives 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST(ScreenTest, ConfigureScreenReplacesSizeAndWorkAreaAndAnnounces) {
    int announced = 0;
    SetScreenChangeHandler([&] { ++announced; });
    // The work area starts at 30, which shows that its top is stored as given and not assumed to
    // be 0.
    ConfigureScreen(1024, 768, RECT{0, 30, 1024, 768});
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work, (RECT{0, 30, 1024, 768}));
    // Created after the change, so the DC has to report the new width and not the default one.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    DeleteDC(dc);
    // A work area outside the screen is cut to it.
    ConfigureScreen(800, 600, RECT{0, 0, 2000, 560});
    EXPECT_EQ(GetWorkArea(), (RECT{0, 0, 800, 560}));
    // Removed before the last call, so restoring the screen doesn't run a handler tied to the
    // local counter.
    SetScreenChangeHandler(nullptr);
    // The same values as the built-in defaults, with a work area of 760, which the metrics test
    // expects in whatever order the tests run.
    ConfigureScreen(1280, 800, RECT{0, 0, 1280, 760});
}

}  // namespace
}  // namespace gdi
