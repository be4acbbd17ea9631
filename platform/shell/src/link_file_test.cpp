// The binary shortcut format against files built byte by byte here, as Windows writes them,
// and against damaged files.
#include "link_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "com/com_ptr.h"
#include "id_list_path.h"
#include "shell/shell_link.h"
#include "shell_test_support.h"

namespace shell {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// Appends a 16-bit value with the low byte first, the byte order of the whole format, so the bytes
// come out the same whatever machine runs the test. Bits above the sixteenth are dropped: 0x12345
// is stored as 45 23.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutAnsiz(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}
// Writes one code unit at a time through Put16. The shortcut's description and paths carry a
// character count and pass false; the long name in an item has no count and passes true, which
// adds a two-byte null.
void PutUtf16(Bytes& b, std::u16string_view s, bool terminated) {
    for (char16_t c : s)
        Put16(b, c);
    if (terminated)
        Put16(b, 0);
}
// Overwrites bytes that already exist and does not grow the buffer, so at + 1 must lie inside it.
// The builders put zeros where a size or offset belongs and fill them in with this or Set32 once
// the rest is laid out; the damage cases use both to corrupt a finished file.
void Set16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A file entry item: the primary (8.3) name in ANSI and a 0xBEEF0004 extension block of the
// given version with the long name.
Bytes FileEntry(bool folder, const std::string& short_name, std::u16string_view long_name,
                int version) {
    // The fixed part takes 14 bytes, so the short name starts at offset 14. The item's own size
    // goes in front and is known last, hence the zero here that the final Set16 replaces.
    Bytes item;
    Put16(item, 0);
    item.push_back(folder ? 0x31 : 0x32);
    item.push_back(0);
    Put32(item, folder ? 0 : 0x1234);
    Put32(item, 0x5A2C4B21);  // a FAT date and time
    Put16(item, folder ? 0x10 : 0x20);
    PutAnsiz(item, short_name);
    // The extension block has to start at an even offset. "PROJEC~1" and its null end at 23, so
    // one byte of padding moves the block to 24; "PLANGE~1.DXF" ends at 27 and is padded to 28.
    if (item.size() % 2)
        item.push_back(0);
    const std::size_t ext = item.size();
    Put16(item, 0);
    Put16(item, static_cast<unsigned>(version));
    Put32(item, 0xBEEF0004);
    Put32(item, 0x5A2C4B21);
    Put32(item, 0x5A2C4B21);
    // The first word written in either branch is the offset of the long name, counted from the
    // start of the extension block, so it must match the bytes put before the name. Sixteen bytes
    // come before this point; version 3 adds two words, giving 20 (0x14). Version 8 adds 26 bytes,
    // giving 42 (0x2A), and version 9 four more, giving 46 (0x2E). A field added here without
    // changing that offset would make a reader start in the wrong place.
    if (version == 3) {
        Put16(item, 0x14);
        Put16(item, 0);  // no localised name
    } else {
        Put16(item, version == 9 ? 0x2E : 0x2A);
        Put16(item, 0);
        for (int i = 0; i < 16; ++i)
            item.push_back(i < 6 ? static_cast<std::uint8_t>(0x10 + i) : 0);  // file reference
        Put16(item, 0);
        Put32(item, 0);
        if (version == 9)
            Put32(item, 0);
    }
    PutUtf16(item, long_name, true);
    // The block closes with its own offset inside the item. This must come before the two sizes
    // are set, because both count these two bytes. For the version 9 folder: 24 bytes up to the
    // block, 46 to the name, 28 for "Projects 2024" with its null and 2 here make an item of 100
    // bytes and a block of 76.
    Put16(item, static_cast<unsigned>(ext));
    Set16(item, ext, static_cast<unsigned>(item.size() - ext));
    Set16(item, 0, static_cast<unsigned>(item.size()));
    return item;
}

// Chains four items, computer, drive C:, folder and file, each led by its own size, and closes
// them with a zero size. With version 9 that is 20 + 25 + 100 + 110 + 2 = 257 bytes. The size of
// the list as a whole is not part of the result; BuildWindowsLink writes it in front.
Bytes WindowsIdList(int version) {
    Bytes list;
    const std::uint8_t computer[] = {0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A,
                                     0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
    list.insert(list.end(), std::begin(computer), std::end(computer));
    Bytes drive = {0x19, 0x00, 0x2F, 'C', ':', '\\'};
    drive.resize(0x19, 0);
    list.insert(list.end(), drive.begin(), drive.end());
    for (const Bytes& item : {FileEntry(true, "PROJEC~1", u"Projects 2024", version),
                              FileEntry(false, "PLANGE~1.DXF", u"Plan général.dxf", version)})
        list.insert(list.end(), item.begin(), item.end());
    Put16(list, 0);
    return list;
}

// The bytes of a shortcut together with the positions of the fields that the damage cases
// overwrite, so those cases need no fixed numbers that would go stale when the builder changes.
// The two item list positions stay 0 when the file is built without a list, and are then not
// usable as offsets.
struct WindowsLink {
    Bytes bytes;
    std::size_t id_list_size_at = 0;
    std::size_t first_item_at = 0;
    std::size_t link_info_at = 0;
    std::size_t description_at = 0;
    std::size_t extra_at = 0;
};

// A shortcut to C:\Projects 2024\Plan général.dxf as Windows writes one: header, item list,
// link information with the volume (fixed drive, serial 0x1234ABCD, label "OS") and the
// local path, description, relative path and working directory, a tracker block.
WindowsLink BuildWindowsLink(bool with_id_list = true, int version = 9, bool unicode = true) {
    WindowsLink out;
    Bytes& b = out.bytes;
    Put32(b, 0x4C);
    // The same class id as kShellLinkClassId in its stored form: the first three fields have their
    // bytes reversed, so 00021401 becomes 01 14 02 00, while the last eight bytes keep their
    // written order.
    const std::uint8_t clsid[] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    b.insert(b.end(), std::begin(clsid), std::end(clsid));
    // The flags decide what a reader expects after the header, so they must agree with what is
    // appended below. Bits 0x04, 0x08 and 0x10 announce exactly the three strings written later,
    // in that order; a bit set without its string would make the reader take the following bytes
    // for it.
    Put32(b, (with_id_list ? 0x01 : 0) | 0x02 | 0x04 | 0x08 | 0x10 | (unicode ? 0x80 : 0));
    Put32(b, 0x20);  // archive
    for (int t = 0; t < 3; ++t) {
        Put32(b, 0xD53E8000);  // 2020-01-01 00:00 UTC
        Put32(b, 0x01D5C03C);
    }
    Put32(b, 0x1234);
    Put32(b, 0);  // icon index
    Put32(b, 1);  // SW_SHOWNORMAL
    Put16(b, 0);
    Put16(b, 0);
    Put32(b, 0);
    Put32(b, 0);

    if (with_id_list) {
        const Bytes list = WindowsIdList(version);
        out.id_list_size_at = b.size();
        // This count covers the items and the terminator but not its own two bytes. The header is
        // 76 bytes, so the count stands at 76 and the first item at 78.
        Put16(b, static_cast<unsigned>(list.size()));
        out.first_item_at = b.size();
        b.insert(b.end(), list.begin(), list.end());
    }

    out.link_info_at = b.size();
    // Built in a buffer of its own because the offsets inside count from the start of the link
    // information, not of the file. Set32 can then use info.size() directly: the volume id fills
    // 28 to 46, so the local path goes to 47, and the path with its null takes 34 bytes, which
    // puts the suffix at 81 and the total at 82.
    Bytes info;
    Put32(info, 0);
    Put32(info, 0x1C);
    Put32(info, 0x1);
    Put32(info, 0x1C);  // volume id
    Put32(info, 0);     // local base path, below
    Put32(info, 0);     // no network link
    Put32(info, 0);     // path suffix, below
    // Sixteen bytes of fields and the three of "OS" with its null give 0x13, and the label offset
    // 0x10 counts from the start of the volume id.
    Put32(info, 0x13);  // volume id: size
    Put32(info, 3);     // DRIVE_FIXED
    Put32(info, 0x1234ABCD);
    Put32(info, 0x10);
    PutAnsiz(info, "OS");
    Set32(info, 16, static_cast<std::uint32_t>(info.size()));
    PutAnsiz(info, "C:\\Projects 2024\\Plan g\xE9n\xE9ral.dxf");
    Set32(info, 24, static_cast<std::uint32_t>(info.size()));
    // An empty suffix still needs its null, since the offset set just above points at it.
    PutAnsiz(info, "");
    Set32(info, 0, static_cast<std::uint32_t>(info.size()));
    b.insert(b.end(), info.begin(), info.end());

    out.description_at = b.size();
    for (std::u16string_view s :
         {u"Ground floor", u"..\\Projects 2024\\Plan général.dxf", u"C:\\Projects 2024"}) {
        // The count is in characters, not bytes, and no null follows. "Ground floor" has the count
        // 12 in both forms but takes 24 bytes in UTF-16 and 12 in ANSI.
        Put16(b, static_cast<unsigned>(s.size()));
        if (unicode) {
            PutUtf16(b, s, false);
        } else {
            for (char16_t c : s)  // every character here is in Windows-1252's Latin-1 part
                b.push_back(static_cast<std::uint8_t>(c));
        }
    }

    out.extra_at = b.size();
    Put32(b, 0x60);
    Put32(b, 0xA0000003);
    Put32(b, 0x58);
    Put32(b, 0);
    PutAnsiz(b, "workstation-7");
    // Fills the block with zeros up to the size it declares, 0x60 bytes from its start. The
    // terminal block is looked for right there, so a shorter block would swallow it.
    b.resize(out.extra_at + 0x60, 0);
    Put32(b, 0);  // terminal block
    return out;
}

TEST(ShellLinkFile, ReadsAShortcutBuiltAsWindowsWritesIt) {
    const WindowsLink windows = BuildWindowsLink();
    const LinkParseResult parsed = ParseLinkFile(windows.bytes);
    ASSERT_TRUE(parsed.link) << parsed.error;
    const LinkFile& link = *parsed.link;
    EXPECT_EQ(link.attributes, 0x20u);
    EXPECT_EQ(link.file_size, 0x1234u);
    EXPECT_EQ(link.show_command, 1);
    // The two halves are stored low word first, so 0xD53E8000 followed by 0x01D5C03C reads back as
    // this one value.
    EXPECT_EQ(base::FileTimeToUInt64(link.write_time), 0x01D5C03CD53E8000ull);
    EXPECT_EQ(PathFromIdList(link.id_list), u"C:\\Projects 2024\\Plan général.dxf");
    ASSERT_TRUE(link.link_info && link.link_info->volume);
    EXPECT_EQ(link.link_info->volume->drive_type, 3u);
    EXPECT_EQ(link.link_info->volume->serial, 0x1234ABCDu);
    EXPECT_EQ(link.link_info->volume->label, u"OS");
    EXPECT_EQ(LinkInfoPath(*link.link_info), u"C:\\Projects 2024\\Plan général.dxf");
    EXPECT_EQ(link.description, u"Ground floor");
    EXPECT_EQ(link.relative_path, u"..\\Projects 2024\\Plan général.dxf");
    EXPECT_EQ(link.working_directory, u"C:\\Projects 2024");
    // The terminal block ends the list and is not kept as an entry, so just the tracker block
    // counts. Its stored bytes include the size and signature, hence 0x60 and not 0x58.
    ASSERT_EQ(link.extra.size(), 1u);
    EXPECT_EQ(link.extra[0].signature, kTrackerBlock);
    EXPECT_EQ(link.extra[0].bytes.size(), 0x60u);
}

TEST(ShellLinkFile, ReadsAnsiStrings) {
    // With the Unicode flag clear, the strings hold one byte per character. The é in the relative
    // path is the byte 0xE9 and has to be converted through a code page, which plain ASCII strings
    // would not show.
    const LinkParseResult parsed = ParseLinkFile(BuildWindowsLink(true, 9, false).bytes);
    ASSERT_TRUE(parsed.link) << parsed.error;
    EXPECT_EQ(parsed.link->description, u"Ground floor");
    EXPECT_EQ(parsed.link->relative_path, u"..\\Projects 2024\\Plan général.dxf");
    EXPECT_EQ(parsed.link->working_directory, u"C:\\Projects 2024");
}

TEST(ShellLinkFile, ReadsTheItemListsOfEveryExtensionVersion) {
    // The long name sits at a different offset in the three layouts, 0x14, 0x2A and 0x2E. A reader
    // that assumed one of them would return a wrong name for the others.
    for (int version : {3, 8, 9}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(PathFromIdList(WindowsIdList(version)), u"C:\\Projects 2024\\Plan général.dxf");
    }
}

class ShellLinkFileObject : public testing::ShellTest {};

TEST_F(ShellLinkFileObject, LoadsTheHandBuiltShortcutAndGivesItsPath) {
    // The first round offers both the item list and the link information, the second just the link
    // information. Both must give the same path, so a shortcut without a list is as usable as one
    // with it.
    for (bool with_id_list : {true, false}) {
        SCOPED_TRACE(with_id_list ? "from the item list" : "from the link information");
        WriteBytes(u"windows.lnk", BuildWindowsLink(with_id_list).bytes);
        com::ComPtr<IShellLinkW> link;
        ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(link.Put())),
                  S_OK);
        com::ComPtr<IPersistFile> file;
        ASSERT_EQ(link.As(&file), S_OK);
        ASSERT_EQ(file->Load(Win(u"windows.lnk").c_str(), STGM_READ | STGM_SHARE_DENY_WRITE), S_OK);
        WCHAR path[MAX_PATH];
        WIN32_FIND_DATAW data{};
        ASSERT_EQ(link->GetPath(path, MAX_PATH, &data, 0), S_OK);
        EXPECT_EQ(std::u16string(path), u"C:\\Projects 2024\\Plan général.dxf");
        EXPECT_EQ(std::u16string(data.cFileName), u"Plan général.dxf");
        // In the second round there is no file item, so the 0x1234 can come from nowhere but the
        // header's file size.
        EXPECT_EQ(data.nFileSizeLow, 0x1234u);
        WCHAR description[64];
        ASSERT_EQ(link->GetDescription(description, 64), S_OK);
        EXPECT_EQ(std::u16string(description), u"Ground floor");
    }
}

// A shortcut made on Windows to a file on a share mapped to Z: (no item list): the link
// information holds the share, the device and the path below the share, in ANSI.
Bytes BuildWindowsShareLink() {
    Bytes b;
    Put32(b, 0x4C);
    const std::uint8_t clsid[] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    b.insert(b.end(), std::begin(clsid), std::end(clsid));
    Put32(b, 0x02 | 0x80);
    // Fills the rest of the header with zeros up to its full 76 bytes. No string flags are set, so
    // the link information follows directly, and after it the terminal block.
    b.resize(0x4C, 0);
    Bytes info;
    Put32(info, 0);
    Put32(info, 0x1C);
    Put32(info, 0x2);  // CommonNetworkRelativeLinkAndPathSuffix
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0x1C);  // the network link follows the header
    Put32(info, 0);     // path suffix, below
    // The offsets of the two names count from the start of the network link, while the suffix
    // offset counts from the start of the link information; this position keeps the two apart. The
    // link starts at 28 and takes 20 + 13 + 3 = 36 bytes, so the suffix lands at 64.
    const std::size_t link = info.size();
    Put32(info, 0);           // size
    Put32(info, 0x1 | 0x2);   // ValidDevice | ValidNetType
    Put32(info, 0x14);        // net name
    Put32(info, 0x14 + 13);   // device name, after "\\SERVER\CAD" and its null
    Put32(info, 0x00020000);  // WNNC_NET_LANMAN
    PutAnsiz(info, "\\\\SERVER\\CAD");
    PutAnsiz(info, "Z:");
    Set32(info, link, static_cast<std::uint32_t>(info.size() - link));
    Set32(info, 24, static_cast<std::uint32_t>(info.size()));
    PutAnsiz(info, "Library\\chairs.dwg");
    Set32(info, 0, static_cast<std::uint32_t>(info.size()));
    b.insert(b.end(), info.begin(), info.end());
    Put32(b, 0);
    return b;
}

TEST(ShellLinkFile, ReadsTheShareOfAShortcutMadeOnWindows) {
    const LinkParseResult parsed = ParseLinkFile(BuildWindowsShareLink());
    ASSERT_TRUE(parsed.link) << parsed.error;
    ASSERT_TRUE(parsed.link->link_info && parsed.link->link_info->network);
    const LinkNetwork& network = *parsed.link->link_info->network;
    EXPECT_EQ(network.net_name, u"\\\\SERVER\\CAD");
    EXPECT_EQ(network.device_name, u"Z:");
    EXPECT_EQ(network.provider_type, kNetworkProviderLanman);
    EXPECT_EQ(LinkInfoPath(*parsed.link->link_info), u"\\\\SERVER\\CAD\\Library\\chairs.dwg");
}

TEST_F(ShellLinkFileObject, AShortcutToAShareResolvesThroughItsMappedDrive) {
    // Backs Z: with a test directory that holds the file, while the shortcut names \\SERVER\CAD.
    // Resolving can therefore succeed through the drive letter, but not through the share's own
    // name.
    MapDrive(u'Z', u"share", DRIVE_REMOTE);
    MakeFile(u"share\\Library\\chairs.dwg");
    WriteBytes(u"chairs.lnk", BuildWindowsShareLink());
    com::ComPtr<IShellLinkW> link;
    ASSERT_EQ(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put())),
        S_OK);
    com::ComPtr<IPersistFile> file;
    ASSERT_EQ(link.As(&file), S_OK);
    ASSERT_EQ(file->Load(Win(u"chairs.lnk").c_str(), STGM_READ), S_OK);
    WCHAR path[MAX_PATH];
    ASSERT_EQ(link->GetPath(path, MAX_PATH, nullptr, 0), S_OK);
    EXPECT_EQ(std::u16string(path), u"\\\\SERVER\\CAD\\Library\\chairs.dwg");
    // Checked before the successful Resolve, because that one changes the stored path to the Z:
    // form, as the last GetPath shows, and the link would no longer start from the share. With
    // SLR_NOLINKINFO the recorded device is not used, so the file is not found.
    EXPECT_EQ(link->Resolve(nullptr, SLR_NO_UI | SLR_NOLINKINFO),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(link->Resolve(nullptr, SLR_NO_UI), S_OK);
    ASSERT_EQ(link->GetPath(path, MAX_PATH, nullptr, 0), S_OK);
    EXPECT_EQ(std::u16string(path), u"Z:\\Library\\chairs.dwg");
}

// Fills the fields with values unlike their defaults, so that one left out by the writer or the
// parser shows up. The flags are not compared because writing works them out again. The round trip
// shows that writer and parser agree with each other; the files built by hand tie the parser to
// the layout itself.
TEST(ShellLinkFile, WritesWhatItReads) {
    LinkFile link;
    link.attributes = 0x10;
    link.file_size = 77;
    // A negative index shows that the sign survives the 32-bit field.
    link.icon_index = -3;
    link.show_command = 7;
    link.hotkey = 0x0641;
    link.id_list = IdListForPath(u"C:\\図面\\Grundriß.dxf");
    LinkInfo info;
    // Japanese, German and Cyrillic text together fit no single Windows ANSI code page, so these
    // strings come back unchanged only if the link information carries them as Unicode. Volume and
    // network are both set to show that one does not displace the other.
    info.volume = LinkVolume{2, 0xCAFEF00D, u"Клиент"};
    info.local_base_path = u"C:\\図面\\Grundriß.dxf";
    info.network = LinkNetwork{u"\\\\сервер\\cad", u"Z:", kNetworkProviderLanman};
    info.common_path_suffix = u"plans\\é.dxf";
    link.link_info = info;
    link.description = u"d";
    link.relative_path = u".\\図面\\Grundriß.dxf";
    link.working_directory = u"C:\\図面";
    link.arguments = u"-x \"y\"";
    link.icon_location = u"C:\\i.ico";
    // The bytes are a complete block and must agree with the signature beside them: 12 is the
    // total size, 2, 0, 0, 0xA0 is 0xA0000002 with the low byte first, and the four nines are the
    // content.
    link.extra.push_back({0xA0000002, {12, 0, 0, 0, 2, 0, 0, 0xA0, 9, 9, 9, 9}});

    const LinkParseResult back = ParseLinkFile(WriteLinkFile(link));
    ASSERT_TRUE(back.link) << back.error;
    const LinkFile& r = *back.link;
    EXPECT_EQ(r.attributes, link.attributes);
    EXPECT_EQ(r.file_size, link.file_size);
    EXPECT_EQ(r.icon_index, link.icon_index);
    EXPECT_EQ(r.show_command, link.show_command);
    EXPECT_EQ(r.hotkey, link.hotkey);
    EXPECT_EQ(r.id_list, link.id_list);
    EXPECT_EQ(PathFromIdList(r.id_list), u"C:\\図面\\Grundriß.dxf");
    ASSERT_TRUE(r.link_info && r.link_info->volume && r.link_info->network);
    EXPECT_EQ(r.link_info->volume->drive_type, 2u);
    EXPECT_EQ(r.link_info->volume->serial, 0xCAFEF00Du);
    EXPECT_EQ(r.link_info->volume->label, u"Клиент");
    EXPECT_EQ(r.link_info->local_base_path, info.local_base_path);
    EXPECT_EQ(r.link_info->network->net_name, info.network->net_name);
    EXPECT_EQ(r.link_info->network->device_name, u"Z:");
    EXPECT_EQ(r.link_info->network->provider_type, kNetworkProviderLanman);
    EXPECT_EQ(r.link_info->common_path_suffix, info.common_path_suffix);
    EXPECT_EQ(r.description, link.description);
    EXPECT_EQ(r.relative_path, link.relative_path);
    EXPECT_EQ(r.working_directory, link.working_directory);
    EXPECT_EQ(r.arguments, link.arguments);
    EXPECT_EQ(r.icon_location, link.icon_location);
    ASSERT_EQ(r.extra.size(), 1u);
    EXPECT_EQ(r.extra[0].bytes, link.extra[0].bytes);
}

TEST(ShellLinkFile, DamagedFilesGiveAReasonAndNoLink) {
    // The positions taken from this file hold for the copies too, since the damage writes over
    // bytes in place; the two cases that shorten the data use no positions.
    const WindowsLink good = BuildWindowsLink();
    const std::size_t info = good.link_info_at;
    // One way to break a good file and a part of the error it must give. Matching a part leaves
    // the wording free but still shows that the intended check refused the file, not some other
    // one.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    // The large values also test how limits are compared. A link information size of 0xFFFFFFF0
    // added in 32 bits to its position, 335, wraps round to 319 and would look as if it were
    // inside the file. At the other end, an extra block of size 6 cannot even hold its own size
    // and signature, which take 8 bytes.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "shorter than a shortcut header"},
        {"half a header", [](Bytes& b) { b.resize(40); }, "shorter than a shortcut header"},
        {"header size", [](Bytes& b) { Set32(b, 0, 0x4D); }, "header size"},
        {"class id", [](Bytes& b) { b[4] ^= 0xFF; }, "class id"},
        {"item list longer than the file",
         [&](Bytes& b) { Set16(b, good.id_list_size_at, 0xFFFF); }, "runs past the end"},
        {"item overruns the list", [&](Bytes& b) { Set16(b, good.first_item_at, 0x7000); },
         "overruns"},
        {"item list without terminator",
         [&](Bytes& b) {
             // Reads the list size back from the file to find the terminator, the last two bytes
             // of the list. Overwritten with 0x0101 it no longer ends the list but announces an
             // item of 257 bytes where two are left.
             const std::size_t size = b[good.id_list_size_at] | (b[good.id_list_size_at + 1] << 8);
             Set16(b, good.first_item_at + size - 2, 0x0101);
         },
         "item"},
        {"link information size", [&](Bytes& b) { Set32(b, info, 0xFFFFFFF0); },
         "link information has an impossible size"},
        {"link information header size", [&](Bytes& b) { Set32(b, info + 4, 0x4000); },
         "header has an impossible size"},
        {"volume id outside", [&](Bytes& b) { Set32(b, info + 12, 0x7FFFFFFF); }, "volume id"},
        {"volume id size", [&](Bytes& b) { Set32(b, info + 0x1C, 0x5000); }, "volume id"},
        {"local path outside", [&](Bytes& b) { Set32(b, info + 16, 0x10000); }, "local path"},
        {"label without terminator",
         [&](Bytes& b) {
             // The null of the label is the last of the volume id's 19 bytes, so a size of 18 cuts
             // it off. The label offset then moves to 17, on the "S", which leaves one character
             // and no null before the end.
             Set32(b, info + 0x1C, 0x12);  // the volume id ends before the label's null
             Set32(b, info + 0x1C + 12, 0x11);
         },
         "volume label has no terminator"},
        {"absurd string count", [&](Bytes& b) { Set16(b, good.description_at, 0xFFFF); },
         "runs past the end"},
        {"extra block larger than the file", [&](Bytes& b) { Set32(b, good.extra_at, 0x100000); },
         "extra data block"},
        {"extra block too small", [&](Bytes& b) { Set32(b, good.extra_at, 6); },
         "extra data block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh copy so that the damage of one case does not reach the next.
        Bytes bytes = good.bytes;
        c.damage(bytes);
        const LinkParseResult parsed = ParseLinkFile(bytes);
        EXPECT_FALSE(parsed.link);
        EXPECT_THAT(parsed.error, HasSubstr(c.reason));
    }
}

TEST(ShellLinkFile, EveryTruncationAndEveryByteChangeIsReadSafely) {
    // Run under the address sanitizer this shows that no damage reads outside the data.
    const Bytes good = BuildWindowsLink().bytes;
    // A cut file may still parse, so the rule here is just that there is a link or a reason. A
    // list that does parse also goes through PathFromIdList, whose result does not matter: the
    // point is to walk the damaged items too.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        const LinkParseResult parsed = ParseLinkFile(cut);
        EXPECT_TRUE(parsed.link || !parsed.error.empty()) << size;
        if (parsed.link)
            PathFromIdList(parsed.link->id_list);
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // These values push size and offset fields to their extremes. In the top byte of a 32-bit
        // field, 0x7F gives a huge positive number and 0xFF one that is negative if taken as
        // signed, while 0x00 can clear sizes and terminators.
        for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
            Bytes changed = good;
            changed[at] = value;
            const LinkParseResult parsed = ParseLinkFile(changed);
            EXPECT_TRUE(parsed.link || !parsed.error.empty()) << at;
            if (parsed.link)
                PathFromIdList(parsed.link->id_list);
        }
    }
}

TEST(ShellLinkFile, ItemListsThatAreNotDrivePathsGiveNoPath) {
    Bytes list = WindowsIdList(9);
    // The class id starts at byte 4 of the first item, after the size and two more bytes, so this
    // turns 0xE0 into 0xE1 and leaves the structure of the list intact. It is refused for what it
    // names, not for being damaged.
    list[4] ^= 0x01;  // not the "my computer" class id
    EXPECT_FALSE(PathFromIdList(list));
    const Bytes full = WindowsIdList(9);
    // Keeps the computer item (0x14 bytes) and the drive item (0x19 bytes). The cut drops the
    // terminator with the rest, so a new one has to be added for the list to be well formed.
    Bytes drive_only(full.begin(), full.begin() + 0x14 + 0x19);
    Put16(drive_only, 0);
    EXPECT_EQ(PathFromIdList(drive_only), u"C:\\");
    EXPECT_FALSE(PathFromIdList({}));
    // The computer item alone is a well-formed list, but it names no drive, so there is no path to
    // give, unlike the drive list above, which gives the root.
    Bytes root_only(full.begin(), full.begin() + 0x14);
    Put16(root_only, 0);
    EXPECT_FALSE(PathFromIdList(root_only));
}

}  // namespace
}  // namespace shell
