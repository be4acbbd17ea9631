// The real VrCtFrame.vrx in a headless host: the palette's state goes to the registry when
// shut-down deletes the set and comes back at the next start.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/tab_control.h"
#include "host/module_test_support.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"
#include "vrelion/db_host_services.h"

namespace contora::testing {
namespace {

class ContoraFrameModuleTest : public ModuleTest {
protected:
    // The palette's state key of the running host's profile (kept for after the host).
    const std::u16string& StateKey() const { return m_stateKey; }
    void MakeStateKey() {
        m_stateKey = std::u16string(vrdbHostApplicationServices()->getCurrentProfileRegistryKey()) +
                     u"\\NordwickApps\\VrelCT\\History\\Contora\\Last State";
        registry::ScopedKey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, StateKey().c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
                  ERROR_SUCCESS);
    }
    // A value's bytes, empty when the key or the value is missing.
    std::vector<BYTE> ReadRaw(const char16_t* name) const {
        registry::ScopedKey key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, StateKey().c_str(), 0, KEY_READ, key.Receive()) !=
            ERROR_SUCCESS)
            return {};
        BYTE data[256] = {};
        DWORD size = sizeof(data) - sizeof(WCHAR);
        if (RegQueryValueExW(key.get(), name, nullptr, nullptr, data, &size) != ERROR_SUCCESS)
            return {};
        return std::vector<BYTE>(data, data + size);
    }
    DWORD ReadNumber(const char16_t* name) const {
        const std::vector<BYTE> raw = ReadRaw(name);
        DWORD value = 0xDEADBEEF;
        if (raw.size() == sizeof(value))
            std::memcpy(&value, raw.data(), sizeof(value));
        return value;
    }
    std::u16string ReadText(const char16_t* name) const {
        const std::vector<BYTE> raw = ReadRaw(name);
        std::u16string text(raw.size() / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), raw.data(), text.size() * sizeof(char16_t));
        while (!text.empty() && text.back() == u'\0')
            text.pop_back();
        return text;
    }
    void WriteNumber(const char16_t* name, DWORD value) {
        registry::ScopedKey key;
        ASSERT_EQ(
            RegOpenKeyExW(HKEY_CURRENT_USER, StateKey().c_str(), 0, KEY_SET_VALUE, key.Receive()),
            ERROR_SUCCESS);
        RegSetValueExW(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
    }
    // The selected tab strip position of the shown palette, -1 without a palette.
    static int SelectedTabPosition() {
        const HWND set = FindPaletteSet();
        if (!set)
            return -1;
        const HWND frame = FindWindowExW(set, nullptr, nullptr, u"Contora");
        const HWND tabs = frame ? GetDlgItem(frame, 1034) : nullptr;
        return tabs ? static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)) : -1;
    }
    void StartWithModule() {
        StartHost({.main_frame = true});
        ASSERT_TRUE(LoadModule());
    }
    void StopHost() {
        EXPECT_EQ(SendMessageToModule(VrRx::kQuitMsg, nullptr), VrRx::kRetOK);
        vredEditor()->removeReactor(&m_states);
        m_reactorAdded = false;
        m_host.reset();
        m_barHost.reset();
        if (m_mainFrame && ::IsWindow(m_mainFrame))
            ::DestroyWindow(m_mainFrame);
        m_mainFrame = nullptr;
    }

    std::u16string m_stateKey;
};

TEST_F(ContoraFrameModuleTest, ShownClosedAndShutDownTheStateIsWrittenAndReadAtTheNextStart) {
    StartWithModule();
    MakeStateKey();
    WriteNumber(u"Mode", 3);  // history
    WriteNumber(u"PaletteHt", 0xFFFFFFFF);
    Type(u"CONTORA");
    ASSERT_NE(FindPaletteSet(), nullptr);
    EXPECT_EQ(ShownState(), 1);
    EXPECT_EQ(SelectedTabPosition(), 2);  // folders, open drawings, history
    Type(u"CONTORACLOSE");
    EXPECT_EQ(ShownState(), 0);
    StopHost();

    // Written when the set was deleted: the tab, the pane heights the panes were fitted to
    // (none was stored), the set's placement.
    EXPECT_EQ(ReadNumber(u"Mode"), 3u);
    for (const char16_t* height : {u"PaletteHt", u"PreviewHt", u"DescriptionHt"}) {
        EXPECT_GT(static_cast<LONG>(ReadNumber(height)), 0) << U8(height);
        EXPECT_LT(static_cast<LONG>(ReadNumber(height)), 1000) << U8(height);
    }
    EXPECT_EQ(ReadText(u"TitleBarLocation"), u"left");
    EXPECT_EQ(ReadText(u"AutoRollUp"), u"off");
    EXPECT_FALSE(ReadText(u"Position").empty());

    // The next start opens on the stored tab; choosing another one is kept in turn.
    StartWithModule();
    Type(u"CONTORA");
    ASSERT_NE(FindPaletteSet(), nullptr);
    EXPECT_EQ(SelectedTabPosition(), 2);
    const HWND frame = FindWindowExW(FindPaletteSet(), nullptr, nullptr, u"Contora");
    ASSERT_NE(frame, nullptr);
    SendMessageW(frame, WM_COMMAND, 40394, 0);  // open drawings
    EXPECT_EQ(SelectedTabPosition(), 1);
    StopHost();
    EXPECT_EQ(ReadNumber(u"Mode"), 1u);
}

}  // namespace
}  // namespace contora::testing
