// LoadImageW and the calls built on it: bitmaps, icons and cursors from resources or files,
// and image lists cut from bitmap strips.

#include "win/load_image.h"

#include <optional>
#include <vector>

#include "base/error.h"
#include "fs/files.h"
#include "icon_group.h"
#include "win/bitmap.h"
#include "win/cursor.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/gdi_objects.h"
#include "win/image_data.h"
#include "win/resource.h"
#include "win/sys_metrics.h"

namespace {

// Reads in chunks until the end, so the size need not be known beforehand. An empty file gives an
// empty vector, while a file that can't be opened or read gives nothing.
std::optional<std::vector<BYTE>> ReadWholeFile(LPCWSTR path) {
    const HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::vector<BYTE> bytes;
    BYTE chunk[64 * 1024];
    DWORD read = 0;
    bool ok = true;
    // A successful read of 0 bytes is the end of the file. A failed read also stops the loop but
    // leaves ok false, which is how the two are told apart after the handle is closed.
    while ((ok = ReadFile(file, chunk, sizeof chunk, &read, nullptr) != FALSE) && read > 0) {
        bytes.insert(bytes.end(), chunk, chunk + read);
    }
    CloseHandle(file);
    if (!ok) {
        return std::nullopt;
    }
    return bytes;
}

// Works in two steps: the group is rebuilt into file bytes, then decoded by the same call that
// LoadImageW uses for icon files. Choosing among the group's images for cx and cy is thus left to
// that decoder.
HICON IconFromResource(HINSTANCE instance, LPCWSTR name, win::IconKind kind, int cx, int cy) {
    const bool cursor = kind == win::IconKind::kCursor;
    const auto group = win::ResourceBytes(instance, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name);
    if (!group) {
        return nullptr;
    }
    const auto file = win::IconFileFromGroup(instance, *group, kind);
    if (!file) {
        // Whatever stopped the rebuilding, including a listed image that is absent, is reported as
        // bad data. A missing group returns earlier and keeps the error of the lookup.
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return gdi::CreateIconFromIcoData(*file, cx, cy);
}

// A null instance asks for the system's icons and cursors first.
HICON SystemIconOrCursor(LPCWSTR name, UINT type, int size) {
    // A miss here is not yet a failure, because LoadImageW goes on to the module's own resources.
    // The caller's last error is therefore put back.
    const DWORD error = GetLastError();
    const HICON system =
        type == IMAGE_ICON ? gdi::LoadSystemIcon(name, size) : gdi::LoadSystemCursor(name);
    if (!system) {
        SetLastError(error);
    }
    return system;
}

}  // namespace

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (!name || (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Zero is replaced only when LR_DEFAULTSIZE is given, and for each dimension separately: cx 16
    // with cy 0 keeps 16 and takes the system height. Without the flag a zero goes on to the
    // decoder as it is.
    if (type != IMAGE_BITMAP && (flags & LR_DEFAULTSIZE)) {
        cx = cx ? cx : GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
        cy = cy ? cy : GetSystemMetrics(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR);
    }
    if (flags & LR_LOADFROMFILE) {
        // An integer id is no pointer to text, so it must be refused before it is used as a path.
        if (IS_INTRESOURCE(name)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const auto bytes = ReadWholeFile(name);
        if (!bytes) {
            return nullptr;
        }
        if (type == IMAGE_BITMAP) {
            return gdi::CreateBitmapFromImageData(*bytes);
        }
        return gdi::CreateIconFromIcoData(*bytes, cx, cy);
    }
    if (type == IMAGE_BITMAP) {
        const auto data = win::ResourceBytes(instance, RT_BITMAP, name);
        return data ? gdi::CreateBitmapFromImageData(*data) : nullptr;
    }
    // When the system has no such icon or cursor, control falls through and the name is looked up
    // with the null instance.
    if (!instance) {
        if (HICON system = SystemIconOrCursor(name, type, cx)) {
            return system;
        }
    }
    return IconFromResource(
        instance, name, type == IMAGE_ICON ? win::IconKind::kIcon : win::IconKind::kCursor, cx, cy);
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// The zero sizes together with LR_DEFAULTSIZE ask for the system icon size.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HCURSOR>(LoadImageW(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

namespace {

// A bitmap's pixels can be read only while it is selected into a device context. The old object is
// selected again before the context goes, so that the caller can later delete the bitmap.
COLORREF TopLeftColour(HBITMAP bitmap) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

// Makes a list with one icon in it. The width asked for serves as the height too, but the list
// takes its size from the icon that was actually loaded.
HIMAGELIST ListFromIcon(HINSTANCE instance, LPCWSTR name, int cx, int grow, UINT flags) {
    const auto icon = static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, cx, cx, flags));
    if (!icon) {
        return nullptr;
    }
    const SIZE size = gdi::GetIconSize(icon);
    HIMAGELIST list = ImageList_Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 1, grow);
    if (list && ImageList_AddIcon(list, icon) < 0) {
        ImageList_Destroy(list);
        list = nullptr;
    }
    // The list holds its own copy of the image, so the icon is released whether or not adding it
    // worked.
    DestroyIcon(icon);
    return list;
}

}  // namespace

HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF mask,
                                UINT type, UINT flags) {
    if (cx < 0 || (type != IMAGE_BITMAP && type != IMAGE_ICON)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (type == IMAGE_ICON) {
        return ListFromIcon(instance, name, cx, grow, flags);
    }
    const auto bitmap = static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, flags));
    if (!bitmap) {
        return nullptr;
    }
    BITMAP info;
    GetObjectW(bitmap, sizeof info, &info);
    // With cx 0 the images are square: a strip 48 wide and 16 high is cut into pieces 16 wide.
    cx = cx ? cx : info.bmHeight;
    // This must come before the list is created, since the resolved colour decides whether the
    // list gets a mask.
    if (mask == CLR_DEFAULT) {
        mask = TopLeftColour(bitmap);
    }
    // A remainder is dropped, so a strip 50 wide cut at 16 counts 3 images. The test for a
    // positive cx keeps the division from having a zero divisor.
    const int count = cx > 0 ? info.bmWidth / cx : 0;
    HIMAGELIST list = ImageList_Create(
        cx, info.bmHeight, ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0), count, grow);
    if (list) {
        const int added = mask != CLR_NONE ? ImageList_AddMasked(list, bitmap, mask)
                                           : ImageList_Add(list, bitmap, nullptr);
        if (added < 0) {
            ImageList_Destroy(list);
            list = nullptr;
        }
    }
    // The pixels were copied into the list, so the strip is deleted on success and failure alike.
    DeleteObject(bitmap);
    return list;
}
