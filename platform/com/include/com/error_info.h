// Error objects: a failing method describes its failure in an error object and leaves it in
// its thread's slot; the caller, having checked ISupportErrorInfo, takes it from there.
//
// The slot belongs to the calling thread. SetErrorInfo replaces what is there (null
// clears), GetErrorInfo hands the object over and empties the slot. The slot is emptied
// too when the thread's last CoUninitialize runs and when the thread ends.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* help_file) = 0;
    virtual HRESULT GetHelpContext(DWORD* help_context) = 0;

protected:
    ~IErrorInfo() = default;
};
COM_INTERFACE_ID(IErrorInfo, "{1CF2B120-547D-101B-8E65-08002B2BD119}");

struct ICreateErrorInfo : IUnknown {
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(LPOLESTR source) = 0;
    virtual HRESULT SetDescription(LPOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR help_file) = 0;
    virtual HRESULT SetHelpContext(DWORD help_context) = 0;

protected:
    ~ICreateErrorInfo() = default;
};
COM_INTERFACE_ID(ICreateErrorInfo, "{22F03340-547D-101B-8E65-08002B2BD119}");

// Implemented by objects whose methods leave error objects: S_OK for an interface whose
// failures come with one, S_FALSE otherwise.
struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};
COM_INTERFACE_ID(ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}");

inline constexpr const IID& IID_IErrorInfo = com::IidOf<IErrorInfo>();
inline constexpr const IID& IID_ICreateErrorInfo = com::IidOf<ICreateErrorInfo>();
inline constexpr const IID& IID_ISupportErrorInfo = com::IidOf<ISupportErrorInfo>();

// A new, empty error object (it also answers IErrorInfo). Its strings are null until set.
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
// reserved must be 0. The slot takes a reference; null empties it.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Moves the thread's error object to *info: S_OK, or S_FALSE with *info null when the slot
// is empty.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
