// ReleaseStgMedium: who frees a medium's data depends on its release object.

#include "com/task_allocator.h"
#include "fs/files.h"
#include "ole/data_object.h"
#include "win/gdi_objects.h"

void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium)
        return;
    IUnknown* owner = medium->pUnkForRelease;
    switch (medium->tymed) {
        case TYMED_HGLOBAL:
            if (!owner && medium->hGlobal)
                GlobalFree(medium->hGlobal);
            break;
        case TYMED_FILE:
            if (medium->lpszFileName) {
                if (!owner)
                    DeleteFileW(medium->lpszFileName);
                CoTaskMemFree(medium->lpszFileName);
            }
            break;
        case TYMED_ISTREAM:
        case TYMED_ISTORAGE:
            // Streams and storages are IUnknowns first: their Release is the third slot of the
            // same vtable whatever the full interface declares after it.
            if (medium->pstm)
                reinterpret_cast<IUnknown*>(medium->pstm)->Release();
            break;
        case TYMED_GDI:
            if (!owner && medium->hBitmap)
                DeleteObject(medium->hBitmap);
            break;
        default:
            break;
    }
    if (owner)
        owner->Release();
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}
