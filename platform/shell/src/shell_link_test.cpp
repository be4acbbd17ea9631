/*
 * Tests the shell link object from outside, as a client would: it is created with
 * CoCreateInstance, edited through IShellLinkW and saved through IPersistFile to a file on the
 * test drive T:. What was written is then checked in one of two ways. Either a second object loads
 * the file and is asked through the same interfaces, or ParseLinkFile reads the bytes, which shows
 * fields the interfaces do not give, such as the relative path and the extra blocks. Files are
 * made, moved or deleted on the host side between the steps to play the changes Resolve has to
 * cope with.
 */
#include "shell/shell_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "com/com_ptr.h"
#include "com/error_info.h"
#include "fs/attributes.h"
#include "fs/drives.h"
#include "fs/names.h"
#include "link_file.h"
#include "shell_test_support.h"

namespace shell {
namespace {

using ::testing::HasSubstr;

class ShellLinkTest : public testing::ShellTest {
protected:
    // Uses EXPECT because the ASSERT macros of GoogleTest return without a value and so do not
    // compile in a function that returns one. After a failure the pointer is still returned.
    com::ComPtr<IShellLinkW> NewLink() {
        com::ComPtr<IShellLinkW> link;
        EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(link.Put())),
                  S_OK);
        return link;
    }
    // Another interface of the same object, not a copy: changes made through link are what this
    // one saves and reports in IsDirty.
    static com::ComPtr<IPersistFile> FileOf(const com::ComPtr<IShellLinkW>& link) {
        com::ComPtr<IPersistFile> file;
        EXPECT_EQ(link.As(&file), S_OK);
        return file;
    }
    // A shortcut to target saved at link_path, then loaded into a new object.
    com::ComPtr<IShellLinkW> SaveAndLoad(const std::u16string& target,
                                         const std::u16string& link_path) {
        auto link = NewLink();
        EXPECT_EQ(link->SetPath(target.c_str()), S_OK);
        EXPECT_EQ(FileOf(link)->Save(link_path.c_str(), TRUE), S_OK);
        // A fresh object shares nothing with the first one, so whatever the caller reads from it
        // has passed through the file.
        auto loaded = NewLink();
        EXPECT_EQ(FileOf(loaded)->Load(link_path.c_str(), STGM_READ), S_OK);
        return loaded;
    }
    static std::u16string PathOf(const com::ComPtr<IShellLinkW>& link, DWORD flags = 0,
                                 HRESULT expected = S_OK) {
        WCHAR buffer[MAX_PATH];
        EXPECT_EQ(link->GetPath(buffer, MAX_PATH, nullptr, flags), expected);
        // Becomes a std::u16string on return, copied up to the null, so nothing refers to the
        // local array afterwards.
        return buffer;
    }
};

TEST_F(ShellLinkTest, RoundTripsTargetsOfEveryKind) {
    MakeFile(u"Data\\plan.dxf");
    MakeFolder(u"Data\\Blocks");
    MakeFile(u"Données\\Überblick ä€.dwg");
    MakeFile(u"日本語\\図面.dxf");
    MakeFile(u"odd names\\a b;c#d%e 'f' (1).dwg");
    // A host name that a Windows name cannot hold, and one that is not UTF-8: fs maps them
    // to private-use characters, which the shortcut must keep.
    std::ofstream(Folder() / "odd:name?.dxf") << "x";
    // In UTF-8 the byte E9 would open a three-byte sequence, but the "." after it is no
    // continuation byte, so this name cannot be decoded as UTF-8.
    std::ofstream(Folder() / "latin1-\xE9.dxf") << "x";
    const std::u16string mapped = Win(fs::HostNameToWindows("odd:name?.dxf"));
    const std::u16string latin1 = Win(fs::HostNameToWindows("latin1-\xE9.dxf"));
    // Targets that do not exist round-trip as well, so a wrongly mapped name would go unnoticed
    // below. These two checks make sure the names really reach the files made above.
    ASSERT_NE(GetFileAttributesW(mapped.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_NE(GetFileAttributesW(latin1.c_str()), INVALID_FILE_ATTRIBUTES);
    struct Case {
        std::u16string target;
        std::u16string expected;
    };
    // The UNC path and the "not there" path get no file here: a target is recorded and given back
    // without having to exist.
    const Case cases[] = {
        {mapped, mapped},
        {latin1, latin1},
        {Win(u"Data\\plan.dxf"), Win(u"Data\\plan.dxf")},
        {Win(u"Data\\Blocks\\"), Win(u"Data\\Blocks")},  // folder, trailing backslash dropped
        {Win(u"Données\\Überblick ä€.dwg"), Win(u"Données\\Überblick ä€.dwg")},
        {Win(u"日本語\\図面.dxf"), Win(u"日本語\\図面.dxf")},
        {Win(u"odd names\\a b;c#d%e 'f' (1).dwg"), Win(u"odd names\\a b;c#d%e 'f' (1).dwg")},
        {Win(u""), Win(u"")},  // the drive root
        {u"\\\\fileserver\\cad\\Library\\chairs.dwg", u"\\\\fileserver\\cad\\Library\\chairs.dwg"},
        {Win(u"not there\\gone.dxf"), Win(u"not there\\gone.dxf")},
    };
    // Numbers the shortcuts link0.lnk to link9.lnk, so that no case can read a file left by
    // another.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(base::Utf16ToUtf8(c.target));
        const std::u16string link_path =
            Win(u"link" + base::Utf8ToUtf16(std::to_string(index++)) + u".lnk");
        auto loaded = SaveAndLoad(c.target, link_path);
        EXPECT_EQ(PathOf(loaded), c.expected);
    }
}

TEST_F(ShellLinkTest, RecordsTheTargetsFileData) {
    MakeFile(u"Data\\plan.dxf", std::string(1234, 'x'));
    MakeFolder(u"Data\\Blocks");
    auto file_link = SaveAndLoad(Win(u"Data\\plan.dxf"), Win(u"plan.lnk"));
    WIN32_FIND_DATAW data{};
    WCHAR path[MAX_PATH];
    // SLGP_SHORTPATH changes nothing in the expected answer: "Data" and "plan.dxf" already fit the
    // 8.3 form.
    ASSERT_EQ(file_link->GetPath(path, MAX_PATH, &data, SLGP_SHORTPATH), S_OK);
    EXPECT_EQ(std::u16string(path), Win(u"Data\\plan.dxf"));
    EXPECT_EQ(std::u16string(data.cFileName), u"plan.dxf");
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The time is compared with what the file system reports now, joined from its two halves into
    // one 64-bit number, so the shortcut must keep it to the last unit.
    WIN32_FIND_DATAW live{};
    HANDLE find = FindFirstFileW(Win(u"Data\\plan.dxf").c_str(), &live);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(base::FileTimeToUInt64(data.ftLastWriteTime),
              base::FileTimeToUInt64(live.ftLastWriteTime));

    auto folder_link = SaveAndLoad(Win(u"Data\\Blocks"), Win(u"blocks.lnk"));
    // data still holds the answer for the file, whose directory bit was checked to be clear, so a
    // set bit here must come from this call.
    ASSERT_EQ(folder_link->GetPath(path, MAX_PATH, &data, 0), S_OK);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(std::u16string(data.cFileName), u"Blocks");
}

TEST_F(ShellLinkTest, GetPathCutsAtTheBufferSizeAndAnswersSFalseWithoutTarget) {
    MakeFile(u"Data\\plan.dxf");
    auto link = SaveAndLoad(Win(u"Data\\plan.dxf"), Win(u"plan.lnk"));
    WCHAR small[6];
    // Six characters hold the five of "T:\Da" and the null. A cut path is still S_OK, so a caller
    // cannot tell from the result that something is missing.
    EXPECT_EQ(link->GetPath(small, 6, nullptr, 0), S_OK);
    EXPECT_EQ(std::u16string(small), u"T:\\Da");
    EXPECT_EQ(link->GetPath(small, 0, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(link->GetPath(nullptr, 6, nullptr, 0), E_INVALIDARG);

    auto empty = NewLink();
    // Filled beforehand so that the empty string below proves a write. S_FALSE counts as success
    // for SUCCEEDED, so a caller may well go on to read the buffer.
    WCHAR buffer[MAX_PATH] = u"junk";
    EXPECT_EQ(empty->GetPath(buffer, MAX_PATH, nullptr, 0), S_FALSE);
    EXPECT_EQ(buffer[0], u'\0');
}

TEST_F(ShellLinkTest, KeepsStringsHotKeyShowCommandAndIcon) {
    MakeFile(u"Tools\\viewer.exe");
    auto link = NewLink();
    ASSERT_EQ(link->SetPath(Win(u"Tools\\viewer.exe").c_str()), S_OK);
    ASSERT_EQ(link->SetDescription(u"Plan viewer — Ébauche"), S_OK);
    ASSERT_EQ(link->SetArguments(u"/open \"T:\\Data\\plan.dxf\" -x"), S_OK);
    ASSERT_EQ(link->SetWorkingDirectory(Win(u"Data").c_str()), S_OK);
    // The negative index must come back with its sign, and the variable in the path must come back
    // unexpanded.
    ASSERT_EQ(link->SetIconLocation(u"%SystemRoot%\\system32\\shell32.dll", -17), S_OK);
    // The modifiers go in the high byte and the key in the low one: control 2 and alt 4 make 6,
    // shifted to 0x0600, and 'P' (0x50) gives 0x0650. The shift binds tighter than the |, so no
    // further parentheses are needed.
    ASSERT_EQ(link->SetHotkey(static_cast<WORD>((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8 | 'P')), S_OK);
    // Differs from LinkFile's default of 1, so a value lost on the way would show.
    ASSERT_EQ(link->SetShowCmd(3), S_OK);
    auto file = FileOf(link);
    // IsDirty answers S_OK for unsaved changes and S_FALSE for none, so testing it with SUCCEEDED
    // would not tell them apart.
    EXPECT_EQ(file->IsDirty(), S_OK);
    ASSERT_EQ(file->Save(Win(u"viewer.lnk").c_str(), TRUE), S_OK);
    EXPECT_EQ(file->IsDirty(), S_FALSE);

    auto loaded = NewLink();
    ASSERT_EQ(FileOf(loaded)->Load(Win(u"viewer.lnk").c_str(), STGM_READ), S_OK);
    WCHAR text[MAX_PATH];
    ASSERT_EQ(loaded->GetDescription(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::u16string(text), u"Plan viewer — Ébauche");
    ASSERT_EQ(loaded->GetArguments(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::u16string(text), u"/open \"T:\\Data\\plan.dxf\" -x");
    ASSERT_EQ(loaded->GetWorkingDirectory(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::u16string(text), Win(u"Data"));
    int icon = 0;
    ASSERT_EQ(loaded->GetIconLocation(text, MAX_PATH, &icon), S_OK);
    EXPECT_EQ(std::u16string(text), u"%SystemRoot%\\system32\\shell32.dll");
    EXPECT_EQ(icon, -17);
    WORD hotkey = 0;
    ASSERT_EQ(loaded->GetHotkey(&hotkey), S_OK);
    EXPECT_EQ(hotkey, (HOTKEYF_CONTROL | HOTKEYF_ALT) << 8 | 'P');
    int show = 0;
    ASSERT_EQ(loaded->GetShowCmd(&show), S_OK);
    EXPECT_EQ(show, 3);
    // Room for four characters and the null, so the description is cut after "Plan".
    ASSERT_EQ(loaded->GetDescription(text, 5), S_OK);
    EXPECT_EQ(std::u16string(text), u"Plan");
}

TEST_F(ShellLinkTest, PersistFileReportsItsFileAndClass) {
    auto link = NewLink();
    auto file = FileOf(link);
    LPOLESTR name = nullptr;
    // Without a current file the answer is the default name pattern. It is allocated all the same,
    // so the caller frees it for S_FALSE as for S_OK.
    EXPECT_EQ(file->GetCurFile(&name), S_FALSE);
    EXPECT_EQ(std::u16string(name), u"*.lnk");
    CoTaskMemFree(name);
    EXPECT_EQ(file->Save(nullptr, TRUE), E_INVALIDARG);  // no current file yet
    ASSERT_EQ(link->SetPath(Win(u"x.dxf").c_str()), S_OK);
    ASSERT_EQ(file->Save(Win(u"x.lnk").c_str(), TRUE), S_OK);
    ASSERT_EQ(file->GetCurFile(&name), S_OK);
    EXPECT_EQ(std::u16string(name), Win(u"x.lnk"));
    CoTaskMemFree(name);
    CLSID clsid{};
    EXPECT_EQ(file->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_ShellLink);
    // IPersist is the base of IPersistFile but has its own interface id, which QueryInterface must
    // answer as well.
    com::ComPtr<IPersist> persist;
    EXPECT_EQ(link.As(&persist), S_OK);
}

TEST_F(ShellLinkTest, RelativePathComesFromTheShortcutOrTheFileGivenToSetRelativePath) {
    MakeFile(u"Data\\plan.dxf");
    MakeFolder(u"Links\\Deep");
    auto link = NewLink();
    ASSERT_EQ(link->SetPath(Win(u"Data\\plan.dxf").c_str()), S_OK);
    auto file = FileOf(link);
    ASSERT_EQ(file->Save(Win(u"Links\\Deep\\plan.lnk").c_str(), TRUE), S_OK);
    auto own = ParseLinkFile(ReadBytes(u"Links\\Deep\\plan.lnk"));
    ASSERT_TRUE(own.link);
    // Two levels up from T:\Links\Deep is the drive root, and from there the path goes down into
    // Data.
    EXPECT_EQ(own.link->relative_path, u"..\\..\\Data\\plan.dxf");

    // A copy saved elsewhere (remember = FALSE) leaves the current file and the dirty state.
    ASSERT_EQ(link->SetRelativePath(Win(u"Data\\index.txt").c_str(), 0), S_OK);
    ASSERT_EQ(file->Save(Win(u"copy.lnk").c_str(), FALSE), S_OK);
    EXPECT_EQ(file->IsDirty(), S_OK);
    LPOLESTR current = nullptr;
    ASSERT_EQ(file->GetCurFile(&current), S_OK);
    EXPECT_EQ(std::u16string(current), Win(u"Links\\Deep\\plan.lnk"));
    CoTaskMemFree(current);
    auto copy = ParseLinkFile(ReadBytes(u"copy.lnk"));
    ASSERT_TRUE(copy.link);
    EXPECT_EQ(copy.link->relative_path, u".\\plan.dxf");

    // No relative path between drives.
    MapDrive(u'U', u"other drive", DRIVE_FIXED);
    ASSERT_EQ(link->SetRelativePath(u"U:\\x.lnk", 0), S_OK);
    // No name means the current file, which is still plan.lnk in Links\Deep because the copy was
    // not remembered.
    ASSERT_EQ(file->Save(nullptr, TRUE), S_OK);
    auto across = ParseLinkFile(ReadBytes(u"Links\\Deep\\plan.lnk"));
    ASSERT_TRUE(across.link);
    EXPECT_TRUE(across.link->relative_path.empty());
}

TEST_F(ShellLinkTest, ResolveFindsPresentTargetsAndFailsQuietlyForVanishedOnes) {
    MakeFile(u"Data\\plan.dxf");
    MakeFolder(u"Links");
    auto link = SaveAndLoad(Win(u"Data\\plan.dxf"), Win(u"Links\\plan.lnk"));
    EXPECT_EQ(link->Resolve(nullptr, 0x10001), S_OK);
    EXPECT_EQ(PathOf(link, SLGP_SHORTPATH), Win(u"Data\\plan.dxf"));

    // With the file gone no candidate is left: the relative path from T:\Links leads back to the
    // deleted file, and there is no plan.dxf beside the shortcut.
    std::filesystem::remove(Host(u"Data\\plan.dxf"));
    auto gone = NewLink();
    ASSERT_EQ(FileOf(gone)->Load(Win(u"Links\\plan.lnk").c_str(), STGM_READ), S_OK);
    EXPECT_EQ(gone->Resolve(nullptr, 0x10001), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // The flags leave out SLR_NO_UI here, and the failure still comes back as the same error code.
    EXPECT_EQ(gone->Resolve(nullptr, SLR_ANY_MATCH), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(PathOf(gone), Win(u"Data\\plan.dxf"));  // the recorded target stays
}

TEST_F(ShellLinkTest, ResolveFollowsAFolderTreeMovedWithItsShortcut) {
    // The shortcut lives beside its target's folder; both move together: the relative path
    // recorded at save time finds the target again.
    MakeFile(u"Job\\Drawings\\plan.dxf");
    MakeFolder(u"Job\\Links");
    // Needed for the file it writes, so the loaded object is dropped. The shortcut records
    // "..\Drawings\plan.dxf".
    SaveAndLoad(Win(u"Job\\Drawings\\plan.dxf"), Win(u"Job\\Links\\plan.lnk"));
    std::filesystem::rename(Host(u"Job"), Host(u"Archive"));
    auto link = NewLink();
    auto file = FileOf(link);
    ASSERT_EQ(file->Load(Win(u"Archive\\Links\\plan.lnk").c_str(), STGM_READ), S_OK);
    // The recorded T:\Job path is gone. From T:\Archive\Links the relative path gives
    // T:\Archive\Drawings\plan.dxf, while a search beside the shortcut would find nothing.
    EXPECT_EQ(link->Resolve(nullptr, SLR_NO_UI | SLR_UPDATE), S_OK);
    EXPECT_EQ(PathOf(link), Win(u"Archive\\Drawings\\plan.dxf"));

    // SLR_UPDATE saved the new target into the shortcut.
    auto reloaded = NewLink();
    ASSERT_EQ(FileOf(reloaded)->Load(Win(u"Archive\\Links\\plan.lnk").c_str(), STGM_READ), S_OK);
    EXPECT_EQ(PathOf(reloaded), Win(u"Archive\\Drawings\\plan.dxf"));
    // SLR_NOSEARCH rules out the other places, as the next test shows, so success means that the
    // saved target itself exists.
    EXPECT_EQ(reloaded->Resolve(nullptr, SLR_NO_UI | SLR_NOSEARCH), S_OK);
}

TEST_F(ShellLinkTest, ResolveFindsTheTargetsNameBesideTheShortcut) {
    MakeFile(u"Somewhere\\plan.dxf");
    SaveAndLoad(Win(u"Somewhere\\plan.dxf"), Win(u"Somewhere\\plan.lnk"));
    std::filesystem::rename(Host(u"Somewhere"), Host(u"Elsewhere"));
    auto link = NewLink();
    ASSERT_EQ(FileOf(link)->Load(Win(u"Elsewhere\\plan.lnk").c_str(), STGM_READ), S_OK);
    // The file lies right beside the shortcut, yet SLR_NOSEARCH keeps Resolve from looking there.
    // The failed call must leave the object usable, since the next one runs on it.
    EXPECT_EQ(link->Resolve(nullptr, SLR_NO_UI | SLR_NOSEARCH),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(link->Resolve(nullptr, SLR_NO_UI), S_OK);
    EXPECT_EQ(PathOf(link), Win(u"Elsewhere\\plan.dxf"));
    EXPECT_EQ(FileOf(link)->IsDirty(), S_OK);  // changed, not saved without SLR_UPDATE
}

TEST_F(ShellLinkTest, IdListCopiesDescribeTheTarget) {
    MakeFile(u"Data\\plan.dxf");
    auto link = NewLink();
    // Starts as a junk value so that the null below proves GetIDList cleared it, although there
    // was no list to give.
    PIDLIST_ABSOLUTE pidl = reinterpret_cast<PIDLIST_ABSOLUTE>(1);
    EXPECT_EQ(link->GetIDList(&pidl), S_FALSE);
    EXPECT_EQ(pidl, nullptr);
    ASSERT_EQ(link->SetPath(Win(u"Data\\plan.dxf").c_str()), S_OK);
    ASSERT_EQ(link->GetIDList(&pidl), S_OK);
    ASSERT_NE(pidl, nullptr);
    // A list without items is just its two-byte terminator, so a larger size means at least one
    // item.
    EXPECT_GT(ILGetSize(pidl), 2u);

    auto other = NewLink();
    ASSERT_EQ(other->SetIDList(pidl), S_OK);
    // Freed before the path is read, so the check passes only if SetIDList kept nothing that
    // points into the caller's list.
    ILFree(pidl);
    EXPECT_EQ(PathOf(other), Win(u"Data\\plan.dxf"));
}

TEST_F(ShellLinkTest, LoadReportsMissingAndDamagedFiles) {
    auto link = NewLink();
    auto file = FileOf(link);
    EXPECT_EQ(file->Load(Win(u"none.lnk").c_str(), STGM_READ),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));

    // Longer than the 76 bytes of a header, so the parser gets as far as the size field instead of
    // failing on a short file. That field reads "this" as 0x73696874, not 76.
    MakeFile(u"text.lnk",
             "this is not a shortcut, just some text that is long enough to be read "
             "as a header of seventy-six bytes");
    EXPECT_EQ(file->Load(Win(u"text.lnk").c_str(), STGM_READ),
              HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    com::ComPtr<IErrorInfo> error;
    // Fetched right after the failed Load: there is one error object per thread, and a later call
    // could replace it.
    ASSERT_EQ(GetErrorInfo(0, error.Put()), S_OK);
    BSTR description = nullptr;
    ASSERT_EQ(error->GetDescription(&description), S_OK);
    EXPECT_THAT(base::Utf16ToUtf8(description), HasSubstr("header size"));
    SysFreeString(description);
    com::ComPtr<ISupportErrorInfo> supports;
    ASSERT_EQ(link.As(&supports), S_OK);
    EXPECT_EQ(supports->InterfaceSupportsErrorInfo(IID_IPersistFile), S_OK);
}

TEST_F(ShellLinkTest, ResavingALoadedShortcutKeepsUnknownExtraBlocks) {
    MakeFile(u"Data\\plan.dxf");
    auto link = NewLink();
    ASSERT_EQ(link->SetPath(Win(u"Data\\plan.dxf").c_str()), S_OK);
    ASSERT_EQ(FileOf(link)->Save(Win(u"a.lnk").c_str(), TRUE), S_OK);

    // Add a console block (kept) and a tracker block (describes the target) by hand.
    auto parsed = ParseLinkFile(ReadBytes(u"a.lnk"));
    ASSERT_TRUE(parsed.link) << parsed.error;
    // A block starts with its size and its signature, both little-endian: 12 bytes in all,
    // signature 0xA0000002, then four bytes of content.
    std::vector<std::uint8_t> console = {12, 0, 0, 0, 0x02, 0, 0, 0xA0, 1, 2, 3, 4};
    // Size 0x60 and signature 0xA0000003 (bytes 03 00 00 A0), with the content left zero. The size
    // stored in the first byte has to match the length of the vector.
    std::vector<std::uint8_t> tracker(0x60, 0);
    tracker[0] = 0x60;
    tracker[4] = 0x03;
    tracker[7] = 0xA0;
    parsed.link->extra.push_back({0xA0000002, console});
    parsed.link->extra.push_back({kTrackerBlock, tracker});
    WriteBytes(u"a.lnk", WriteLinkFile(*parsed.link));

    auto loaded = NewLink();
    ASSERT_EQ(FileOf(loaded)->Load(Win(u"a.lnk").c_str(), STGM_READ), S_OK);
    // An edit that does not touch the target, so both blocks must stay. The new description also
    // proves that the file was really written again.
    ASSERT_EQ(loaded->SetDescription(u"changed"), S_OK);
    ASSERT_EQ(FileOf(loaded)->Save(nullptr, TRUE), S_OK);
    auto kept = ParseLinkFile(ReadBytes(u"a.lnk"));
    ASSERT_TRUE(kept.link) << kept.error;
    ASSERT_EQ(kept.link->extra.size(), 2u);
    EXPECT_EQ(kept.link->extra[0].bytes, console);
    EXPECT_EQ(kept.link->description, u"changed");

    // A new target drops the block that described the old one.
    MakeFile(u"Data\\other.dxf");
    ASSERT_EQ(loaded->SetPath(Win(u"Data\\other.dxf").c_str()), S_OK);
    ASSERT_EQ(FileOf(loaded)->Save(nullptr, TRUE), S_OK);
    auto retargeted = ParseLinkFile(ReadBytes(u"a.lnk"));
    ASSERT_TRUE(retargeted.link);
    ASSERT_EQ(retargeted.link->extra.size(), 1u);
    EXPECT_EQ(retargeted.link->extra[0].signature, 0xA0000002u);
}

TEST_F(ShellLinkTest, LinkInformationNamesTheVolumeOrTheShare) {
    MakeFile(u"Data\\plan.dxf");
    auto link = NewLink();
    ASSERT_EQ(link->SetPath(Win(u"Data\\plan.dxf").c_str()), S_OK);
    ASSERT_EQ(FileOf(link)->Save(Win(u"local.lnk").c_str(), TRUE), S_OK);
    auto local = ParseLinkFile(ReadBytes(u"local.lnk"));
    // Each optional is tested before the next one is reached through it, and a missing one ends
    // the test here instead of being dereferenced below.
    ASSERT_TRUE(local.link && local.link->link_info && local.link->link_info->volume);
    const LinkVolume& volume = *local.link->link_info->volume;
    EXPECT_EQ(volume.drive_type, DRIVE_FIXED);
    EXPECT_EQ(volume.label, testing::kTestLabel);
    DWORD serial = 0;
    // Win(u"") is the drive root, the form GetVolumeInformationW needs. Asking the volume itself
    // avoids a fixed serial number in the test.
    ASSERT_TRUE(
        GetVolumeInformationW(Win(u"").c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(volume.serial, serial);
    EXPECT_EQ(local.link->link_info->local_base_path, Win(u"Data\\plan.dxf"));
    EXPECT_EQ(local.link->relative_path, u".\\Data\\plan.dxf");

    // Reuses the object that just described a local file, so the volume, the item list and the
    // relative path of the old target must all be gone from the new shortcut.
    ASSERT_EQ(link->SetPath(u"\\\\fileserver\\cad\\Library\\chairs.dwg"), S_OK);
    ASSERT_EQ(FileOf(link)->Save(Win(u"unc.lnk").c_str(), TRUE), S_OK);
    auto unc = ParseLinkFile(ReadBytes(u"unc.lnk"));
    ASSERT_TRUE(unc.link && unc.link->link_info && unc.link->link_info->network);
    EXPECT_FALSE(unc.link->link_info->volume);
    // The split falls after the share name, and joining the two parts with one backslash gives the
    // target again.
    EXPECT_EQ(unc.link->link_info->network->net_name, u"\\\\fileserver\\cad");
    EXPECT_EQ(unc.link->link_info->common_path_suffix, u"Library\\chairs.dwg");
    // A UNC path has no drive letter, and both the item list and the relative path depend on one.
    EXPECT_TRUE(unc.link->id_list.empty());
    EXPECT_TRUE(unc.link->relative_path.empty());
}

}  // namespace
}  // namespace shell
