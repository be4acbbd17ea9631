/*
 * Checks loading and saving of the palette state against real registry keys below the fixture's
 * m_userPath. Import sets up keys from .reg text in which $U takes the place of that path; Loaded
 * then reads them into a fresh state, while ValueNames and ReadRaw look at what a save left
 * behind. The load tests cover defaults, field mapping and odd data. The save tests cover value
 * order, types and exact bytes, the values that are left out on purpose, and keys that do not
 * exist.
 */
#include "content/palette_state.h"

#include <functional>

#include "content/content_test_support.h"

namespace content {
namespace {

using testing::U16;
using testing::U8;

// The four bytes of a REG_DWORD as the registry holds them, low byte first: 300 (0x12c) gives 2c
// 01 00 00.
std::vector<BYTE> Dword(DWORD value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// Low byte first and without a terminator: u"10" gives 31 00 30 00. Comparing raw data with this
// therefore also proves that the save wrote no terminator.
std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
}

// The key getters use the constants of the code under test, while the imported texts spell the
// paths out, so an accidental change of a constant shows up as a failing test.
class PaletteStateTest : public testing::ContentTest {
protected:
    std::u16string SearchKey() const { return m_userPath + kSearchStateKey; }
    std::u16string PaletteKey() const { return m_userPath + kPaletteStateKey; }

    // Starts from a new state at each call, so a field that was not read shows its default and not
    // a leftover.
    VrCtPaletteState Loaded() {
        VrCtPaletteState state;
        LoadPaletteState(m_userPath, &state);
        return state;
    }

    // A save opens the keys but does not create them. Without this call it would report success
    // and write nothing, and the checks after it would find no values.
    void MakeBothKeys() {
        Import(R"(
[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Last State]
[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Contora\Last State]
)");
    }
};

// Neither key opens here, so the load must leave each field as the struct set it up.
// m_viewModeKnown stays false, which is what separates this 0 view mode from a stored one.
TEST_F(PaletteStateTest, FirstStartWithoutKeysKeepsTheDefaults) {
    const VrCtPaletteState state = Loaded();
    EXPECT_EQ(state.m_searchDialogRect, RECT{});
    EXPECT_EQ(state.m_paletteRect, RECT{});
    EXPECT_FALSE(state.m_docked);
    EXPECT_EQ(state.m_dockFlag, 4096u);
    EXPECT_EQ(state.m_dockWidth, 280);
    EXPECT_EQ(state.m_activeTab, 0);
    EXPECT_TRUE(state.m_navigatorShown);
    EXPECT_TRUE(state.m_previewShown);
    EXPECT_TRUE(state.m_descriptionShown);
    EXPECT_FALSE(state.m_viewModeKnown);
    EXPECT_EQ(state.m_navigatorWidth, 180);
    EXPECT_EQ(state.m_paletteHeight, -1);
    EXPECT_EQ(state.m_previewHeight, -1);
    EXPECT_EQ(state.m_descriptionHeight, -1);
    EXPECT_EQ(state.m_paletteViewMode, 0);
    EXPECT_TRUE(state.m_selectedItem.empty());
    EXPECT_TRUE(state.m_home.empty());
}

// The numbers are chosen to differ from the defaults where that matters: dock width 12c is 300 and
// not 280, navigator width c8 is 200 and not 180. A field that was skipped or fed from a
// neighbouring value then fails.
TEST_F(PaletteStateTest, EveryValueIsReadIntoItsField) {
    Import(R"(
[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Last State]
"Position"="10 20 300 400"
"Last Location"="C:\\Parts"
"Last Type"="Blocks"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Contora\Last State]
"DockState"=dword:00000001
"DockFlag"=dword:00000002
"Position"="-5 7 100 50"
"DockWidth"=dword:0000012c
"Mode"=dword:00000003
"Selected Item"="C:\\Data\\plan.dwg"
"Set as Home"="C:\\Home"
"TitleBarLocation"="right"
"AutoRollUp"="on"
"Navigator"=dword:00000000
"NavigatorWidth"=dword:000000c8
"PaletteHt"=dword:00000096
"Preview"=dword:00000001
"PreviewHt"=dword:00000050
"Description"=dword:00000002
"DescriptionHt"=dword:ffffffff
"PaletteViewMode"=dword:00000003
)");
    const VrCtPaletteState state = Loaded();
    // Stored as left, top, width, height and held as corners: 10 + 300 = 310 and 20 + 400 = 420.
    EXPECT_EQ(state.m_searchDialogRect, (RECT{10, 20, 310, 420}));
    EXPECT_EQ(U8(state.m_searchLastLocation), "C:\\Parts");
    EXPECT_EQ(U8(state.m_searchLastType), "Blocks");
    EXPECT_TRUE(state.m_docked);
    EXPECT_EQ(state.m_dockFlag, 2u);
    // The position is read although the palette is docked; -5 + 100 = 95 and 7 + 50 = 57.
    EXPECT_EQ(state.m_paletteRect, (RECT{-5, 7, 95, 57}));
    EXPECT_EQ(state.m_dockWidth, 300);
    EXPECT_EQ(state.m_activeTab, 3);
    EXPECT_EQ(U8(state.m_selectedItem), "C:\\Data\\plan.dwg");
    EXPECT_EQ(U8(state.m_home), "C:\\Home");
    EXPECT_EQ(U8(state.m_titleBarLocation), "right");
    EXPECT_EQ(U8(state.m_autoRollUp), "on");
    EXPECT_FALSE(state.m_navigatorShown);
    EXPECT_EQ(state.m_navigatorWidth, 200);
    EXPECT_EQ(state.m_paletteHeight, 150);
    EXPECT_TRUE(state.m_previewShown);
    EXPECT_EQ(state.m_previewHeight, 80);
    EXPECT_FALSE(state.m_descriptionShown);  // shown only for exactly 1
    // Stored as ffffffff, which is -1 when read as signed.
    EXPECT_EQ(state.m_descriptionHeight, -1);
    EXPECT_EQ(state.m_paletteViewMode, 3);
    EXPECT_TRUE(state.m_viewModeKnown);
}

TEST_F(PaletteStateTest, ReadRulesForOddValues) {
    struct Case {
        const char* name;
        // Appended right after the key's header line in the import, so each line must end with a
        // newline and belongs to the palette key.
        const char* values;  // .reg lines of the palette key
        std::function<void(const VrCtPaletteState&)> check;
    };
    // Numbers are taken from the first four bytes whatever the value's type. 2c 01 00 00 is 0x12c,
    // 300, and the ff bytes behind it are ignored; the text "7" is 37 00 plus the terminator's 00
    // 00, which makes 0x37. Two bytes are too few, so the default stays.
    const Case cases[] = {
        {"mode 4 reads as the folders tab", "\"Mode\"=dword:00000004\n",
         [](const VrCtPaletteState& s) { EXPECT_EQ(s.m_activeTab, 0); }},
        {"dock flag only while docked",
         "\"DockState\"=dword:00000000\n\"DockFlag\"=dword:00000008\n",
         [](const VrCtPaletteState& s) {
             EXPECT_FALSE(s.m_docked);
             // The stored 8 is not read while undocked.
             EXPECT_EQ(s.m_dockFlag, 4096u);
         }},
        {"a number in a longer binary value is its first four bytes",
         "\"DockWidth\"=hex:2c,01,00,00,ff,ff,ff,ff\n",
         [](const VrCtPaletteState& s) { EXPECT_EQ(s.m_dockWidth, 300); }},
        {"a number of fewer than four bytes keeps the default", "\"NavigatorWidth\"=hex:05,00\n",
         [](const VrCtPaletteState& s) { EXPECT_EQ(s.m_navigatorWidth, 180); }},
        {"a number stored as text is its first four bytes", "\"PaletteHt\"=\"7\"\n",
         [](const VrCtPaletteState& s) { EXPECT_EQ(s.m_paletteHeight, 0x37); }},
        {"a short position leaves the missing numbers 0", "\"Position\"=\"12 34\"\n",
         [](const VrCtPaletteState& s) {
             // Width and height are 0, so the right and bottom edges fall on the left and top
             // ones. For the search dialog such a position would be ignored.
             EXPECT_EQ(s.m_paletteRect, (RECT{12, 34, 12, 34}));
         }},
        {"a position that is no number is all 0", "\"Position\"=\"left\"\n",
         [](const VrCtPaletteState& s) { EXPECT_EQ(s.m_paletteRect, RECT{}); }},
        {"a position beyond the range is held at its ends",
         "\"Position\"=\"2147483647 -99999999999 10 -10\"\n",
         [](const VrCtPaletteState& s) {
             // The top is held at the lowest LONG on parsing; then 2147483647 + 10 is held at the
             // upper end and the lowest value - 10 at the lower. The minimum is written as a
             // subtraction because 2147483648 does not fit a 32-bit signed literal.
             EXPECT_EQ(s.m_paletteRect,
                       (RECT{2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1}));
         }},
        {"a string without a terminator reads whole",
         "\"Selected Item\"=hex(1):43,00,3a,00,5c,00,78,00\n",
         [](const VrCtPaletteState& s) { EXPECT_EQ(U8(s.m_selectedItem), "C:\\x"); }},
        {"a view mode of another type still counts as read",
         "\"PaletteViewMode\"=hex:02,00,00,00\n",
         [](const VrCtPaletteState& s) {
             EXPECT_EQ(s.m_paletteViewMode, 2);
             EXPECT_TRUE(s.m_viewModeKnown);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first line deletes the whole tree, so values of an earlier case cannot reach this
        // one.
        Import(
            std::string(
                "[-HKEY_CURRENT_USER\\$U\\NordwickApps]\n"
                "[HKEY_CURRENT_USER\\$U\\NordwickApps\\VrelCT\\History\\Contora\\Last State]\n") +
            c.values);
        c.check(Loaded());
    }
}

// Needs no registry, hence no fixture. Each text goes into both fields, so "right" must also fail
// as a roll-up mode and "On" as a side. "right " and "onn" would pass if the comparison trimmed
// blanks or looked at the beginning alone.
TEST(PaletteStateSides, OnlyRightAndOnInAnyCaseCount) {
    struct Case {
        const char16_t* text;
        bool right;
        bool on;
    };
    const Case cases[] = {{u"right", true, false}, {u"RIGHT", true, false},
                          {u"On", false, true},    {u"left", false, false},
                          {u"", false, false},     {u"right ", false, false},
                          {u"onn", false, false}};
    for (const Case& c : cases) {
        VrCtPaletteState state;
        state.m_titleBarLocation = c.text;
        state.m_autoRollUp = c.text;
        EXPECT_EQ(state.IsTitleBarRight(), c.right) << U8(c.text);
        EXPECT_EQ(state.IsAutoRollUpOn(), c.on) << U8(c.text);
    }
}

// Covers both halves of the zero width rule: the load leaves the rectangle empty, and the save
// then finds a width of 0 and writes no position.
TEST_F(PaletteStateTest, ASearchPositionOfWidthZeroIsIgnoredAndNotWrittenBack) {
    Import(R"(
[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Last State]
"Position"="10 20 0 400"
)");
    VrCtPaletteState state = Loaded();
    EXPECT_EQ(state.m_searchDialogRect, RECT{});
    // Removes the imported "Position"; otherwise it would still be listed at the end and the test
    // could not tell that the save wrote nothing.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, SearchKey().c_str()), ERROR_SUCCESS);
    MakeBothKeys();
    EXPECT_EQ(SavePaletteState(m_userPath, state), ERROR_SUCCESS);
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, SearchKey()).empty());
}

TEST_F(PaletteStateTest, SaveWritesEveryValueInItsOrderWithoutTerminators) {
    MakeBothKeys();
    VrCtPaletteState state;
    state.m_searchDialogRect = RECT{5, 6, 105, 206};
    state.m_searchLastLocation = u"C:\\Parts";
    state.m_searchLastType = u"Layers";
    state.m_paletteRect = RECT{10, 20, 310, 620};
    // Set directly, since a load would already have turned it into 0. This exercises the
    // conversion on the save side.
    state.m_activeTab = 4;
    // An empty selection must still produce a value, one with no data bytes.
    state.m_selectedItem = u"";
    state.m_home = u"C:\\Home";
    state.m_titleBarLocation = u"left";
    state.m_autoRollUp = u"off";
    state.m_paletteHeight = 120;
    state.m_previewHeight = 60;
    state.m_descriptionHeight = 40;
    state.m_paletteViewMode = 2;
    ASSERT_EQ(SavePaletteState(m_userPath, state), ERROR_SUCCESS);

    // The lists are compared as sequences, so the order of writing is checked along with the
    // names. DockFlag and DockWidth are missing from the second because the palette floats.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, SearchKey()),
              (std::vector<std::string>{"Position", "Last Location", "Last Type"}));
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, PaletteKey()),
              (std::vector<std::string>{
                  "DockState", "Position", "Mode", "Selected Item", "Set as Home",
                  "TitleBarLocation", "AutoRollUp", "Navigator", "NavigatorWidth", "PaletteHt",
                  "Preview", "PreviewHt", "Description", "DescriptionHt", "PaletteViewMode"}));
    struct Expected {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Expected palette[] = {
        {u"DockState", REG_DWORD, Dword(0)},
        {u"Position", REG_SZ, Utf16Bytes(u"10 20 300 600")},
        {u"Mode", REG_DWORD, Dword(0)},  // tab 4 is written as 0
        {u"Selected Item", REG_SZ, {}},
        {u"Set as Home", REG_SZ, Utf16Bytes(u"C:\\Home")},
        {u"TitleBarLocation", REG_SZ, Utf16Bytes(u"left")},
        {u"AutoRollUp", REG_SZ, Utf16Bytes(u"off")},
        {u"Navigator", REG_DWORD, Dword(1)},
        {u"NavigatorWidth", REG_DWORD, Dword(180)},
        {u"PaletteHt", REG_DWORD, Dword(120)},
        {u"Preview", REG_DWORD, Dword(1)},
        {u"PreviewHt", REG_DWORD, Dword(60)},
        {u"Description", REG_DWORD, Dword(1)},
        {u"DescriptionHt", REG_DWORD, Dword(40)},
        {u"PaletteViewMode", REG_DWORD, Dword(2)},
    };
    // Looks at the raw type and bytes, because reading through the loader would hide a wrong type
    // or an added terminator.
    for (const Expected& e : palette) {
        SCOPED_TRACE(U8(e.name));
        const auto raw = ReadRaw(HKEY_CURRENT_USER, PaletteKey(), e.name);
        // Stops here if the value is missing, before raw is dereferenced below.
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->type, e.type);
        EXPECT_EQ(raw->data, e.data);
    }
    const auto position = ReadRaw(HKEY_CURRENT_USER, SearchKey(), u"Position");
    ASSERT_TRUE(position);
    EXPECT_EQ(position->data, Utf16Bytes(u"5 6 100 200"));

    // And it reads back as it was (tab 4 as 0).
    const VrCtPaletteState back = Loaded();
    EXPECT_EQ(back.m_searchDialogRect, state.m_searchDialogRect);
    EXPECT_EQ(back.m_paletteRect, state.m_paletteRect);
    EXPECT_EQ(back.m_activeTab, 0);
    EXPECT_EQ(back.m_home, state.m_home);
    EXPECT_EQ(back.m_previewHeight, 60);
    EXPECT_TRUE(back.m_viewModeKnown);
}

// The counterpart of the floating case: DockFlag and DockWidth are written and Position is left
// out.
TEST_F(PaletteStateTest, ADockedPaletteWritesItsDockValuesInsteadOfItsPosition) {
    MakeBothKeys();
    VrCtPaletteState state;
    state.m_docked = true;
    state.m_dockFlag = 8;
    state.m_dockWidth = 333;
    ASSERT_EQ(SavePaletteState(m_userPath, state), ERROR_SUCCESS);
    const std::vector<std::string> names = ValueNames(HKEY_CURRENT_USER, PaletteKey());
    // Guards the iterator begin() + 3 below, which needs at least three names.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"DockState", "DockFlag", "DockWidth"}));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, PaletteKey(), u"DockWidth")->data, Dword(333));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, PaletteKey(), u"Position"));
    // Nothing to write for the search dialog.
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, SearchKey()).empty());
}

// The stored sizes are dc = 220, 4b = 75 and 3c = 60.
TEST_F(PaletteStateTest, HiddenPanesKeepTheirEarlierSizesInTheRegistry) {
    Import(R"(
[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Last State]
[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Contora\Last State]
"NavigatorWidth"=dword:000000dc
"PreviewHt"=dword:0000004b
"DescriptionHt"=dword:0000003c
)");
    VrCtPaletteState state = Loaded();
    state.m_navigatorShown = false;
    state.m_previewShown = false;
    state.m_descriptionShown = false;
    // Values unlike the stored ones, so a size written for a hidden pane would be noticed.
    state.m_navigatorWidth = 1;
    state.m_previewHeight = 2;
    state.m_descriptionHeight = 3;
    ASSERT_EQ(SavePaletteState(m_userPath, state), ERROR_SUCCESS);
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, PaletteKey(), u"Preview")->data, Dword(0));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, PaletteKey(), u"PreviewHt")->data, Dword(75));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, PaletteKey(), u"NavigatorWidth")->data, Dword(220));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, PaletteKey(), u"DescriptionHt")->data, Dword(60));
    // A load reads the sizes whether or not the pane is shown, so the hidden preview gets 75 back
    // and not the 2 it had in memory.
    const VrCtPaletteState back = Loaded();
    EXPECT_FALSE(back.m_previewShown);
    EXPECT_EQ(back.m_previewHeight, 75);
}

TEST_F(PaletteStateTest, KeysAbsentAtSaveGetNothingAndAreNotCreated) {
    VrCtPaletteState state;
    // A width of 2 and a home give the save something to write, so only the missing keys can
    // explain that nothing appears.
    state.m_searchDialogRect = RECT{1, 2, 3, 4};
    state.m_home = u"C:\\Home";
    EXPECT_EQ(SavePaletteState(m_userPath, state), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, m_userPath + u"\\NordwickApps"));

    // The history root without the state keys: still nothing below it.
    Import(
        "[HKEY_CURRENT_USER\\$U\\NordwickApps\\VrelCT\\History\\Contora]\n\"Length\"=dword:"
        "00000014\n");
    // Now the parent of the palette's key exists but "Last State" does not. The save must not
    // create it, nor put its values into the parent, where "Length" has to remain alone.
    EXPECT_EQ(SavePaletteState(m_userPath, state), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, PaletteKey()));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, SearchKey()));
    EXPECT_FALSE(
        KeyExists(HKEY_CURRENT_USER, m_userPath + u"\\NordwickApps\\VrelCT\\History\\Finder"));
    EXPECT_EQ(
        ValueNames(HKEY_CURRENT_USER, m_userPath + u"\\NordwickApps\\VrelCT\\History\\Contora"),
        (std::vector<std::string>{"Length"}));
}

}  // namespace
}  // namespace content
