/*
 * Turns resource ids, paths and window pointers into forms the folders tab can use directly. The
 * functions keep no state of their own; strings and the registry object are read through the
 * shared module pointers at each call. Missing resources, dead windows and failed allocations give
 * empty or null results instead of errors.
 */
#include "views/folders/desktop_palette_support.h"

#include "com/bstr.h"
#include "com/safearray.h"
#include "controls/message_box.h"
#include "palette/content_frame.h"
#include "palette/module_pointers.h"

namespace contora::views {

CString PaletteString(UINT id) {
    CString text;
    if (HINSTANCE resources = contora::Pointers().resources)
        text.LoadString(resources, id);
    return text;
}

CString JoinPath(const CString& folder, const CString& name) {
    // "T:\" and "Job" give "T:\Job"; an empty folder gives the name alone.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] == u'\\')
        return folder + name;
    return folder + u"\\" + name;
}

bool IsDriveRootForm(const CString& path) {
    const std::u16string& text = path.str();
    const bool letter = !text.empty() && ((text[0] >= u'A' && text[0] <= u'Z') ||
                                          (text[0] >= u'a' && text[0] <= u'z'));
    // The length is tested before the later characters are read. "T:" and "T:\" pass, "T:\Job"
    // does not.
    return letter && (text.size() == 2 || (text.size() == 3 && text[2] == u'\\')) &&
           text[1] == u':';
}

VrCtRegistryInfo* Registry() {
    return contora::Pointers().registry_info;
}

bool IsLiveWindow(const CWnd* wnd) {
    return wnd && ::IsWindow(wnd->m_hWnd);
}

int FrameMessage(const CVrCtContentFrame* frame, const CString& text, LPCWSTR caption, UINT type) {
    const HWND owner = IsLiveWindow(frame) ? frame->m_hWnd : nullptr;
    return MessageBoxW(owner, text, caption, type);
}

com::Variant PathSelection(const CStringArray& paths) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(paths.GetSize()));
    if (!array)
        return com::Variant();
    for (LONG index = 0; index < static_cast<LONG>(paths.GetSize()); ++index) {
        com::Bstr text(paths[index].str());
        // SafeArrayPutElement stores a copy of the string, so text keeps its own; destroying the
        // array frees the copies made so far.
        if (FAILED(SafeArrayPutElement(array, &index, text.Get()))) {
            SafeArrayDestroy(array);
            return com::Variant();
        }
    }
    return com::Variant::Array(array, 0);
}

}  // namespace contora::views
