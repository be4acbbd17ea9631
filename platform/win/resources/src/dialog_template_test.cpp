/*
 * Checks dialog parsing and caching against the templates compiled into the ResTest module. Dialog
 * 102 covers the ordinary case with a font, and "search" covers control classes, resize shares and
 * a dialog without a font. A further test compares the raw bytes of 102 with the parsed result and
 * cuts them at each length, and the last one looks at the error codes of failed loads.
 */
#include "win/dialog_template.h"

#include <gtest/gtest.h>

#include <array>

#include "base/error.h"
#include "test_modules.h"
#include "win/resource.h"

namespace {

using win::testing::ResTest;

// Win32 style values, written out so that the test does not depend on the compiler's table.
constexpr DWORD kWsPopup = 0x80000000, kWsChild = 0x40000000, kWsVisible = 0x10000000;
// The caption value contains the border bit: 0x00C00000 is 0x00800000 | 0x00400000. A captioned
// dialog therefore needs no separate kWsBorder in its expected style.
constexpr DWORD kWsCaption = 0x00C00000, kWsSysmenu = 0x00080000, kWsThickframe = 0x00040000;
constexpr DWORD kWsBorder = 0x00800000, kWsTabstop = 0x00010000, kWsVscroll = 0x00200000;
constexpr DWORD kDsModalframe = 0x80, kDsSetfont = 0x40;

TEST(DialogTemplate, CredentialsDialog) {
    const win::DialogTemplate* dialog = win::LoadDialogTemplate(ResTest(), 102);
    ASSERT_NE(dialog, nullptr);
    // The whole value is compared, here 0x80C800C0, so an extra bit fails as surely as a missing
    // one. kDsSetfont is expected because this dialog names a font; the "search" dialog has none
    // and lacks the bit.
    EXPECT_EQ(dialog->style, kDsModalframe | kWsPopup | kWsCaption | kWsSysmenu | kDsSetfont);
    EXPECT_EQ(dialog->cx, 220);
    EXPECT_EQ(dialog->cy, 90);
    EXPECT_EQ(dialog->title, u"Connect to %s");
    EXPECT_EQ(dialog->font_name, u"MS Shell Dlg");
    EXPECT_EQ(dialog->font_size, 8);
    ASSERT_EQ(dialog->controls.size(), 6u);
    EXPECT_FALSE(dialog->HasResizeRules());

    const win::DialogControl& label = dialog->controls[0];
    EXPECT_EQ(label.class_name, u"Static");
    EXPECT_EQ(label.text, u"&User name:");
    // The id is read as a signed value: the stored 0xFFFFFFFF comes back as -1.
    EXPECT_EQ(label.id, -1);
    EXPECT_EQ(label.style, kWsChild | kWsVisible);  // the default style

    const win::DialogControl* password = dialog->FindControl(16043);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->class_name, u"Edit");
    EXPECT_EQ(password->style, kWsChild | kWsVisible | kWsBorder | kWsTabstop | 0x20 | 0x80);
    EXPECT_EQ((std::array{password->x, password->y, password->cx, password->cy}),
              (std::array{70, 28, 140, 14}));
    ASSERT_NE(dialog->FindControl(16000), nullptr);
    EXPECT_EQ(dialog->FindControl(1)->style, kWsChild | kWsVisible | kWsTabstop | 1);
    EXPECT_EQ(dialog->FindControl(2)->text, u"Cancel");

    // Parsed once: the module keeps the template.
    EXPECT_EQ(win::LoadDialogTemplate(ResTest(), MAKEINTRESOURCEW(102)), dialog);
}

TEST(DialogTemplate, ControlClassesStylesAndResizeRules) {
    const win::DialogTemplate* dialog = win::LoadDialogTemplate(ResTest(), u"search");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->style, kWsPopup | kWsCaption | kWsSysmenu | kWsThickframe);
    EXPECT_EQ(dialog->ex_style, 0x00010000u | 0x40000u);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_TRUE(dialog->font_name.empty());
    EXPECT_TRUE(dialog->HasResizeRules());

    // One row per control, in template order. An empty resize initialiser stands for a control
    // without resize shares.
    struct Expected {
        int id;
        std::u16string class_name;
        DWORD style;
        win::ResizeRule resize;
    };
    // The low 16 bits of a style belong to the control class, so the 3 on the ComboBox row and the
    // 3 on the Static row are unrelated styles. The last row's 0x50000000 equals kWsChild |
    // kWsVisible.
    const Expected expected[] = {
        {1001, u"ComboBox", kWsChild | kWsVisible | 3 | kWsVscroll, {0, 0, 50, 0}},
        {1002, u"ComboBox", kWsChild | kWsVisible | 2 | 0x40, {50, 0, 100, 0}},
        {1003, u"Button", kWsChild | kWsVisible | 1, {100, 0, 100, 0}},
        {1004, u"SysTabControl32", kWsChild | kWsVisible, {0, 0, 100, 0}},
        {1005, u"SysListView32", kWsChild | kWsVisible | kWsBorder | 1 | 8, {0, 0, 100, 100}},
        {1006, u"SysAnimate32", kWsChild | kWsVisible | 2 | 1, {100, 0, 100, 0}},
        {1007, u"msctls_updown32", kWsChild | kWsVisible | 2 | 4 | 0x10, {}},
        {1008, u"msctls_progress32", kWsChild | 1, {}},
        {1009, u"SysTreeView32", kWsChild | 2 | 4, {}},
        {1010, u"ListBox", kWsChild | kWsVisible | 1 | 0x100, {}},
        {1011, u"Static", kWsChild | kWsVisible | 3, {}},
        {1012, u"VrCustomClass", 0x50000000, {}},
    };
    // This has to be an ASSERT: with fewer controls than rows, the loop below would index past the
    // end of the vector.
    ASSERT_EQ(dialog->controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const win::DialogControl& c = dialog->controls[i];
        EXPECT_EQ(c.id, expected[i].id) << i;
        EXPECT_EQ(c.class_name, expected[i].class_name) << i;
        EXPECT_EQ(c.style, expected[i].style) << i;
        EXPECT_EQ(c.resize, expected[i].resize) << i;
    }
    EXPECT_EQ(dialog->FindControl(1005)->ex_style, 0x200u);
    EXPECT_EQ(dialog->FindControl(1009)->help_id, 77u);
    EXPECT_EQ(dialog->FindControl(1011)->text_id, 210);  // an icon by resource id
    EXPECT_TRUE(dialog->FindControl(1011)->text.empty());
    EXPECT_EQ(dialog->FindControl(1012)->text, u"custom");
    EXPECT_EQ(dialog->FindControl(1003)->text, u"Search &Now");
}

// The offsets follow from the fixed fields: style at 0, extended style at 4, x at 8, y at 12, cx
// at 16, cy at 20, and the title's length at 24. The 13 units of the title start at 28 and end at
// 54, so padding puts the font name at 56.
TEST(DialogTemplate, RawDataHasTheDocumentedLayout) {
    const auto data = win::ResourceBytes(ResTest(), RT_DIALOG, MAKEINTRESOURCEW(102));
    ASSERT_TRUE(data);
    const auto parsed = win::ParseDialogTemplate(*data);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->controls.size(), 6u);
    // DWORD style first, then the extended style and LONG x, y, cx, cy.
    const auto dword = [&](std::size_t at) {
        // The bytes are put together by hand, so the layout is checked without relying on
        // BlobReader, which the parser itself uses.
        return static_cast<DWORD>((*data)[at] | ((*data)[at + 1] << 8) | ((*data)[at + 2] << 16) |
                                  ((*data)[at + 3] << 24));
    };
    EXPECT_EQ(dword(0), parsed->style);
    EXPECT_EQ(dword(16), 220u);
    EXPECT_EQ(dword(20), 90u);
    EXPECT_EQ(dword(24), 13u);  // the title's length, "Connect to %s"

    // Every cut of the data is refused, never read past.
    for (std::size_t length = 0; length < data->size(); ++length) {
        // Even losing only the last byte must fail, because the data ends with the resize shares
        // of the last control. The loop starts at 0, so empty data is covered as well.
        EXPECT_FALSE(win::ParseDialogTemplate(data->first(length))) << length;
    }
}

// Dialog 103 is a name miss because the module does have dialogs, while the null module, the
// executable, has no dialog at all and gives a type miss. The ids 0 and 70000 are refused by the
// range check before any lookup. Clearing the error first keeps a code left by an earlier test
// from passing.
TEST(DialogTemplate, MissingTemplatesFail) {
    SetLastError(0);
    EXPECT_EQ(win::LoadDialogTemplate(ResTest(), 103), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(win::LoadDialogTemplate(ResTest(), 0), nullptr);
    EXPECT_EQ(win::LoadDialogTemplate(ResTest(), 70000), nullptr);
    EXPECT_EQ(win::LoadDialogTemplate(nullptr, 102), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

}  // namespace
