// What the shell namespace tests share: the shell test folder on drive T: (see
// shell_test_support.h) holding this case's home, XDG folders and hives, and the pixels of
// icons.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fs/attributes.h"
#include "fs/files.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/registry.h"
#include "shell/icons.h"
#include "shell/item_ids.h"
#include "shell_test_support.h"
#include "win/bitmap.h"
#include "win/gdi_objects.h"
#include "win/icon.h"

namespace shell::testing {

// Environment variables and the registry hives belong to the whole process, so what SetUp changes
// here must be undone in TearDown, or later tests would see it.
class NamespaceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Only home is created; config and data are just paths under the test folder.
        MakeFolder(u"home");
        SetVariable("HOME", Host(u"home").string());
        SetVariable("XDG_CONFIG_HOME", Host(u"config").string());
        SetVariable("XDG_DATA_HOME", Host(u"data").string());
        registry::ConfigureHives(Host(u"machine.db").string(), Host(u"user.db").string());
    }
    void TearDown() override {
        registry::ConfigureHives("", "");
        // An empty optional means the variable was not set before, so it is removed instead of
        // being left as an empty string.
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        ShellTest::TearDown();
    }

    // Saves the old value on the first change only. If HOME was A and a test sets B and then C,
    // m_saved still holds A for TearDown.
    void SetVariable(const std::string& name, const std::string& value) {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied at once, because setenv may invalidate the pointer that getenv returned.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

    // A failed ASSERT here leaves only this helper; the calling test is marked failed but runs on.
    static void SetUserDword(const char16_t* key_path, const char16_t* name, DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_path, 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                 sizeof value),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// An icon's colour pixels, 0xAARRGGBB row by row, and its size.
struct IconImage {
    int size = 0;
    std::vector<std::uint32_t> pixels;
    // Without a bounds check: x and y must lie inside the image. In a 16-pixel-wide icon, (3, 2)
    // is index 2 * 16 + 3 = 35.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size + x]; }
    int OpaqueCount() const {
        int count = 0;
        // Any nonzero alpha counts, so partly transparent pixels are included.
        for (std::uint32_t p : pixels)
            count += (p >> 24) != 0;
        return count;
    }
};

// Gives size 0 and no pixels when GetIconInfo fails.
inline IconImage ReadIcon(HICON icon) {
    IconImage image;
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return image;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    image.size = bitmap.bmWidth;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = bitmap.bmWidth;
    // A negative height asks for top-down rows, so that At(0, 0) is the top left pixel.
    header.bmiHeader.biHeight = -bitmap.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    image.pixels.resize(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight);
    GetDIBits(nullptr, info.hbmColor, 0, bitmap.bmHeight, image.pixels.data(), &header,
              DIB_RGB_COLORS);
    // GetIconInfo hands out bitmaps that the caller owns.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return image;
}

}  // namespace shell::testing
