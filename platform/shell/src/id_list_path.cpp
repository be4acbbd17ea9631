/*
 * Converts between drive paths such as "C:\dir\file" and the binary shell id lists that stand for
 * them. Writing produces a root item, a drive item and one file entry for each part of the path,
 * ended by a zero size; reading walks the same order and checks each item's type by its position.
 * Every item starts with a 16-bit size that counts itself. The path need not exist, since
 * attributes and times from the disk are used when a lookup succeeds and plain defaults otherwise.
 * Unsuitable input gives an empty list when writing and no value when reading.
 */
#include "id_list_path.h"

#include "ansi_code_page.h"
#include "base/guid.h"
#include "base/time.h"
#include "byte_stream.h"
#include "fs/attributes.h"
#include "fs/find.h"

namespace shell {
namespace {

constexpr GUID kMyComputer = base::MakeGuid("{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
constexpr std::uint8_t kRootItemType = 0x1F;
constexpr std::uint8_t kMyComputerSortIndex = 0x50;
constexpr std::uint8_t kDriveItemType = 0x2F;
constexpr std::size_t kDriveItemSize = 0x19;  // as Windows writes it: "X:\" padded with zeros
constexpr std::uint8_t kFolderItemType = 0x31;
constexpr std::uint8_t kFileItemType = 0x32;
constexpr std::uint8_t kUnicodeNameFlag = 0x04;  // the primary name is UTF-16
constexpr std::uint32_t kFileEntryExtension = 0xBEEF0004;
// The extension version Windows 8.1 and later write; its long name starts 46 bytes in.
constexpr std::uint16_t kExtensionVersion = 9;
constexpr std::uint16_t kExtensionIdentifier = 0x2E;

// Writes the first three parts as integers and the last eight bytes as they stand; PathFromIdList
// reads them back in the same order.
void WriteGuid(ByteWriter& w, const GUID& g) {
    w.U32(g.Data1);
    w.U16(g.Data2);
    w.U16(g.Data3);
    w.Bytes(g.Data4);
}

// FILETIME (UTC) as the 32-bit FAT date (low word) and time (high word); 0 before 1980.
std::uint32_t FatDateTime(const FILETIME& time) {
    SYSTEMTIME st{};
    // The year has seven bits counted from 1980, so 2107 is the last one that fits. Times outside
    // the range, or that cannot be converted, become 0.
    if (base::FileTimeToUInt64(time) == 0 || !FileTimeToSystemTime(&time, &st) || st.wYear < 1980 ||
        st.wYear > 2107)
        return 0;
    // For 15 March 2024, 12:30:10, the date is (44 << 9) | (3 << 5) | 15 = 0x586F and the time is
    // (12 << 11) | (30 << 5) | 5 = 0x63C5, which gives 0x63C5586F. Seconds are stored in steps of
    // two.
    const std::uint32_t date = ((st.wYear - 1980u) << 9) | (st.wMonth << 5) | st.wDay;
    const std::uint32_t clock = (st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2u);
    return date | (clock << 16);
}

void WriteFileEntry(ByteWriter& w, std::u16string_view name, bool is_last,
                    const WIN32_FIND_DATAW* found) {
    // Without data from the disk the position decides: the last part counts as a file, the ones
    // before it as folders.
    const bool is_folder =
        found ? (found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 : !is_last;
    bool ansi_ok = false;
    const std::string ansi = Utf16ToAnsi(name, &ansi_ok);
    // A name that the ANSI code page can express is stored that way; otherwise the flag marks the
    // primary name as UTF-16, and the reader picks its decoder by it.
    std::uint8_t type = is_folder ? kFolderItemType : kFileItemType;
    if (!ansi_ok)
        type |= kUnicodeNameFlag;

    const std::size_t start = w.Size();
    w.U16(0);  // size, filled in below
    w.U8(type);
    w.U8(0);
    // Only the low 32 bits of the size fit here, and folders store 0.
    w.U32(found && !is_folder ? found->nFileSizeLow : 0);
    w.U32(found ? FatDateTime(found->ftLastWriteTime) : 0);
    w.U16(static_cast<std::uint16_t>(found ? found->dwFileAttributes & 0xFFFF
                                           : (is_folder ? FILE_ATTRIBUTE_DIRECTORY : 0)));
    if (ansi_ok) {
        w.Narrowz(ansi);
        // Pads so that the extension block starts at an even offset. The fields before the name
        // take 14 bytes, so "ab" with its terminator ends at 17 and needs a zero, while "abc" ends
        // at 18.
        if ((w.Size() - start) % 2)
            w.U8(0);
    } else {
        w.Utf16z(name);
    }

    const std::size_t extension = w.Size();
    w.U16(0);  // extension size, filled in below
    w.U16(kExtensionVersion);
    w.U32(kFileEntryExtension);
    w.U32(found ? FatDateTime(found->ftCreationTime) : 0);
    w.U32(found ? FatDateTime(found->ftLastAccessTime) : 0);
    w.U16(kExtensionIdentifier);
    w.U16(0);
    w.U64(0);  // NTFS file reference: none here
    w.U64(0);
    w.U16(0);  // no localised name
    w.U32(0);
    w.U32(0);
    // The fields above must add up to exactly 46 bytes, because LongNameOf looks for the name at
    // that distance in version 9 blocks.
    w.Utf16z(name);
    // The item's last two bytes tell where the extension starts, which is how a reader finds it
    // without parsing the primary name.
    w.U16(static_cast<std::uint16_t>(extension - start));
    // Both sizes are known only now. The extension's size includes the offset just written, so
    // patching has to come last.
    w.PatchU16(extension, static_cast<std::uint16_t>(w.Size() - extension));
    w.PatchU16(start, static_cast<std::uint16_t>(w.Size() - start));
}

bool IsDrivePath(std::u16string_view path) {
    if (path.size() < 2 || path[1] != u':')
        return false;
    const char16_t letter = path[0];
    if (!((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z')))
        return false;
    // Accepts "C:" and "C:\dir" but not "C:dir", which is relative to the drive's current
    // directory.
    return path.size() == 2 || path[2] == u'\\';
}

// The long name of a file entry item from its 0xBEEF0004 extension block, found through
// the offset in the item's last two bytes.
std::optional<std::u16string> LongNameOf(std::span<const std::uint8_t> item, std::size_t name_end) {
    if (item.size() < name_end + 2)
        return std::nullopt;
    ByteReader tail(item.subspan(item.size() - 2));
    const std::size_t offset = tail.U16();
    // The block must start after the primary name and leave room for its 8 bytes of size, version
    // and signature.
    if (offset < name_end || offset + 8 > item.size())
        return std::nullopt;
    ByteReader ext(item.subspan(offset));
    const std::size_t size = ext.U16();
    const std::uint16_t version = ext.U16();
    // The signature is read first in this condition because it is the next field after the
    // version. The size must stay inside the item, as the name is searched for within it.
    if (ext.U32() != kFileEntryExtension || size > item.size() - offset || version < 3)
        return std::nullopt;
    // Later versions put more fields before the name, so its position depends on the version.
    const std::size_t name_at = version >= 9 ? 46 : version == 8 ? 42 : version == 7 ? 38 : 20;
    if (name_at >= size)
        return std::nullopt;
    const auto name = ReadTerminatedUtf16(item.subspan(offset + name_at, size - name_at));
    if (!name.found || name.text.empty())
        return std::nullopt;
    return name.text;
}

std::optional<std::u16string> FileEntryName(std::span<const std::uint8_t> item) {
    constexpr std::size_t kNameAt = 14;
    if (item.size() <= kNameAt)
        return std::nullopt;
    const bool unicode = (item[2] & kUnicodeNameFlag) != 0;
    std::u16string primary;
    std::size_t name_end;
    if (unicode) {
        const auto text = ReadTerminatedUtf16(item.subspan(kNameAt));
        if (!text.found)
            return std::nullopt;
        primary = text.text;
        // Two bytes for each UTF-16 unit, including the terminator.
        name_end = kNameAt + (primary.size() + 1) * 2;
    } else {
        const auto text = ReadTerminatedAnsi(item.subspan(kNameAt));
        if (!text.found)
            return std::nullopt;
        primary = AnsiToUtf16(text.text);
        // Counted in the original bytes and not in the converted text, since one character may
        // take several bytes in the code page.
        name_end = kNameAt + text.text.size() + 1;
    }
    // The long name is preferred. The primary one serves when the extension is absent or does not
    // check out, and an empty one counts as no name.
    if (auto long_name = LongNameOf(item, name_end))
        return long_name;
    if (primary.empty())
        return std::nullopt;
    return primary;
}

}  // namespace

std::vector<std::uint8_t> IdListForPath(std::u16string_view path) {
    if (!IsDrivePath(path))
        return {};
    ByteWriter w;
    // 20 bytes: the size itself, the type, the sort index and the 16 bytes of the class id.
    w.U16(0x14);
    w.U8(kRootItemType);
    w.U8(kMyComputerSortIndex);
    WriteGuid(w, kMyComputer);

    const std::size_t drive = w.Size();
    w.U16(static_cast<std::uint16_t>(kDriveItemSize));
    w.U8(kDriveItemType);
    // Lower-case drive letters are stored in upper case.
    w.U8(static_cast<std::uint8_t>(path[0] >= u'a' ? path[0] - (u'a' - u'A') : path[0]));
    w.U8(':');
    w.U8('\\');
    // Six bytes are written so far, so 19 zeros complete the 25.
    while (w.Size() - drive < kDriveItemSize)
        w.U8(0);

    std::u16string prefix(path.substr(0, 2));
    // Starts behind "C:\". For a bare "C:" this is already past the end, so the list stops after
    // the drive item.
    std::size_t at = 3;
    while (at <= path.size()) {
        std::size_t end = path.find(u'\\', at);
        if (end == std::u16string_view::npos)
            end = path.size();
        const std::u16string_view name = path.substr(at, end - at);
        // Doubled and trailing backslashes give empty parts, which are skipped.
        if (!name.empty()) {
            prefix += u'\\';
            // The prefix grows by one part each round, so every folder on the way is looked up by
            // its own full path.
            prefix += name;
            WIN32_FIND_DATAW found{};
            HANDLE find = FindFirstFileW(prefix.c_str(), &found);
            const bool exists = find != INVALID_HANDLE_VALUE;
            if (exists)
                FindClose(find);
            // Looks past any trailing backslashes, so "dir" in "C:\dir\" still counts as the last
            // part.
            const bool is_last = path.find_first_not_of(u'\\', end) == std::u16string_view::npos;
            WriteFileEntry(w, name, is_last, exists ? &found : nullptr);
        }
        at = end + 1;
    }
    // A size of zero ends the list.
    w.U16(0);
    return w.Take();
}

std::optional<std::u16string> PathFromIdList(std::span<const std::uint8_t> list) {
    ByteReader r(list);
    std::u16string path;
    int index = 0;
    while (r.Remaining() >= 2) {
        const std::size_t size = r.U16();
        if (size == 0)
            break;
        // The smallest item has its size and a type byte, which the code below reads. The size
        // includes its own two bytes, which are already consumed, hence the subtraction.
        if (size < 3 || size - 2 > r.Remaining())
            return std::nullopt;
        // The reader stands just behind the size field, so going back two bytes makes offsets in
        // the item count from its start.
        const auto item = list.subspan(r.Position() - 2, size);
        r.Skip(size - 2);
        const std::uint8_t type = item[2];
        if (index == 0) {
            // The "my computer" root: its class id follows the type and the sort index.
            if (type != kRootItemType || size < 0x14)
                return std::nullopt;
            ByteReader id(item.subspan(4, 16));
            GUID g;
            g.Data1 = id.U32();
            g.Data2 = id.U16();
            g.Data3 = id.U16();
            auto rest = id.Bytes(8);
            std::copy(rest.begin(), rest.end(), g.Data4);
            if (g != kMyComputer)
                return std::nullopt;
        } else if (index == 1) {
            // Only the upper half of the type is compared, so other drive types than the one
            // written here are accepted too.
            if ((type & 0xF0) != 0x20)
                return std::nullopt;
            const auto root = ReadTerminatedAnsi(item.subspan(3));
            const std::u16string drive = AnsiToUtf16(root.text);
            if (!root.found || !IsDrivePath(drive))
                return std::nullopt;
            // Drops the backslash, because each following name brings its own.
            path = drive.substr(0, 2);
        } else {
            // Covers folders and files, with or without the Unicode flag: 0x31, 0x32, 0x35 and
            // 0x36.
            if ((type & 0xF0) != 0x30)
                return std::nullopt;
            auto name = FileEntryName(item);
            // A backslash inside a name would add a level that the list does not have.
            if (!name || name->find(u'\\') != std::u16string::npos)
                return std::nullopt;
            path += u'\\';
            path += *name;
        }
        ++index;
    }
    // The root item alone names no path, so at least the drive item must have been read.
    if (!r.Ok() || index < 2)
        return std::nullopt;
    if (index == 2)
        path += u'\\';  // the drive's root
    return path;
}

}  // namespace shell
