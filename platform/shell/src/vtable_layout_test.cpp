// The shortcut interfaces are called by modules built on their own, through the vtable
// slots of the system's order. These calls go through the raw slot numbers, as such a
// module's compiled code does, so that a reordered header fails here.
#include <gtest/gtest.h>

#include "com/com_ptr.h"
#include "shell/internet_shortcut.h"
#include "shell/shell_link.h"
#include "shell_test_support.h"

namespace shell {
namespace {

// Function must match the slot's real signature, with the object as its first parameter, since the
// cast hides any mismatch from the compiler.
template <typename Function, typename Interface>
Function Slot(Interface* object, int index) {
    // The object starts with the pointer to its table of functions, so one read through the
    // interface pointer finds the table.
    void** table = *reinterpret_cast<void***>(object);
    return reinterpret_cast<Function>(table[index]);
}

// Inside namespace shell, testing means shell::testing, where the fixture lives, not GoogleTest's
// namespace.
class ShortcutVtables : public testing::ShellTest {};

// Sets all properties first and reads them back afterwards. The text values all differ, so a
// setter or getter that moved alone brings back the wrong one. Slots 4, 5 and 18 are not called
// here.
TEST_F(ShortcutVtables, ShellLinkSlotsAreInTheSystemsOrder) {
    com::ComPtr<IShellLinkW> link;
    ASSERT_EQ(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put())),
        S_OK);
    // Borrowed: link keeps the reference that holds the object alive through the raw calls.
    IShellLinkW* raw = link.Get();
    using SetText = HRESULT (*)(IShellLinkW*, LPCWSTR);
    using GetText = HRESULT (*)(IShellLinkW*, LPWSTR, int);
    using GetPathSlot = HRESULT (*)(IShellLinkW*, LPWSTR, int, WIN32_FIND_DATAW*, DWORD);
    using SetIconSlot = HRESULT (*)(IShellLinkW*, LPCWSTR, int);
    using GetIconSlot = HRESULT (*)(IShellLinkW*, LPWSTR, int, int*);
    using SetShowSlot = HRESULT (*)(IShellLinkW*, int);
    using GetShowSlot = HRESULT (*)(IShellLinkW*, int*);
    using SetHotkeySlot = HRESULT (*)(IShellLinkW*, WORD);
    using GetHotkeySlot = HRESULT (*)(IShellLinkW*, WORD*);

    // IUnknown's three slots come first; IShellLinkW's 18 follow from slot 3.
    ASSERT_EQ(Slot<SetText>(raw, 20)(raw, Win(u"a\\b.dxf").c_str()), S_OK);  // SetPath
    ASSERT_EQ(Slot<SetText>(raw, 7)(raw, u"description"), S_OK);             // SetDescription
    ASSERT_EQ(Slot<SetText>(raw, 9)(raw, u"T:\\work"), S_OK);                // SetWorkingDirectory
    ASSERT_EQ(Slot<SetText>(raw, 11)(raw, u"-arguments"), S_OK);             // SetArguments
    // Both bytes of the value are nonzero, so the whole WORD has to survive.
    ASSERT_EQ(Slot<SetHotkeySlot>(raw, 13)(raw, 0x0241), S_OK);              // SetHotkey
    ASSERT_EQ(Slot<SetShowSlot>(raw, 15)(raw, 7), S_OK);                     // SetShowCmd
    ASSERT_EQ(Slot<SetIconSlot>(raw, 17)(raw, u"icon.ico", 2), S_OK);        // SetIconLocation

    // One buffer serves all the text getters. It still holds the previous text at each later call,
    // so a getter that answers S_OK without writing fails the comparison after it.
    WCHAR text[MAX_PATH];
    ASSERT_EQ(Slot<GetPathSlot>(raw, 3)(raw, text, MAX_PATH, nullptr, 0), S_OK);  // GetPath
    EXPECT_EQ(std::u16string(text), Win(u"a\\b.dxf"));
    ASSERT_EQ(Slot<GetText>(raw, 6)(raw, text, MAX_PATH), S_OK);  // GetDescription
    EXPECT_EQ(std::u16string(text), u"description");
    ASSERT_EQ(Slot<GetText>(raw, 8)(raw, text, MAX_PATH), S_OK);  // GetWorkingDirectory
    EXPECT_EQ(std::u16string(text), u"T:\\work");
    ASSERT_EQ(Slot<GetText>(raw, 10)(raw, text, MAX_PATH), S_OK);  // GetArguments
    EXPECT_EQ(std::u16string(text), u"-arguments");
    // Starts at a value other than the expected one, so an output left unwritten is noticed; show
    // and icon do the same.
    WORD hotkey = 0;
    ASSERT_EQ(Slot<GetHotkeySlot>(raw, 12)(raw, &hotkey), S_OK);  // GetHotkey
    EXPECT_EQ(hotkey, 0x0241);
    int show = 0;
    ASSERT_EQ(Slot<GetShowSlot>(raw, 14)(raw, &show), S_OK);  // GetShowCmd
    EXPECT_EQ(show, 7);
    int icon = 0;
    ASSERT_EQ(Slot<GetIconSlot>(raw, 16)(raw, text, MAX_PATH, &icon), S_OK);  // GetIconLocation
    EXPECT_EQ(std::u16string(text), u"icon.ico");
    EXPECT_EQ(icon, 2);
    // Resolve (slot 19) of the missing target fails quietly.
    using ResolveSlot = HRESULT (*)(IShellLinkW*, HWND, DWORD);
    // The test never creates a\b.dxf, so the target is missing. The Win32 error 2 comes back
    // wrapped as the HRESULT 0x80070002.
    EXPECT_EQ(Slot<ResolveSlot>(raw, 19)(raw, nullptr, 0x10001),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

// The steps depend on each other: setting the address makes the object dirty, saving clears that,
// and loading reads the file just saved.
TEST_F(ShortcutVtables, InternetShortcutSlotsAreInTheSystemsOrder) {
    com::ComPtr<IUniformResourceLocatorW> url;
    ASSERT_EQ(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(url.Put())),
              S_OK);
    IUniformResourceLocatorW* raw = url.Get();
    using SetUrlSlot = HRESULT (*)(IUniformResourceLocatorW*, LPCWSTR, DWORD);
    using GetUrlSlot = HRESULT (*)(IUniformResourceLocatorW*, LPWSTR*);
    // The interface's own methods start at slot 3, after those of IUnknown.
    ASSERT_EQ(Slot<SetUrlSlot>(raw, 3)(raw, u"https://example.com/", 0), S_OK);
    LPWSTR text = nullptr;
    ASSERT_EQ(Slot<GetUrlSlot>(raw, 4)(raw, &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"https://example.com/");
    // GetURL allocates the string and the caller frees it with the COM task allocator.
    CoTaskMemFree(text);

    com::ComPtr<IPersistFile> file;
    // A second interface of the same object has its own table, so slot numbers count afresh and
    // the calls below must pass file.Get(), not raw.
    ASSERT_EQ(url.As(&file), S_OK);
    using IsDirtySlot = HRESULT (*)(IPersistFile*);
    using SaveSlot = HRESULT (*)(IPersistFile*, LPCOLESTR, BOOL);
    using LoadSlot = HRESULT (*)(IPersistFile*, LPCOLESTR, DWORD);
    // IPersist's GetClassID is slot 3; IPersistFile's IsDirty, Load, Save follow.
    EXPECT_EQ(Slot<IsDirtySlot>(file.Get(), 4)(file.Get()), S_OK);
    // TRUE makes the saved path the object's current file, which is what resets the dirty state.
    ASSERT_EQ(Slot<SaveSlot>(file.Get(), 6)(file.Get(), Win(u"a.url").c_str(), TRUE), S_OK);
    // S_FALSE is also a success code, so only an exact comparison tells clean from dirty.
    EXPECT_EQ(Slot<IsDirtySlot>(file.Get(), 4)(file.Get()), S_FALSE);
    EXPECT_EQ(Slot<LoadSlot>(file.Get(), 5)(file.Get(), Win(u"a.url").c_str(), STGM_READ), S_OK);
}

}  // namespace
}  // namespace shell
