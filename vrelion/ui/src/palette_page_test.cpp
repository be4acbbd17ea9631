// Palettes: creation inside a set, renaming through the validation hook, their settings in a
// real registry key, and tooltip texts asked of the palette by a tooltip control.

#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "controls/tooltip.h"
#include "palette_test_support.h"
#include "registry/registry.h"

namespace vrelion::ui::testing {
namespace {

using PalettePageTest = PaletteSetTest;

// Answers a tooltip request with "Tip " and the control's id, and refuses names with a dot.
class TipPalette : public CNwUiPalette {
public:
    // The text must fit the request's 80-character szText: "Tip 1042" copies 9 units with its
    // null, 18 bytes. lpszText points at that buffer because the local string is gone once this
    // returns.
    BOOL OnToolTipText(UINT id, NMHDR* info, LRESULT*) override {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(info);
        std::u16string text = u"Tip " + base::Utf8ToUtf16(std::to_string(id));
        std::memcpy(request->szText, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
        request->lpszText = request->szText;
        m_asked.push_back(id);
        return TRUE;
    }
    // Adds a rule to the base check instead of replacing it. The base call comes first, so a null
    // name is refused before a string view is built from it.
    BOOL NameEditValidation(LPCWSTR name) override {
        return CNwUiPalette::NameEditValidation(name) &&
               std::u16string_view(name).find(u'.') == std::u16string_view::npos;
    }
    std::vector<UINT> m_asked;
};

TEST_F(PalettePageTest, APaletteIsAChildOfItsSetAndNeedsOne) {
    TestPaletteSet& set = MakeSet();
    EXPECT_EQ(m_palette->GetParent(), &set);
    EXPECT_EQ(m_palette->GetPaletteSet(), &set);
    EXPECT_EQ(m_palette->GetName(), CString(u"Content"));
    EXPECT_TRUE(m_palette->GetStyle() & WS_CHILD);

    // Without a set, Create must fail before it makes a window. The last error is cleared first so
    // that a stale value cannot satisfy the check.
    TestPalette orphan;
    SetLastError(0);
    EXPECT_FALSE(orphan.Create(WS_VISIBLE, u"Orphan", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(orphan.GetSafeHwnd(), nullptr);

    // A palette destroyed before its set leaves it.
    {
        // The set already holds one palette at index 0, so this one lands at 1 and stays inactive.
        // Leaving the block takes the count from 2 back to 1 and leaves the active palette alone.
        TestPalette passing;
        ASSERT_TRUE(passing.Create(WS_VISIBLE, u"Passing", &set));
        EXPECT_EQ(set.AddPalette(&passing), 1);
    }
    EXPECT_EQ(set.GetPaletteCount(), 1);
    EXPECT_EQ(set.GetActivePalette(), m_palette.get());
}

TEST_F(PalettePageTest, RenamingGoesThroughTheValidationHook) {
    TestPaletteSet& set = MakeSet();
    TipPalette palette;
    ASSERT_TRUE(palette.Create(WS_VISIBLE, u"Blocks", &set));
    struct Case {
        std::u16string name;
        bool accepted;
    } cases[] = {{u"Layers", true}, {u"", false}, {u"   ", false}, {u"a.b", false}};
    // "Layers" passes both checks, the empty and the spaces-only names fail the base check, and
    // "a.b" fails just the added dot rule. A refusal must keep the previous name, so it is read
    // before each attempt.
    for (const Case& c : cases) {
        CString before = palette.GetName();
        EXPECT_EQ(palette.EditName(c.name.c_str()) != FALSE, c.accepted)
            << base::Utf16ToUtf8(c.name);
        EXPECT_EQ(palette.GetName(), c.accepted ? CString(c.name) : before);
    }
    // The set's own name the same way.
    EXPECT_TRUE(set.EditName(u"Content browser"));
    EXPECT_EQ(set.GetName(), CString(u"Content browser"));
    EXPECT_FALSE(set.EditName(u" "));
    EXPECT_EQ(set.GetName(), CString(u"Content browser"));
}

TEST_F(PalettePageTest, SettingsGoIntoTheRegistryKeyGiven) {
    TestPaletteSet& set = MakeSet();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\Palette", 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    TestPalette restored;
    ASSERT_TRUE(restored.Create(0, u"Default", &set));
    // The query finds no value, and a failed Load must not disturb the name given at creation.
    EXPECT_FALSE(restored.Load(key)) << "nothing stored yet";
    EXPECT_EQ(restored.GetName(), CString(u"Default"));

    ASSERT_TRUE(m_palette->Save(key));
    EXPECT_TRUE(restored.Load(key));
    EXPECT_EQ(restored.GetName(), CString(u"Content"));

    // A value of the wrong type or a blank name is not taken.
    DWORD number = 7;
    ASSERT_EQ(RegSetValueExW(key, u"Name", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                             sizeof(number)),
              ERROR_SUCCESS);
    // The number's four bytes fit Load's buffer, so the query itself succeeds and the REG_DWORD
    // type is what makes Load refuse it.
    EXPECT_FALSE(restored.Load(key));
    EXPECT_EQ(restored.GetName(), CString(u"Content"));
    EXPECT_FALSE(restored.Load(nullptr));
    RegCloseKey(key);
}

TEST_F(PalettePageTest, TooltipTextsAreAskedOfThePalette) {
    TestPaletteSet& set = MakeSet();
    TipPalette palette;
    ASSERT_TRUE(palette.Create(WS_VISIBLE, u"Blocks", &set));
    CWnd button;
    ASSERT_TRUE(
        button.Create(u"Button", u"", WS_CHILD | WS_VISIBLE, CRect(4, 4, 40, 24), &palette, 1042));
    HWND tip = CreateWindowExW(0, u"tooltips_class32", nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                               0, palette.GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TOOLINFOW tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = palette.GetSafeHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(button.GetSafeHwnd());
    // The callback marker makes the tooltip ask the palette's window for the text through
    // TTN_NEEDTEXTW instead of storing one.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    WCHAR text[80] = {};
    TOOLINFOW query;
    query.hwnd = palette.GetSafeHwnd();
    query.uId = tool.uId;
    query.lpszText = text;
    // The tool is found by its window and id. The request reaches OnNotify, which turns the
    // button's handle into control id 1042 before calling OnToolTipText, hence both expectations
    // below.
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(std::u16string(text), u"Tip 1042");
    EXPECT_EQ(palette.m_asked, std::vector<UINT>{1042});
    DestroyWindow(tip);
}

}  // namespace
}  // namespace vrelion::ui::testing
