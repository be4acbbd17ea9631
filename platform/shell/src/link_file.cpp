/*
 * Turns the bytes of a shell link file into a LinkFile and back. Parse reads the header and then,
 * in the file's fixed order, the identifier list, the link information, the strings and the extra
 * blocks; header flags say which of the optional parts are there. A damaged part throws Failure,
 * which ParseLinkFile turns into an error text. WriteLinkFile works the flags out again from what
 * the LinkFile holds and writes the same order, patching sizes and offsets in once they are known.
 * LinkInfoPath joins the path that the link information names.
 */
#include "link_file.h"

#include <algorithm>

#include "ansi_code_page.h"
#include "byte_stream.h"

namespace shell {
namespace {

constexpr DWORD kHeaderSize = 0x4C;
// Flags that describe the file's layout. The writer clears them and sets them again from the
// actual content, so a stale flag cannot announce a part that is not written.
constexpr DWORD kPresenceFlags = kHasLinkTargetIdList | kHasLinkInfo | kHasName | kHasRelativePath |
                                 kHasWorkingDir | kHasArguments | kHasIconLocation | kIsUnicode;
constexpr DWORD kVolumeIdAndLocalBasePath = 0x1;
constexpr DWORD kCommonNetworkRelativeLink = 0x2;
constexpr DWORD kValidDevice = 0x1;
constexpr DWORD kValidNetType = 0x2;
constexpr std::size_t kLinkInfoHeader = 0x1C;
// Eight bytes more than the short header: the offsets of the Unicode local path and of the Unicode
// suffix.
constexpr std::size_t kLinkInfoUnicodeHeader = 0x24;
// 788 bytes: 8 for size and signature, 260 for the ANSI path and 520 for 260 UTF-16 units.
constexpr std::size_t kEnvironmentBlockSize = 0x314;

using Bytes = std::span<const std::uint8_t>;

// Carries the reason out of the nested parse functions; ParseLinkFile catches it.
class Failure {
public:
    explicit Failure(std::string why) : why(std::move(why)) {}
    std::string why;
};

GUID ReadGuid(ByteReader& r) {
    GUID g;
    g.Data1 = r.U32();
    g.Data2 = r.U16();
    g.Data3 = r.U16();
    auto rest = r.Bytes(8);
    if (!rest.empty())
        std::copy(rest.begin(), rest.end(), g.Data4);
    return g;
}

FILETIME ReadFileTime(ByteReader& r) {
    return base::FileTimeFromUInt64(r.U64());
}

// A terminated string at offset inside block; offset 0 means absent.
std::u16string AnsiAt(Bytes block, std::size_t offset, const char* what) {
    // An offset equal to the size is refused as well, since not even a terminator would fit there.
    if (offset >= block.size())
        throw Failure(std::string(what) + " lies outside the link information");
    const auto text = ReadTerminatedAnsi(block.subspan(offset));
    if (!text.found)
        throw Failure(std::string(what) + " has no terminator");
    return AnsiToUtf16(text.text);
}

std::u16string Utf16At(Bytes block, std::size_t offset, const char* what) {
    if (offset >= block.size())
        throw Failure(std::string(what) + " lies outside the link information");
    const auto text = ReadTerminatedUtf16(block.subspan(offset));
    if (!text.found)
        throw Failure(std::string(what) + " has no terminator");
    return text.text;
}

// A sub-structure that starts with its own 32-bit size, inside block.
Bytes SizedPart(Bytes block, std::size_t offset, std::size_t minimum, const char* what) {
    // The first test keeps the unsigned subtraction in the second from wrapping round.
    if (offset > block.size() || block.size() - offset < 4)
        throw Failure(std::string(what) + " lies outside the link information");
    ByteReader r(block.subspan(offset));
    const std::size_t size = r.U32();
    if (size < minimum || size > block.size() - offset)
        throw Failure(std::string(what) + " has an impossible size");
    // Cutting the span to the part's own size means that offsets read from the part cannot reach
    // its neighbours.
    return block.subspan(offset, size);
}

LinkVolume ParseVolume(Bytes volume) {
    ByteReader r(volume);
    // Steps over the size, which SizedPart has already checked.
    r.U32();
    LinkVolume v;
    v.drive_type = r.U32();
    v.serial = r.U32();
    const std::size_t label_offset = r.U32();
    // Four fields fill 0x10 bytes, so a narrow label can start there. The value 0x14 is a marker
    // instead: a fifth field follows with the Unicode label's offset.
    if (label_offset == 0x14) {
        const std::size_t unicode_offset = r.U32();
        // The caller guarantees only the first 0x10 bytes, so the fifth field needs its own check.
        if (!r.Ok())
            throw Failure("the volume id is truncated");
        v.label = Utf16At(volume, unicode_offset, "the volume label");
    } else {
        v.label = AnsiAt(volume, label_offset, "the volume label");
    }
    return v;
}

LinkNetwork ParseNetwork(Bytes part) {
    ByteReader r(part);
    r.U32();
    const DWORD flags = r.U32();
    const std::size_t net_name_offset = r.U32();
    const std::size_t device_offset = r.U32();
    LinkNetwork n;
    n.provider_type = r.U32();
    // Without its flag the type field means nothing, and 0 stands for "no type" when the link is
    // written again.
    if (!(flags & kValidNetType))
        n.provider_type = 0;
    // Five fields end at 0x14, where the names start in the short form. A larger offset means that
    // two Unicode offsets lie between, at 0x14 and 0x18.
    if (net_name_offset > 0x14) {
        const std::size_t net_unicode = r.U32();
        const std::size_t device_unicode = r.U32();
        if (!r.Ok())
            throw Failure("the network link is truncated");
        n.net_name = Utf16At(part, net_unicode, "the share name");
        if ((flags & kValidDevice) && device_unicode)
            n.device_name = Utf16At(part, device_unicode, "the device name");
    } else {
        n.net_name = AnsiAt(part, net_name_offset, "the share name");
        if (flags & kValidDevice)
            n.device_name = AnsiAt(part, device_offset, "the device name");
    }
    return n;
}

// Offsets in this structure count from its first byte, so the span must begin at the size field.
// Its flags decide whether the volume and network parts are read at all.
LinkInfo ParseLinkInfo(Bytes info) {
    ByteReader r(info);
    r.U32();
    const std::size_t header_size = r.U32();
    const DWORD flags = r.U32();
    const std::size_t volume_offset = r.U32();
    const std::size_t local_offset = r.U32();
    const std::size_t network_offset = r.U32();
    const std::size_t suffix_offset = r.U32();
    if (header_size < kLinkInfoHeader || header_size > info.size())
        throw Failure("the link information header has an impossible size");
    std::size_t local_unicode = 0;
    std::size_t suffix_unicode = 0;
    // The Unicode offsets exist only in the longer header; otherwise they stay 0 and the ANSI
    // strings are used.
    if (header_size >= kLinkInfoUnicodeHeader) {
        local_unicode = r.U32();
        suffix_unicode = r.U32();
    }
    if (!r.Ok())
        throw Failure("the link information is truncated");

    LinkInfo out;
    if (flags & kVolumeIdAndLocalBasePath) {
        out.volume = ParseVolume(SizedPart(info, volume_offset, 0x10, "the volume id"));
        // The Unicode path is preferred, because the ANSI one may have lost characters.
        out.local_base_path = local_unicode ? Utf16At(info, local_unicode, "the local path")
                                            : AnsiAt(info, local_offset, "the local path");
    }
    if (flags & kCommonNetworkRelativeLink)
        out.network = ParseNetwork(SizedPart(info, network_offset, 0x14, "the network link"));
    if (suffix_unicode)
        out.common_path_suffix = Utf16At(info, suffix_unicode, "the path suffix");
    else if (suffix_offset)
        out.common_path_suffix = AnsiAt(info, suffix_offset, "the path suffix");
    return out;
}

void CheckIdList(Bytes list) {
    ByteReader r(list);
    for (;;) {
        if (r.Remaining() < 2)
            throw Failure("the item identifier list has no terminator");
        const std::size_t size = r.U16();
        if (size == 0)
            break;
        // An item's size includes its own two bytes: a size of 0x14 leaves 18 to skip. A size of 1
        // is impossible and would make the subtraction wrap.
        if (size < 2 || size - 2 > r.Remaining())
            throw Failure("an item of the identifier list overruns it");
        r.Skip(size - 2);
    }
    // The terminator must be the last thing in the counted range.
    if (r.Remaining() != 0)
        throw Failure("the item identifier list has bytes after its terminator");
}

// The count is in characters, not bytes, and no terminator follows: a count of 5 takes 10 bytes in
// Unicode and 5 in ANSI.
std::u16string ReadCountedString(ByteReader& r, bool unicode, const char* what) {
    const std::size_t count = r.U16();
    const auto bytes = r.Bytes(count * (unicode ? 2 : 1));
    // Checked before the bytes are touched, because the loop below relies on having all of them.
    if (!r.Ok())
        throw Failure(std::string(what) + " runs past the end of the file");
    if (!unicode)
        return AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), count));
    std::u16string text(count, u'\0');
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

// Takes the Unicode path when it is terminated and not empty, else the ANSI one. With neither
// usable the result is empty, which is not an error.
std::u16string EnvironmentTarget(Bytes block) {
    if (block.size() < kEnvironmentBlockSize)
        throw Failure("the environment block is truncated");
    const auto wide = ReadTerminatedUtf16(block.subspan(8 + 260, 520));
    if (wide.found && !wide.text.empty())
        return wide.text;
    const auto narrow = ReadTerminatedAnsi(block.subspan(8, 260));
    return narrow.found ? AnsiToUtf16(narrow.text) : std::u16string();
}

LinkFile Parse(Bytes bytes) {
    if (bytes.size() < kHeaderSize)
        throw Failure("the file is shorter than a shortcut header");
    ByteReader r(bytes);
    if (r.U32() != kHeaderSize)
        throw Failure("the header size is not that of a shortcut");
    if (ReadGuid(r) != kShellLinkClassId)
        throw Failure("the header does not carry the shell link class id");
    LinkFile link;
    link.flags = r.U32();
    link.attributes = r.U32();
    link.creation_time = ReadFileTime(r);
    link.access_time = ReadFileTime(r);
    link.write_time = ReadFileTime(r);
    link.file_size = r.U32();
    link.icon_index = static_cast<int>(r.U32());
    link.show_command = static_cast<int>(r.U32());
    link.hotkey = r.U16();
    // Ten reserved bytes, which bring the header to its full 0x4C.
    r.Skip(2 + 4 + 4);

    if (link.flags & kHasLinkTargetIdList) {
        const std::size_t size = r.U16();
        const auto list = r.Bytes(size);
        if (!r.Ok())
            throw Failure("the item identifier list runs past the end of the file");
        // Only the framing of the items is checked; the bytes are then kept as they are.
        CheckIdList(list);
        link.id_list.assign(list.begin(), list.end());
    }
    if (link.flags & kHasLinkInfo) {
        const std::size_t start = r.Position();
        const std::size_t size = r.U32();
        // The size counts from its own first byte, so it is compared with what is left from there.
        if (!r.Ok() || size < kLinkInfoHeader || size > bytes.size() - start)
            throw Failure("the link information has an impossible size");
        LinkInfo info = ParseLinkInfo(bytes.subspan(start, size));
        // The flag says to ignore this part, yet it is still parsed, so damage in it fails the
        // whole file.
        if (!(link.flags & kForceNoLinkInfo))
            link.link_info = std::move(info);
        // ParseLinkInfo used a reader of its own, so this one still stands just behind the size
        // field.
        r.Seek(start + size);
    }
    // One flag for the whole file decides how all five strings are stored.
    const bool unicode = (link.flags & kIsUnicode) != 0;
    // The strings have no tags, so this order is the file order; WriteLinkFile has to use the same
    // one.
    const std::pair<DWORD, std::u16string*> strings[] = {
        {kHasName, &link.description},
        {kHasRelativePath, &link.relative_path},
        {kHasWorkingDir, &link.working_directory},
        {kHasArguments, &link.arguments},
        {kHasIconLocation, &link.icon_location},
    };
    for (const auto& [flag, field] : strings) {
        if (link.flags & flag)
            *field = ReadCountedString(r, unicode, "a string");
    }

    // Extra data blocks up to the terminal block (a size below 4). Windows always writes the
    // terminal block; a file that ends right after the last block is accepted as well.
    while (r.Remaining() >= 4) {
        const std::size_t start = r.Position();
        const std::size_t size = r.U32();
        if (size < 4)
            break;
        // Eight bytes hold the size and the signature that every block starts with.
        if (size < 8 || size > bytes.size() - start)
            throw Failure("an extra data block has an impossible size");
        const DWORD signature = r.U32();
        const auto block = bytes.subspan(start, size);
        if (signature == kEnvironmentBlock)
            link.environment_target = EnvironmentTarget(block);
        // The whole block is kept, header included, also for signatures that are not understood
        // here, so that writing the link gives it back unchanged.
        link.extra.push_back({signature, std::vector<std::uint8_t>(block.begin(), block.end())});
        r.Seek(start + size);
    }
    return link;
}

void WriteAnsiz(ByteWriter& w, std::u16string_view text) {
    w.Narrowz(Utf16ToAnsi(text));
}

// Tells whether the text survives conversion to the ANSI code page; if not, the writers add a
// Unicode copy.
bool FitsAnsi(std::u16string_view text) {
    bool lossless = false;
    Utf16ToAnsi(text, &lossless);
    return lossless;
}

void WriteVolume(ByteWriter& w, const LinkVolume& v) {
    const std::size_t start = w.Size();
    const bool unicode = !FitsAnsi(v.label);
    // Room for the size, patched at the end when the label's length is known.
    w.U32(0);
    w.U32(v.drive_type);
    w.U32(v.serial);
    if (unicode) {
        // The narrow label's offset 0x14 says "use the Unicode one", which follows at once.
        w.U32(0x14);
        w.U32(0x14);
        w.Utf16z(v.label);
    } else {
        // The label starts right after the four fields.
        w.U32(0x10);
        WriteAnsiz(w, v.label);
    }
    w.PatchU32(start, static_cast<std::uint32_t>(w.Size() - start));
}

// Writes the ANSI names in both forms. The Unicode form has two more offsets, which move the first
// name from 0x14 to 0x1C; ParseNetwork recognises the form by that.
void WriteNetwork(ByteWriter& w, const LinkNetwork& n) {
    const std::size_t start = w.Size();
    const bool unicode = !FitsAnsi(n.net_name) || !FitsAnsi(n.device_name);
    const bool device = !n.device_name.empty();
    w.U32(0);
    w.U32((device ? kValidDevice : 0) | (n.provider_type ? kValidNetType : 0));
    // The slots are counted from here: 0 and 4 for the ANSI names, 8 for the provider type, 12 and
    // 16 for the Unicode names.
    const std::size_t offsets = w.Size();
    w.U32(0);  // net name offset
    w.U32(0);  // device name offset
    w.U32(n.provider_type);
    if (unicode) {
        w.U32(0);
        w.U32(0);
    }
    w.PatchU32(offsets, static_cast<std::uint32_t>(w.Size() - start));
    WriteAnsiz(w, n.net_name);
    if (device) {
        w.PatchU32(offsets + 4, static_cast<std::uint32_t>(w.Size() - start));
        WriteAnsiz(w, n.device_name);
    }
    if (unicode) {
        w.PatchU32(offsets + 12, static_cast<std::uint32_t>(w.Size() - start));
        w.Utf16z(n.net_name);
        if (device) {
            w.PatchU32(offsets + 16, static_cast<std::uint32_t>(w.Size() - start));
            w.Utf16z(n.device_name);
        }
    }
    w.PatchU32(start, static_cast<std::uint32_t>(w.Size() - start));
}

void WriteLinkInfo(ByteWriter& w, const LinkInfo& info) {
    const std::size_t start = w.Size();
    // One string that does not fit is enough to write both of them in Unicode as well.
    const bool unicode = !FitsAnsi(info.local_base_path) || !FitsAnsi(info.common_path_suffix);
    const std::size_t header = unicode ? kLinkInfoUnicodeHeader : kLinkInfoHeader;
    w.U32(0);
    w.U32(static_cast<std::uint32_t>(header));
    w.U32((info.volume ? kVolumeIdAndLocalBasePath : 0) |
          (info.network ? kCommonNetworkRelativeLink : 0));
    // Starts behind size, header size and flags: four slots for the short header (12 to 24), six
    // for the long one (up to 32).
    for (std::size_t i = 12; i < header; i += 4)
        w.U32(0);  // offsets, filled in below
    // The offset of the next byte, counted from the structure's start. It has to be taken before
    // the part it points to is written.
    auto here = [&] { return static_cast<std::uint32_t>(w.Size() - start); };
    if (info.volume) {
        w.PatchU32(start + 12, here());
        WriteVolume(w, *info.volume);
        w.PatchU32(start + 16, here());
        WriteAnsiz(w, info.local_base_path);
    }
    if (info.network) {
        w.PatchU32(start + 20, here());
        WriteNetwork(w, *info.network);
    }
    // The suffix is written even when empty, so its offset always points at a terminated string.
    w.PatchU32(start + 24, here());
    WriteAnsiz(w, info.common_path_suffix);
    if (unicode) {
        if (info.volume) {
            w.PatchU32(start + 28, here());
            w.Utf16z(info.local_base_path);
        }
        w.PatchU32(start + 32, here());
        w.Utf16z(info.common_path_suffix);
    }
    w.PatchU32(start, here());
}

}  // namespace

// Damage ends up in the error text, with no partly filled link, because Parse returns one only
// when it gets to the end.
LinkParseResult ParseLinkFile(std::span<const std::uint8_t> bytes) {
    LinkParseResult result;
    try {
        result.link = Parse(bytes);
    } catch (const Failure& failure) {
        result.error = failure.why;
    }
    return result;
}

std::vector<std::uint8_t> WriteLinkFile(const LinkFile& link) {
    // Flags other than the layout ones pass through. kForceNoLinkInfo goes, since Parse would
    // otherwise drop the link information written here.
    DWORD flags = (link.flags & ~kPresenceFlags & ~kForceNoLinkInfo) | kIsUnicode;
    // The list's size is 16 bits; a list that does not fit is left out (the link
    // information still names the target).
    const bool id_list = !link.id_list.empty() && link.id_list.size() <= 0xFFFF;
    if (id_list)
        flags |= kHasLinkTargetIdList;
    if (link.link_info)
        flags |= kHasLinkInfo;
    const std::pair<DWORD, const std::u16string*> strings[] = {
        {kHasName, &link.description},
        {kHasRelativePath, &link.relative_path},
        {kHasWorkingDir, &link.working_directory},
        {kHasArguments, &link.arguments},
        {kHasIconLocation, &link.icon_location},
    };
    for (const auto& [flag, field] : strings) {
        if (!field->empty())
            flags |= flag;
    }
    bool environment = false;
    for (const ExtraDataBlock& block : link.extra)
        environment = environment || block.signature == kEnvironmentBlock;
    // The flag follows the blocks really present in link.extra, not environment_target, which this
    // function does not write.
    flags = environment ? flags | kHasExpString : flags & ~kHasExpString;

    ByteWriter w;
    w.U32(kHeaderSize);
    w.U32(kShellLinkClassId.Data1);
    w.U16(kShellLinkClassId.Data2);
    w.U16(kShellLinkClassId.Data3);
    w.Bytes(kShellLinkClassId.Data4);
    w.U32(flags);
    w.U32(link.attributes);
    w.U64(base::FileTimeToUInt64(link.creation_time));
    w.U64(base::FileTimeToUInt64(link.access_time));
    w.U64(base::FileTimeToUInt64(link.write_time));
    w.U32(link.file_size);
    w.U32(static_cast<std::uint32_t>(link.icon_index));
    w.U32(static_cast<std::uint32_t>(link.show_command));
    w.U16(link.hotkey);
    w.U16(0);
    w.U32(0);
    w.U32(0);
    if (id_list) {
        // The cast loses nothing, as a list above 0xFFFF bytes was ruled out above.
        w.U16(static_cast<std::uint16_t>(link.id_list.size()));
        w.Bytes(link.id_list);
    }
    if (link.link_info)
        WriteLinkInfo(w, *link.link_info);
    for (const auto& [flag, field] : strings) {
        if (field->empty())
            continue;
        // The count is 16 bits: longer strings are cut (the setters refuse them anyway).
        const std::size_t count = std::min<std::size_t>(field->size(), 0xFFFF);
        w.U16(static_cast<std::uint16_t>(count));
        for (std::size_t i = 0; i < count; ++i)
            w.U16((*field)[i]);
    }
    // Each block still begins with its own size and signature, so the bytes go out as they are.
    for (const ExtraDataBlock& block : link.extra)
        w.Bytes(block.bytes);
    // A size of 0 is the terminal block that ends the parser's loop.
    w.U32(0);
    return w.Take();
}

// A local path wins over a network one when both are there. With neither the result is empty.
std::u16string LinkInfoPath(const LinkInfo& info) {
    // Joined without a separator, so the base path has to bring its own backslash where one is
    // needed.
    if (info.volume && !info.local_base_path.empty())
        return info.local_base_path + info.common_path_suffix;
    if (info.network && !info.network->net_name.empty()) {
        std::u16string path = info.network->net_name;
        if (!info.common_path_suffix.empty()) {
            // A share name usually has no backslash at its end: \\server\share and a.dxf give
            // \\server\share\a.dxf.
            if (path.back() != u'\\')
                path += u'\\';
            path += info.common_path_suffix;
        }
        return path;
    }
    return {};
}

}  // namespace shell
