// "VrelionDocs.dll": the host's drawing component (vrelion/document_opener.h), which opens the
// paths the palette hands it as documents of the running host.
#include "vrelion/document_opener.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "com/bstr.h"
#include "com/safearray.h"
#include "com/server.h"
#include "fs/attributes.h"
#include "fs/find.h"
#include "vrelion/ap_document.h"
#include "vrelion/ed_functions.h"

namespace {

// The strings of a one-dimensional BSTR array; false when the value is no such array.
bool PathsOf(const VARIANT& value, std::vector<std::u16string>* paths) {
    // A by-reference array is refused because its VARIANT holds a pointer to the array pointer, so
    // parray would be the wrong member to read.
    if (!(value.vt & VT_ARRAY) || (value.vt & VT_BYREF) || !value.parray)
        return false;
    VARTYPE element = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(value.parray, &element)) || element != VT_BSTR ||
        SafeArrayGetDim(value.parray) != 1)
        return false;
    // The array's own element type was checked above; the VARIANT's tag must agree with it or name
    // no element type. VT_ARRAY | VT_BSTR and bare VT_ARRAY pass, VT_ARRAY | VT_VARIANT does not.
    const VARTYPE tagged = value.vt & ~VT_ARRAY;
    if (tagged != VT_EMPTY && tagged != VT_BSTR)
        return false;
    // Both bounds are inclusive, so an empty array has its upper bound one below the lower. The
    // loop then does nothing and the result is true with no paths.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        BSTR text = nullptr;
        // SafeArrayGetElement hands out a copy of the string, which is freed below once its text
        // is stored.
        if (FAILED(SafeArrayGetElement(value.parray, &i, &text)))
            return false;
        paths->emplace_back(text ? text : u"", text ? SysStringLen(text) : 0);
        SysFreeString(text);
    }
    return true;
}

// The drawings of a folder, in name order.
std::vector<std::u16string> DrawingsIn(const std::u16string& folder) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + u"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::u16string name = data.cFileName;
        // A folder whose name ends in .dxf is not a drawing, and subfolders are not searched.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (base::EndsWithNoCase(name, u".dxf") || base::EndsWithNoCase(name, u".dwg")))
            names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // The search promises no order, so the names are sorted to open the drawings in the same order
    // each time.
    std::sort(names.begin(), names.end(), base::NoCaseLess());
    for (std::u16string& name : names)
        name = folder + u"\\" + name;
    return names;
}

class DocumentOpener : public com::Object<DocumentOpener, IVrelDocumentOpener> {
public:
    HRESULT OpenDocuments(VARIANT value) override {
        std::vector<std::u16string> paths;
        if (!PathsOf(value, &paths))
            return E_INVALIDARG;
        VrApDocManager* documents = vrDocManagerPtr();
        if (!documents)
            return E_UNEXPECTED;
        bool all = true;
        for (std::u16string path : paths) {
            // Trailing separators go, since DrawingsIn adds its own. The limit of three characters
            // keeps the root "C:\" whole: "C:" alone would mean the current folder of that drive.
            while (path.size() > 3 && (path.back() == u'\\' || path.back() == u'/'))
                path.pop_back();
            const DWORD attributes = GetFileAttributesW(path.c_str());
            // A path whose attributes cannot be read is handed to openDocument like a file, and
            // its failure counts there.
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                const std::vector<std::u16string> drawings = DrawingsIn(path);
                if (drawings.empty()) {
                    vrutPrintf(u"The folder %s holds no drawings.\n", path.c_str());
                    all = false;
                }
                // The call stands before "&& all" so that it is made even after an earlier
                // failure; the other way round, one bad drawing would stop the rest from being
                // opened.
                for (const std::u16string& drawing : drawings)
                    all = documents->openDocument(drawing.c_str()) && all;
            } else {
                all = documents->openDocument(path.c_str()) && all;
            }
        }
        // S_FALSE is a success code: SUCCEEDED holds for it, so a caller must compare with S_OK to
        // learn that something was not opened.
        return all ? S_OK : S_FALSE;
    }
};

// DllGetClassObject finds classes through this table; a new component class needs an entry here to
// be created.
constexpr com::ClassEntry kClasses[] = {
    {CLSID_VrelDocumentOpener, com::CreateObject<DocumentOpener>}};

}  // namespace

COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return com::GetClassObject(kClasses, clsid, iid, object);
}

COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::CanUnloadNow();
}
