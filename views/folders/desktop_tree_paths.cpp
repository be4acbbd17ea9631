// Paths in the folders tab: the path an item stands for, and going to the item of a path.
#include "framework/module_state.h"
#include "framework/wait_cursor.h"
#include "fs/attributes.h"
#include "palette/module_pointers.h"
#include "palette/tree_ctrl.h"
#include "views/folders/desktop_expansion.h"
#include "views/folders/desktop_view.h"
#include "win/message_queue.h"

namespace {

constexpr UINT kFavoritesText = 15142;

// A text's part from "http:", "file:" or "ftp:" on; empty when it names no such scheme.
CString SchemePart(const CString& text) {
    for (LPCWSTR scheme : {u"http:", u"file:", u"ftp:"}) {
        const int at = text.Find(scheme);
        if (at >= 0)
            return text.Mid(at);
    }
    return CString();
}

// "Data (E:)" as a path component: "E:\"; empty for a text that is not a drive's.
CString DriveRootPart(const CString& text) {
    const int at = text.Find(u":)");
    if (at < 1)
        return CString();
    return text.Mid(at - 1, 2) + u"\\";
}

// An item's text as a path component: the scheme part, a drive's root, or the text itself.
CString ComponentOfText(const CString& text) {
    CString part = SchemePart(text);
    if (part.IsEmpty())
        part = DriveRootPart(text);
    return part.IsEmpty() ? text : part;
}

CString Joined(const CString& first, const CString& rest) {
    if (rest.IsEmpty())
        return first;
    if (!first.IsEmpty() && first.GetAt(first.GetLength() - 1) == u'\\')
        return first + rest;
    return first + u"\\" + rest;
}

bool StartsWithNoCase(const CString& text, const CString& prefix) {
    return text.GetLength() >= prefix.GetLength() &&
           text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

// The path's components, empty ones dropped; "C:" becomes "C:\".
std::vector<CString> Components(const CString& path) {
    std::vector<CString> parts;
    int start = 0;
    while (start <= path.GetLength()) {
        int end = path.Find(u'\\', start);
        if (end < 0)
            end = path.GetLength();
        CString part = path.Mid(start, end - start);
        if (part.GetLength() == 2 && part.GetAt(1) == u':')
            part += u"\\";
        if (!part.IsEmpty())
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Sets a flag for one scope.
class FlagScope {
public:
    explicit FlagScope(bool* flag) : m_flag(flag), m_was(*flag) { *flag = true; }
    ~FlagScope() { *m_flag = m_was; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool* m_flag;
    bool m_was;
};

}  // namespace

CString VrCtDesktopView::ItemPath(HTREEITEM item) const {
    if (!item || !m_tree || !m_tree->GetSafeHwnd())
        return CString();
    if (auto mapped = m_itemPaths.find(item); mapped != m_itemPaths.end())
        return mapped->second;
    CString path;
    bool collected = false;
    for (HTREEITEM current = item; current; current = m_tree->GetParentItem(current)) {
        if (current == m_desktopItem) {
            path = collected ? Joined(DesktopDirectory(), path) : DesktopDirectory();
            break;
        }
        if (current == m_computerItem || current == m_networkItem ||
            current == m_entireNetworkItem) {
            if (!collected)
                path = m_tree->GetItemText(current);
            break;
        }
        path = collected ? Joined(ComponentOfText(m_tree->GetItemText(current)), path)
                         : ComponentOfText(m_tree->GetItemText(current));
        collected = true;
        const _ItemInfo* record = RecordOf(current);
        if (record && record->network_display_type == 2) {
            path = u"\\\\" + path;
            break;
        }
    }
    // The Favorites folder is shown under another name: its path uses the real one.
    LoadFavoritesFolder();
    CString shown;
    CTemporaryResourceOverride resources(contora::Pointers().resources);
    if (!m_favoritesPath.IsEmpty() && shown.LoadString(kFavoritesText)) {
        const CString shown_path = m_favoritesParent + u"\\" + shown;
        if (path == shown_path || path.Find(shown_path + u"\\") >= 0)
            path.Replace(shown_path, m_favoritesPath);
    }
    return path;
}

HTREEITEM VrCtDesktopView::FindChild(HTREEITEM item, const CString& component) const {
    for (HTREEITEM child = m_tree->GetChildItem(item); child;
         child = m_tree->GetNextSiblingItem(child)) {
        const CString text = m_tree->GetItemText(child);
        if (!text.IsEmpty() && ComponentOfText(text).CompareNoCase(component) == 0)
            return child;
    }
    return nullptr;
}

BOOL VrCtDesktopView::GoToPath(LPCWSTR path) {
    if (!path || !*path || !m_tree || !m_tree->GetSafeHwnd() || !m_desktopItem)
        return FALSE;
    // A locked selection cannot move; going on would rebuild the items around the selected one
    // (deleting it) and then be refused, leaving no selection.
    if (!IsSelectionUnlocked()) {
        MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    CWaitCursor wait;
    const CString target(path);
    const CString name = target.Mid(target.ReverseFind(u'\\') + 1);
    const CString extension = ExtensionOfPath(name);
    if (!extension.IsEmpty() && extension.Find(u' ') < 0 && !RegisteredTypeOf(name) &&
        !IsSpecialFileType(extension)) {
        const DWORD attributes = GetFileAttributesW(target);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return FALSE;
    }
    const CString desktop = DesktopDirectory();
    if (target.CompareNoCase(m_tree->GetItemText(m_desktopItem)) == 0 ||
        (!desktop.IsEmpty() && target.CompareNoCase(desktop) == 0))
        return m_tree->SelectItem(m_desktopItem);

    HTREEITEM start = nullptr;
    CString rest;
    CString below_desktop = desktop;
    if (!below_desktop.IsEmpty() && below_desktop.GetAt(below_desktop.GetLength() - 1) != u'\\')
        below_desktop += u"\\";
    if (!desktop.IsEmpty() && StartsWithNoCase(target, below_desktop)) {
        start = m_desktopItem;
        rest = target.Mid(below_desktop.GetLength());
    } else if (StartsWithNoCase(target, u"\\\\")) {
        // The network's resources are not listed yet.
        return FALSE;
    } else if (target.GetLength() >= 2 && target.GetAt(1) == u':') {
        start = m_computerItem;
        rest = target;
    }
    if (!start)
        return FALSE;
    bool complete = false;
    HTREEITEM reached = nullptr;
    {
        // Hidden entries on the way are reached; the selection below shows the palette with
        // the user's filter again.
        FlagScope show_all(&m_showAll);
        m_goingTo = target;
        m_goingTo.TrimRight(u'\\');
        m_filledTarget = nullptr;
        reached = DescendTo(start, rest, &complete);
        m_goingTo.Empty();
    }
    const bool selected = reached && m_tree->SelectItem(reached);
    m_filledTarget = nullptr;
    if (!selected)
        return FALSE;
    return complete ? TRUE : FALSE;
}

HTREEITEM VrCtDesktopView::DescendTo(HTREEITEM start, const CString& rest, bool* complete) {
    const std::vector<CString> parts = Components(rest);
    HTREEITEM current = start;
    std::size_t matched = 0;
    for (const CString& part : parts) {
        if (!(m_tree->GetItemState(current, TVIS_EXPANDED) & TVIS_EXPANDED))
            m_tree->Expand(current, TVE_EXPAND);
        HTREEITEM child = FindChild(current, part);
        for (int attempt = 0; !child && attempt < 2; ++attempt) {
            if (!IsExtensionNode(current))
                RefreshSubtree(current);
            if (attempt == 0)
                child = FindChild(current, part);
        }
        if (!child)
            break;
        current = child;
        ++matched;
        // Listed before with the hidden ones left out, a folder may show no children although
        // the path goes on inside it.
        if (!m_tree->GetChildItem(current) && matched < parts.size() && IsFolderItem(current))
            RefreshSubtree(current);
        if (!m_tree->GetChildItem(current))
            break;
        contora::views::ResetExpansionFlag();
        m_tree->Expand(current, TVE_EXPAND);
        if (!contora::views::ExpansionFlag() && IsFolderItem(current) &&
            !RegisteredTypeOf(m_tree->GetItemText(current))) {
            // Expanded once before: the control sends no notification, so the children are
            // rebuilt here.
            DeleteChildren(current);
            int filled = 0;
            if (PrepareLocation(current, nullptr) == 2)
                filled = FillFolderItem(current, ItemPath(current), nullptr);
            NoteFilledOnTheWay(current, filled);
            if (filled == kUnreadable || filled == 0)
                PostCollapse(current);
        }
    }
    *complete = matched == parts.size();
    return current;
}
