// IPersist and IPersistFile, and the storage mode flags their Load takes.
#pragma once

#include "com/unknown.h"

inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_WRITE = 0x00000001;
inline constexpr DWORD STGM_READWRITE = 0x00000002;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr DWORD STGM_CREATE = 0x00001000;

struct IPersist : IUnknown {
    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};
COM_INTERFACE_ID(IPersist, "{0000010C-0000-0000-C000-000000000046}");

struct IPersistFile : IPersist {
    // S_OK when the object changed since it was last loaded or saved, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(LPCOLESTR file_name, DWORD mode) = 0;
    // A null file_name saves to the current file; remember makes file_name the current file.
    virtual HRESULT Save(LPCOLESTR file_name, BOOL remember) = 0;
    virtual HRESULT SaveCompleted(LPCOLESTR file_name) = 0;
    // The current file from the task allocator; S_FALSE with the default name pattern
    // ("*.lnk", "*.url") when there is none.
    virtual HRESULT GetCurFile(LPOLESTR* file_name) = 0;

protected:
    ~IPersistFile() = default;
};
COM_INTERFACE_ID(IPersistFile, "{0000010B-0000-0000-C000-000000000046}");

inline constexpr const IID& IID_IPersist = com::IidOf<IPersist>();
inline constexpr const IID& IID_IPersistFile = com::IidOf<IPersistFile>();
