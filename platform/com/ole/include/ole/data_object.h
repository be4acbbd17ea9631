// Data objects: the formats and storage media they exchange (FORMATETC, STGMEDIUM), the
// IDataObject and IEnumFORMATETC interfaces in their standard slot order, and
// ReleaseStgMedium. There are no target devices (ptd is always null here), no metafiles and
// no advise sinks: IAdviseSink and IEnumSTATDATA are named only so that the slots keep their
// signatures.
#pragma once

#include "base/global_memory.h"
#include "com/unknown.h"
#include "win/types.h"

using CLIPFORMAT = WORD;

// Standard clipboard formats.
inline constexpr CLIPFORMAT CF_TEXT = 1;
inline constexpr CLIPFORMAT CF_BITMAP = 2;
inline constexpr CLIPFORMAT CF_UNICODETEXT = 13;
inline constexpr CLIPFORMAT CF_HDROP = 15;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DVASPECT_THUMBNAIL = 2;
inline constexpr DWORD DVASPECT_ICON = 4;
inline constexpr DWORD DVASPECT_DOCPRINT = 8;

inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;

inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

struct DVTARGETDEVICE;
struct IStream;
struct IStorage;
struct IAdviseSink;
struct IEnumSTATDATA;

struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;
    DWORD dwAspect = DVASPECT_CONTENT;
    LONG lindex = -1;
    DWORD tymed = TYMED_NULL;
};

struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    union {
        HBITMAP hBitmap;
        HGLOBAL hGlobal;
        LPOLESTR lpszFileName;
        IStream* pstm;
        IStorage* pstg;
    };
    // When set, releasing the medium releases this object instead of freeing the data.
    IUnknown* pUnkForRelease = nullptr;

    STGMEDIUM() : hGlobal(nullptr) {}
};

struct IEnumFORMATETC : IUnknown {
    // S_OK when `count` formats were returned, S_FALSE when fewer were left. `fetched` may be
    // null only when count is 1.
    virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** clone) = 0;

protected:
    ~IEnumFORMATETC() = default;
};
COM_INTERFACE_ID(IEnumFORMATETC, "{00000103-0000-0000-C000-000000000046}");

struct IDataObject : IUnknown {
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
    virtual HRESULT DAdvise(FORMATETC* format, DWORD advise_flags, IAdviseSink* sink,
                            DWORD* connection) = 0;
    virtual HRESULT DUnadvise(DWORD connection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

protected:
    ~IDataObject() = default;
};
COM_INTERFACE_ID(IDataObject, "{0000010E-0000-0000-C000-000000000046}");

inline constexpr const IID& IID_IDataObject = com::IidOf<IDataObject>();
inline constexpr const IID& IID_IEnumFORMATETC = com::IidOf<IEnumFORMATETC>();

// Frees what the medium holds and empties it (TYMED_NULL). With a release object, only that
// object is released: the data belongs to it. Without one: TYMED_HGLOBAL frees the global
// memory, TYMED_FILE deletes the file, TYMED_ISTREAM/TYMED_ISTORAGE release the interface,
// TYMED_GDI deletes the bitmap. A file medium's name is freed with the task allocator in
// either case. A null medium is ignored.
void ReleaseStgMedium(STGMEDIUM* medium);
