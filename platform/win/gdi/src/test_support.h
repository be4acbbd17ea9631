// Shared by the gdi tests: a window surface with a DC on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "win/gdi.h"

namespace gdi::testing {

// A surface of the given size, painted white, with a DC over all of it.
class SurfaceFixture : public ::testing::Test {
protected:
    void MakeSurface(int width, int height) {
        m_surface = CreateWindowSurface(width, height);
        ASSERT_NE(m_surface, nullptr);
        m_dc = CreateSurfaceDC(m_surface, POINT{0, 0}, RECT{0, 0, width, height});
        ASSERT_NE(m_dc, nullptr);
        RECT all{0, 0, width, height};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void SetUp() override { MakeSurface(200, 100); }
    void TearDown() override {
        if (m_dc) {
            DeleteSurfaceDC(m_dc);
        }
        if (m_surface) {
            cairo_surface_destroy(m_surface);
        }
    }
    // The pixel of the surface itself, bypassing every DC.
    COLORREF SurfacePixel(int x, int y) const {
        cairo_surface_flush(m_surface);
        auto* row =
            cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    // Counts the surface pixels inside `area` that differ from `background`.
    int CountNot(COLORREF background, RECT area) const {
        int n = 0;
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                n += SurfacePixel(x, y) != background;
            }
        }
        return n;
    }
    void SavePng(const std::string& name) const {
        const char* root = std::getenv("CONTORA_TEST_TMP");
        std::filesystem::path base = root && *root ? root : "/tmp";
        std::filesystem::create_directories(base / "gdi-pictures");
        WriteSurfacePng(m_surface,
                        RECT{0, 0, cairo_image_surface_get_width(m_surface),
                             cairo_image_surface_get_height(m_surface)},
                        (base / "gdi-pictures" / name).string());
    }

    cairo_surface_t* m_surface = nullptr;
    HDC m_dc = nullptr;
};

inline HBRUSH Brush(COLORREF c) {
    return CreateSolidBrush(c);
}

}  // namespace gdi::testing
