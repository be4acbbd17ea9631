// The Internet shortcut object behind CLSID_InternetShortcut.
#pragma once

#include <string>

#include "com/error_info.h"
#include "com/server.h"
#include "shell/internet_shortcut.h"
#include "url_file.h"

namespace shell {

// A reference-counted shortcut: clients change the address through IUniformResourceLocatorW, and
// read or write the file through IPersistFile.
class InternetShortcut final : public com::Object<InternetShortcut, IUniformResourceLocatorW,
                                                  IPersistFile, ISupportErrorInfo> {
public:
    InternetShortcut() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;

    // IUniformResourceLocatorW
    HRESULT SetURL(LPCWSTR url, DWORD flags) override;
    HRESULT GetURL(LPWSTR* url) override;
    HRESULT InvokeCommand(PURLINVOKECOMMANDINFOW info) override;

    // IPersistFile
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(LPCOLESTR file_name, DWORD mode) override;
    HRESULT Save(LPCOLESTR file_name, BOOL remember) override;
    HRESULT SaveCompleted(LPCOLESTR file_name) override;
    HRESULT GetCurFile(LPOLESTR* file_name) override;

    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

private:
    // Private, so outside code can neither delete the object nor place it on the stack.
    ~InternetShortcut() override = default;

    // Keeps the entries besides the address; its own URL may lag behind m_url until Save.
    UrlFile m_file;
    std::u16string m_url;
    // Empty until a Load or a remembered Save succeeds.
    std::u16string m_current_file;
    bool m_dirty = false;
};

}  // namespace shell
