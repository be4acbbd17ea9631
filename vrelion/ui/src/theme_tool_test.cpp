// The theme manager's objects and references, and the host's tool list.

#include <gtest/gtest.h>

#include "base/error.h"
#include "vrelion/ui/theme.h"
#include "vrelion/ui/tool_registry.h"

namespace {

// Follows one theme's count through two GetTheme calls and two releases: 1, 2, 1, 0. The manager
// is shared by the process, so the test gives back every reference it takes.
TEST(PaletteThemeTest, TheSameNameGivesTheSameObjectWhileItIsHeld) {
    CNwUiThemeManager* manager = NwUiGetThemeManager();
    ASSERT_EQ(manager, NwUiGetThemeManager());
    CNwUiTheme* contora = manager->GetTheme(u"Contora");
    ASSERT_NE(contora, nullptr);
    // The lookup ignores case, so this adds a reference to the held object and builds no second
    // theme.
    EXPECT_EQ(manager->GetTheme(u"CONTORA"), contora);
    EXPECT_EQ(manager->ReferenceCount(contora), 2);
    CNwUiTheme* other = manager->GetTheme(u"Plain");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, contora);
    // Its own colours; an unknown name gets the host's default look.
    EXPECT_NE(contora->TitleBarColor(), other->TitleBarColor());
    // The name keeps the spelling of the call that created the theme, not the later "CONTORA".
    EXPECT_EQ(contora->GetName(), u"Contora");

    manager->ReleaseTheme(contora);
    EXPECT_EQ(manager->ReferenceCount(contora), 1);
    manager->ReleaseTheme(contora);
    // The theme is destroyed by now; the pointer serves only as an address to compare, and an
    // address not in the list counts 0.
    EXPECT_EQ(manager->ReferenceCount(contora), 0);
    manager->ReleaseTheme(other);
    // Releasing what is no longer held changes nothing.
    manager->ReleaseTheme(contora);
    EXPECT_EQ(manager->GetTheme(u""), nullptr);
}

constexpr GUID kFirst = base::MakeGuid("{0F0E3C55-7E0B-4D65-9B64-3E2D9C1E7A01}");
constexpr GUID kSecond = base::MakeGuid("{0F0E3C55-7E0B-4D65-9B64-3E2D9C1E7A02}");

TEST(PaletteToolRegistryTest, ToolsAreListedByIdentifierAndRegisteringAgainReplaces) {
    ASSERT_TRUE(NwUiRegisterTool(u"vrctframe.vrx", u"vctenter", kFirst));
    ASSERT_TRUE(NwUiRegisterTool(u"other.vrx", u"othertool", kSecond));
    std::optional<NwUiToolInfo> first = vrelion::ui::FindTool(kFirst);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, u"vrctframe.vrx");
    EXPECT_EQ(first->tool_name, u"vctenter");

    // A known identifier overwrites its entry in place, so the list still has two entries and
    // kFirst stays at index 0.
    ASSERT_TRUE(NwUiRegisterTool(u"vrctframe.vrx", u"vctnavigate", kFirst));
    std::vector<NwUiToolInfo> tools = vrelion::ui::RegisteredTools();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].id, kFirst);
    EXPECT_EQ(tools[0].tool_name, u"vctnavigate");
    EXPECT_EQ(tools[1].id, kSecond);

    // Clears the error code first, so that the value read below must come from the failed call.
    SetLastError(0);
    EXPECT_FALSE(NwUiRegisterTool(u"", u"x", kSecond));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(NwUiRegisterTool(u"x", nullptr, kSecond));

    // Removing both tools leaves the process-wide list empty for other tests.
    EXPECT_TRUE(NwUiUnregisterTool(kFirst));
    EXPECT_FALSE(NwUiUnregisterTool(kFirst));
    EXPECT_FALSE(vrelion::ui::FindTool(kFirst).has_value());
    EXPECT_TRUE(NwUiUnregisterTool(kSecond));
    EXPECT_TRUE(vrelion::ui::RegisteredTools().empty());
}

}  // namespace
