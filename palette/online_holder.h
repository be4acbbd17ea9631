// VrCtOnlineTabHolder: the holder of the online tab. It reports whether the administrator
// enabled the online tab: HKEY_LOCAL_MACHINE\<product path>\Kovrik\Contora, value
// "EnableContora", a REG_DWORD equal to 1 (anything else, or no value, is off).
//
// What it does not do yet: it has no window and shows nothing; the online view and its
// browser come with the online tab. The frame therefore never adds an online tab yet, even
// when the setting is on (Enabled() says what the administrator asked for).
#pragma once

#include <string>

class VrCtOnlineTabHolder {
public:
    explicit VrCtOnlineTabHolder(const std::u16string& product_path);

    bool Enabled() const { return m_enabled; }
    // Whether the holder has a view to show (never, yet).
    bool HasView() const { return false; }

    static bool ReadEnabled(const std::u16string& product_path);

private:
    bool m_enabled;
};
