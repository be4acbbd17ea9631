// The preview and thumbnail tests' fixture: a fresh headless window system with a top-level
// window holding a child of the preview's size, whose pixels are read back from the window
// surface; snapshots go to out/contora/drawings. The child's class paints the button face, so
// any pixel the preview leaves alone shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "com/error_info.h"
#include "drawing/dxf_reader.h"
#include "testing/text.h"
#include "testing/windows_paths.h"
#include "win/display.h"
#include "win/gdi.h"
#include "win/input.h"
#include "win/snapshot.h"
#include "win/testing.h"
#include "win/user.h"

namespace drawings::testing {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);

inline std::string SampleFile(const char* name) {
    return std::string(VRELION_PROGRAM_DIR) + "/Sample/Contora/" + name;
}
inline std::string EzdxfFile(const char* name) {
    return std::string(DRAWING_EZDXF_DIR) + "/" + name;
}

inline drawing::Drawing ReadOrFail(const std::string& path) {
    drawing::ReadResult read = drawing::ReadDxfFile(path);
    EXPECT_TRUE(read.Ok()) << path << ": "
                           << (read.error ? contora::testing::U8(read.error->message) : "");
    return std::move(read.drawing);
}

// The description and help context of the error object the last failing call left.
struct ErrorObject {
    std::u16string description;
    DWORD help_context = 0;
    bool present = false;
};
inline ErrorObject TakeErrorObject() {
    ErrorObject out;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return out;
    out.present = true;
    BSTR text = nullptr;
    if (SUCCEEDED(info->GetDescription(&text)) && text) {
        out.description = text;
        SysFreeString(text);
    }
    info->GetHelpContext(&out.help_context);
    info->Release();
    return out;
}

class PreviewWindowTest : public ::testing::Test {
protected:
    static constexpr int kInset = 10;  // the child's place in the top-level window

    void SetUp() override {
        win::ResetWindowSystemForTesting();
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = u"DrawingsPreviewTest";
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }
    void TearDown() override { win::ResetWindowSystemForTesting(); }

    // A preview window of width x height pixels, painted and idle.
    HWND MakePreview(int width, int height) {
        if (m_top)
            DestroyWindow(m_top);
        m_top = CreateWindowExW(0, u"DrawingsPreviewTest", nullptr, WS_POPUP | WS_VISIBLE, 0, 0,
                                width + 2 * kInset, height + 2 * kInset, nullptr, nullptr, nullptr,
                                nullptr);
        m_preview =
            CreateWindowExW(0, u"DrawingsPreviewTest", nullptr, WS_CHILD | WS_VISIBLE, kInset,
                            kInset, width, height, m_top, nullptr, nullptr, nullptr);
        m_width = width;
        m_height = height;
        win::input::PumpUntilIdle();
        return m_preview;
    }

    // The pixels of the preview's client area, read from its top-level window's surface.
    class Pixels {
    public:
        explicit Pixels(HWND top) : m_surface(win::GetWindowSurface(top)) {
            cairo_surface_flush(m_surface);
            m_data = cairo_image_surface_get_data(m_surface);
            m_stride = cairo_image_surface_get_stride(m_surface);
        }
        COLORREF At(int x, int y) const {
            const uint32_t argb = *reinterpret_cast<const uint32_t*>(
                m_data + (y + kInset) * m_stride + (x + kInset) * 4);
            return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
        }

    private:
        cairo_surface_t* m_surface;
        const unsigned char* m_data = nullptr;
        int m_stride = 0;
    };

    COLORREF At(int x, int y) const { return Pixels(m_top).At(x, y); }

    // How many pixels of the rectangle (client coordinates, clamped) satisfy the test.
    int Count(RECT r, const std::function<bool(COLORREF)>& test) const {
        const Pixels pixels(m_top);
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, m_height); ++y) {
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, m_width); ++x)
                n += test(pixels.At(x, y)) ? 1 : 0;
        }
        return n;
    }
    int Ink(RECT r) const {
        return Count(r, [](COLORREF c) { return c != kWhite; });
    }
    RECT Whole() const { return RECT{0, 0, m_width, m_height}; }

    // The smallest rectangle holding every pixel other than white; empty when there is none.
    RECT InkBounds() const {
        const Pixels pixels(m_top);
        RECT b{m_width, m_height, 0, 0};
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (pixels.At(x, y) != kWhite) {
                    b.left = std::min<LONG>(b.left, x);
                    b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x + 1);
                    b.bottom = std::max<LONG>(b.bottom, y + 1);
                }
            }
        }
        return b.right > b.left ? b : RECT{};
    }

    // Writes the preview into out/contora/drawings/<name>.png for a person to look at.
    void Snapshot(const std::string& name) const {
        const std::filesystem::path folder = std::filesystem::path(CONTORA_OUTPUT_DIR) / "drawings";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        EXPECT_TRUE(win::SnapshotWindow(m_preview, (folder / (name + ".png")).string()));
    }

    HWND m_top = nullptr;
    HWND m_preview = nullptr;
    int m_width = 0, m_height = 0;
};

}  // namespace drawings::testing
