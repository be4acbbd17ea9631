/*
 * Turns a group resource back into the bytes of a standalone .ico or .cur file. The group's
 * directory is parsed first, and each entry's id leads to an image resource in the same module.
 * The images are held as views until all have been found, and only then are the header, the
 * directory and the pixel data written out in that order. One bad or absent image fails the whole
 * group, so a caller never gets a partial file.
 */
#include "icon_group.h"

#include "blob_reader.h"
#include "win/resource.h"

namespace win {
namespace {

// Low byte first, as the file format wants: 0x1234 is written as 34 12.
void PutU16(std::vector<BYTE>& out, WORD v) {
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}
void PutU32(std::vector<BYTE>& out, DWORD v) {
    PutU16(out, static_cast<WORD>(v));
    PutU16(out, static_cast<WORD>(v >> 16));
}

}  // namespace

std::optional<std::vector<BYTE>> IconFileFromGroup(HMODULE module, std::span<const BYTE> group,
                                                   IconKind kind) {
    const bool cursor = kind == IconKind::kCursor;
    BlobReader in(group);
    const WORD reserved = in.U16();
    const WORD type = in.U16();
    const WORD count = in.U16();
    // The three reads are checked together here. A group of the other kind is refused too, since
    // type 1 means icons and 2 cursors.
    if (in.Failed() || reserved != 0 || type != (cursor ? 2 : 1) || count == 0) {
        return std::nullopt;
    }
    struct Image {
        BYTE width, height, colours;
        WORD field1, field2;  // planes and bit count, or the cursor's hot spot
        std::span<const BYTE> bytes;
    };
    std::vector<Image> images;
    for (WORD i = 0; i < count; ++i) {
        Image image{};
        if (cursor) {
            // CURSORDIR: WORD width, WORD height (twice the image: colour and mask), planes,
            // bit count, DWORD bytes, WORD id.
            image.width = static_cast<BYTE>(in.U16());
            // A 32 by 32 cursor is listed with height 64, so 32 is stored. A size of 256 becomes 0
            // in a BYTE, which is how the file format writes 256.
            image.height = static_cast<BYTE>(in.U16() / 2);
            image.colours = 0;
            in.U16();
            in.U16();
        } else {
            image.width = in.U8();
            image.height = in.U8();
            image.colours = in.U8();
            in.U8();
            image.field1 = in.U16();
            image.field2 = in.U16();
        }
        in.U32();  // the size, which the image resource itself gives
        const WORD id = in.U16();
        if (in.Failed()) {
            return std::nullopt;
        }
        const auto data = ResourceBytes(module, cursor ? RT_CURSOR : RT_ICON, MAKEINTRESOURCEW(id));
        if (!data) {
            return std::nullopt;
        }
        // This is a view of the module's resource, not a copy, so the module must stay loaded
        // until the bytes are appended below.
        image.bytes = *data;
        if (cursor) {
            // A cursor image starts with its hot spot.
            BlobReader hotspot(image.bytes);
            image.field1 = hotspot.U16();
            image.field2 = hotspot.U16();
            if (hotspot.Failed()) {
                return std::nullopt;
            }
            // In a file the hot spot sits in the directory entry, so its 4 bytes must not be
            // repeated before the bitmap.
            image.bytes = image.bytes.subspan(4);
        }
        images.push_back(image);
    }

    std::vector<BYTE> file;
    PutU16(file, 0);
    PutU16(file, cursor ? 2 : 1);
    PutU16(file, count);
    // Image data begins after the 6-byte header and 16 bytes for each entry. With two images the
    // first starts at 38, and the second at 38 plus the first one's size.
    DWORD offset = 6 + 16 * count;
    for (const Image& image : images) {
        file.push_back(image.width);
        file.push_back(image.height);
        file.push_back(image.colours);
        file.push_back(0);
        PutU16(file, image.field1);
        PutU16(file, image.field2);
        PutU32(file, static_cast<DWORD>(image.bytes.size()));
        PutU32(file, offset);
        offset += static_cast<DWORD>(image.bytes.size());
    }
    for (const Image& image : images) {
        file.insert(file.end(), image.bytes.begin(), image.bytes.end());
    }
    return file;
}

}  // namespace win
