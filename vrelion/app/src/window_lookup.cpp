/*
 * Resolves a window path one segment at a time, the window found for one segment being where the
 * next is searched. FindFromTop serves the first segment and FindInside the later ones, and both
 * leave the test of a single window to Matches. The first match of a segment is final: when a
 * later segment fails, the search does not go back to try another candidate.
 */
#include "window_lookup.h"

#include <vector>

#include "win/styles.h"
#include "win/window.h"
#include "win/window_class.h"

namespace vrelion::app {

namespace {

std::u16string WindowText(HWND hwnd) {
    WCHAR buffer[512];
    const int length = GetWindowTextW(hwnd, buffer, 512);
    return std::u16string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::u16string WithoutMnemonics(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the ampersand and copies the character after it unchecked, so "&Open" gives "Open"
        // and "A && B" gives "A & B". An ampersand at the very end stays.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        out.push_back(text[i]);
    }
    return out;
}

bool Matches(HWND hwnd, const WindowSegment& segment) {
    switch (segment.kind) {
        case WindowSegment::Kind::kMain:
            // The main frame is known by its handle, which FindScriptWindow uses directly, so no
            // search may match it.
            return false;
        case WindowSegment::Kind::kId:
            return GetWindowLongPtrW(hwnd, GWLP_ID) == segment.id;
        case WindowSegment::Kind::kText: {
            const std::u16string text = WindowText(hwnd);
            return text == segment.text || WithoutMnemonics(text) == segment.text;
        }
        case WindowSegment::Kind::kClass: {
            WCHAR name[256];
            const int length = GetClassNameW(hwnd, name, 256);
            return length > 0 &&
                   std::u16string_view(name, static_cast<std::size_t>(length)) == segment.text;
        }
    }
    return false;
}

HWND FindInside(HWND parent, const WindowSegment& segment) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Skipping a hidden child skips its whole subtree too.
        if (!IsWindowVisible(child)) {
            continue;
        }
        if (Matches(child, segment)) {
            return child;
        }
        if (HWND found = FindInside(child, segment)) {
            return found;
        }
    }
    return nullptr;
}

BOOL CollectTopLevel(HWND hwnd, LPARAM lp) {
    // The LPARAM carries the caller's vector; returning TRUE keeps the enumeration going.
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

HWND FindFromTop(const WindowSegment& segment) {
    std::vector<HWND> top_level;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&top_level));
    for (HWND hwnd : top_level) {
        if (!IsWindowVisible(hwnd)) {
            continue;
        }
        if (Matches(hwnd, segment)) {
            return hwnd;
        }
        if (HWND found = FindInside(hwnd, segment)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

HWND FindScriptWindow(const WindowSpec& spec, HWND main_frame, std::string* error) {
    HWND current = nullptr;
    for (std::size_t i = 0; i < spec.segments.size(); ++i) {
        const WindowSegment& segment = spec.segments[i];
        if (segment.kind == WindowSegment::Kind::kMain) {
            // The frame may have been destroyed since its handle was stored.
            current = IsWindow(main_frame) ? main_frame : nullptr;
        } else {
            // For i above 0 current is not null, because a failed segment returns below.
            current = i == 0 ? FindFromTop(segment) : FindInside(current, segment);
        }
        if (!current) {
            *error = "no visible window matches " + spec.source +
                     (spec.segments.size() > 1 ? " (segment " + std::to_string(i + 1) + ")" : "");
            return nullptr;
        }
    }
    // Null here means the path had no segments and the loop never ran.
    if (!current) {
        *error = "an empty window name";
    }
    return current;
}

}  // namespace vrelion::app
