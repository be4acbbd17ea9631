// The binary layout of a compiled resource blob, shared by the resource compiler (tools/vrrc),
// which writes it, and the loader, which reads it. docs/resources.md describes it in full.
//
// Everything is little-endian; every record starts on a 4-byte boundary. A blob is:
//   Header, then entry_count Entry records sorted by (type, name), then name strings, then
//   the data of each entry.
// A type or name key below 0x10000 is a numeric id (MAKEINTRESOURCE); a key with kNamedKey set
// holds in its other bits the byte offset of a counted string (DWORD length in UTF-16 units,
// then the units, padded to 4 bytes) that spells the name as the script wrote it. Names compare
// ignoring case.
//
// Data layouts by type:
//   RT_STRING     Win32's: block (id >> 4) + 1 holds 16 strings, each a WORD length and that
//                 many UTF-16 units, no terminator; an absent string has length 0.
//   RT_BITMAP     the image file as it is: a BMP file (with its file header) or a PNG file.
//   RT_ICON       one image of an icon file (DIB or PNG), named by a number the compiler gives.
//   RT_GROUP_ICON Win32's GRPICONDIR: WORD 0, WORD 1, WORD count, then count 14-byte entries
//                 (BYTE width, height, colours, 0; WORD planes, bit count; DWORD bytes;
//                 WORD RT_ICON id).
//   RT_CURSOR     a hot spot (WORD x, y) then one image of a cursor file.
//   RT_GROUP_CURSOR Win32's: WORD 0, WORD 2, WORD count, then count 14-byte entries (WORD
//                 width, height of colour and mask together, planes, bit count; DWORD bytes;
//                 WORD RT_CURSOR id).
//   RT_MENU       a menu level: DWORD item count, then the items; an item is DWORD type
//                 (MFT_*), DWORD state (MFS_*), DWORD id, DWORD flags (kMenuItemPopup), a
//                 counted string; a popup item is followed by its own menu level.
//   RT_DIALOG     DWORD style, extended style, LONG x, y, cx, cy (dialog units), counted
//                 title, counted font name, DWORD font size in points (0: no font), DWORD
//                 control count, then per control: counted class name, DWORD text id
//                 (non-zero: the text is that resource id, as for SS_ICON statics), counted
//                 text, DWORD id, style, extended style, help id, LONG x, y, cx, cy, and four
//                 BYTEs: the resize shares of the left, top, right and bottom edges (0-100).
//   RT_HTML, RT_RCDATA and named types: the file as it is.
//   "AVI"         an animation strip: DWORD frame width, frame height, frame count, frame delay
//                 in milliseconds, then the strip image file (BMP or PNG).
#pragma once

#include <cstddef>

#include "base/types.h"

namespace win::resource_format {

inline constexpr char kMagic[4] = {'V', 'R', 'R', 'S'};
inline constexpr DWORD kVersion = 1;

// The one symbol a module with resources exports: a function that hands out its blob.
inline constexpr char kBlobSymbol[] = "ContoraResourceBlob";
using BlobFunction = const BYTE* (*)(std::size_t* size);

// The numeric resource types (the values behind RT_BITMAP and the others).
inline constexpr WORD kTypeCursor = 1;
inline constexpr WORD kTypeBitmap = 2;
inline constexpr WORD kTypeIcon = 3;
inline constexpr WORD kTypeMenu = 4;
inline constexpr WORD kTypeDialog = 5;
inline constexpr WORD kTypeString = 6;
inline constexpr WORD kTypeRcdata = 10;
inline constexpr WORD kTypeGroupCursor = 12;
inline constexpr WORD kTypeGroupIcon = 14;
inline constexpr WORD kTypeHtml = 23;

inline constexpr DWORD kNamedKey = 0x80000000u;
inline constexpr DWORD kMaxOrdinal = 0xFFFF;

// Header: magic, version, total size of the blob in bytes, number of entries, and the FNV-1a
// hash of every byte after the header, which the loader checks before trusting the offsets.
inline constexpr std::size_t kHeaderSize = 20;
inline constexpr std::size_t kEntrySize = 16;  // type key, name key, data offset, data size

inline constexpr DWORD kMenuItemPopup = 0x1;

// The resource type of animation strips, the name an animation control opens.
inline constexpr char16_t kAnimationType[] = u"AVI";

inline constexpr DWORD kFnvOffset = 2166136261u;
inline constexpr DWORD kFnvPrime = 16777619u;
inline constexpr DWORD Fnv1a(const BYTE* data, std::size_t size, DWORD hash = kFnvOffset) {
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * kFnvPrime;
    }
    return hash;
}

}  // namespace win::resource_format
