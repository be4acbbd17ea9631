// The shell link object behind CLSID_ShellLink.
#pragma once

#include <string>

#include "com/error_info.h"
#include "com/server.h"
#include "link_file.h"
#include "shell/shell_link.h"

namespace shell {

// Holds one shortcut as a LinkFile and serves it through COM: IShellLinkW reads and edits it,
// IPersistFile moves it between memory and disk. Both interfaces act on the same members, so an
// edit made through one is what the other saves. A caller sets a target or loads a file, may call
// Resolve to find a target that has moved, and saves.
class ShellLink final
    : public com::Object<ShellLink, IShellLinkW, IPersistFile, ISupportErrorInfo> {
public:
    ShellLink() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;

    // IShellLinkW
    HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* data, DWORD flags) override;
    HRESULT GetIDList(PIDLIST_ABSOLUTE* pidl) override;
    HRESULT SetIDList(PCIDLIST_ABSOLUTE pidl) override;
    HRESULT GetDescription(LPWSTR name, int size) override;
    HRESULT SetDescription(LPCWSTR name) override;
    HRESULT GetWorkingDirectory(LPWSTR dir, int size) override;
    HRESULT SetWorkingDirectory(LPCWSTR dir) override;
    HRESULT GetArguments(LPWSTR args, int size) override;
    HRESULT SetArguments(LPCWSTR args) override;
    HRESULT GetHotkey(WORD* hotkey) override;
    HRESULT SetHotkey(WORD hotkey) override;
    HRESULT GetShowCmd(int* show_cmd) override;
    HRESULT SetShowCmd(int show_cmd) override;
    HRESULT GetIconLocation(LPWSTR icon_path, int size, int* icon) override;
    HRESULT SetIconLocation(LPCWSTR icon_path, int icon) override;
    HRESULT SetRelativePath(LPCWSTR path_rel, DWORD reserved) override;
    HRESULT Resolve(HWND hwnd, DWORD flags) override;
    HRESULT SetPath(LPCWSTR file) override;

    // IPersistFile
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(LPCOLESTR file_name, DWORD mode) override;
    HRESULT Save(LPCOLESTR file_name, BOOL remember) override;
    HRESULT SaveCompleted(LPCOLESTR file_name) override;
    HRESULT GetCurFile(LPOLESTR* file_name) override;

    // ISupportErrorInfo: Load reports why a file is not a shortcut through an error object.
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

private:
    ~ShellLink() override = default;
    HRESULT SetString(std::u16string& field, LPCWSTR text);
    void SetTarget(const std::u16string& path);

    // The whole parsed file, not just what the setters reach: extra blocks unknown to this class
    // must survive a load, an edit and a save.
    LinkFile m_link;
    std::u16string m_target;           // the file-system target, empty when there is none
    std::u16string m_relative_source;  // SetRelativePath's file, else the shortcut itself
    // Where Save writes when given no name. A save with remember FALSE leaves it, and m_dirty, as
    // they were.
    std::u16string m_current_file;
    bool m_dirty = false;
};

}  // namespace shell
