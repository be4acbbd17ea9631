// The host's drawing component: the palette hands it paths of drawings to open as documents
// ("open drawing" and "open folder's drawings"). It is an in-process COM class of the host,
// served by "VrelionDocs.dll" in the program folder and registered under HKEY_CLASSES_ROOT by
// the host's machine-hive registrations:
//
//     ComPtr<IUnknown> object;      // CoCreateInstance(CLSID_VrelDocumentOpener, IID_IUnknown)
//     ComPtr<IVrelDocumentOpener> opener;
//     object.As(&opener);           // QueryInterface(IID_IVrelDocumentOpener)
//     opener->OpenDocuments(paths);
//
// A content extension that handles paths sent to it ("send to handler") implements the same
// interface.
#pragma once

#include "com/variant.h"

struct IVrelDocumentOpener : IUnknown {
    // paths: a one-dimensional SAFEARRAY of BSTRs, as VT_ARRAY | VT_BSTR or tagged VT_ARRAY
    // alone (0x2000). A drawing file opens as a document (one already open becomes current);
    // a folder opens every ".dxf" and ".dwg" file in it, in name order. S_OK when every
    // drawing opened; S_FALSE when some did not (the command line says why); E_INVALIDARG for
    // a value that is not such an array.
    virtual HRESULT OpenDocuments(VARIANT paths) = 0;

protected:
    ~IVrelDocumentOpener() = default;
};
COM_INTERFACE_ID(IVrelDocumentOpener, "{3F0B7C2E-91A4-4D6B-8E25-6C1D0A9B4E71}");

inline constexpr CLSID CLSID_VrelDocumentOpener =
    base::MakeGuid("{3F0B7C2F-91A4-4D6B-8E25-6C1D0A9B4E71}");
