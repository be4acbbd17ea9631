// Dialogs, menus and message texts loaded from the test binary's own resources, as the
// palette loads them from its resource module.

#include <gtest/gtest.h>

#include "base/error.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "controls/edit.h"
#include "controls/menu_track.h"
#include "controls/message_box.h"
#include "dialogs_test_support.h"
#include "win/resource.h"

namespace controls::testing {
namespace {

// Runs dialogs, a menu and a message text from resources through the real modal loops, with an
// answerer standing in for the person. Each test installs its answerer before the blocking call,
// because that call returns only when the window has closed. What the answerer sees is copied into
// locals and checked afterwards.
constexpr int kUser = 16000;
constexpr int kPassword = 16043;

struct Credentials {
    std::u16string user;
    std::u16string password;
};

INT_PTR CredentialsProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        // Keeps the caller's pointer in the dialog, where the later WM_COMMAND finds it. The
        // result object must therefore outlive the dialog.
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        return TRUE;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        auto* out = reinterpret_cast<Credentials*>(GetWindowLongPtrW(dialog, DWLP_USER));
        // Any clicked button closes the dialog with its own id as the result, but only OK copies
        // the fields out.
        if (LOWORD(wp) == IDOK) {
            WCHAR text[64];
            GetDlgItemTextW(dialog, kUser, text, 64);
            out->user = text;
            GetDlgItemTextW(dialog, kPassword, text, 64);
            out->password = text;
        }
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

class ResourceDialogsTest : public ModalTest {};

TEST_F(ResourceDialogsTest, ADialogTemplateFromTheModuleRunsModally) {
    Credentials entered;
    bool password_masked = false;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        EXPECT_EQ(c.caption(), u"Connect");
        password_masked =
            (GetWindowLongW(GetDlgItem(c.window(), kPassword), GWL_STYLE) & ES_PASSWORD) != 0;
        c.TypeInto(kUser, u"jsmith");
        // Steps run in the order queued, so both fields are filled before Return closes the
        // dialog.
        c.TypeInto(kPassword, u"s3cret");
        c.PressKey(VK_RETURN);
    }}));
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(102), Owner(), CredentialsProc,
                              reinterpret_cast<LPARAM>(&entered)),
              IDOK);
    EXPECT_EQ(entered.user, u"jsmith");
    EXPECT_EQ(entered.password, u"s3cret");
    EXPECT_TRUE(password_masked);
}

TEST_F(ResourceDialogsTest, AMissingTemplateFails) {
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(9999), Owner(), CredentialsProc, 0), -1);
    // Read before the next API call, which could replace the error code.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(9999), Owner(), CredentialsProc, 0),
              nullptr);
    // A failed start must not leave the owner disabled.
    EXPECT_TRUE(IsWindowEnabled(Owner()));
}

TEST_F(ResourceDialogsTest, TheFirstSubmenuOfAMenuResourceIsTrackedAtThePointer) {
    HMENU loaded = LoadMenuW(nullptr, MAKEINTRESOURCEW(174));
    ASSERT_NE(loaded, nullptr);
    // A menu resource is a bar; the popup to track is the submenu of its first item.
    HMENU menu = GetSubMenu(loaded, 0);
    POINT pointer{320, 240};
    SetCursorPos(pointer.x, pointer.y);
    Pump();
    RECT placed{};
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        // Read here because the popup's window exists only while the menu is tracked.
        GetWindowRect(c.window(), &placed);
        c.ChooseMenuItem(40022);
    }}));
    POINT at;
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call answer the chosen id.
    EXPECT_EQ(
        static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                           at.x, at.y, Owner(), nullptr)),
        40022u);
    EXPECT_EQ(placed.left, pointer.x);
    EXPECT_EQ(placed.top, pointer.y);
    // Destroys the submenu with it.
    DestroyMenu(loaded);
}

TEST_F(ResourceDialogsTest, AWarningWithAResourceTextPutsTheFocusBackIntoTheField) {
    HWND field = CreateWindowExW(0, u"Edit", u"http://", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                                 200, 24, Owner(), reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // The field must have the focus before the box opens, or the last check would prove nothing.
    SetFocus(field);
    WCHAR format[128];
    ASSERT_GT(LoadStringW(nullptr, 61246, format, 128), 0);
    std::u16string text(format);
    text.replace(text.find(u"%s"), 2, u"http://");
    std::u16string shown;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        shown = c.text();
        EXPECT_EQ(c.caption(), u"Error");  // no title given
        EXPECT_EQ(c.icon(), MB_ICONEXCLAMATION);
        c.ClickButton(IDOK);
    }}));
    EXPECT_EQ(MessageBoxW(Owner(), text.c_str(), nullptr, MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(shown, u"The address http:// cannot be opened.");
    EXPECT_EQ(GetFocus(), field);
}

}  // namespace
}  // namespace controls::testing
