// Shortcut files in the folders tab's palette: resolving ".lnk" files through the shell link
// object, reading ".url" addresses through the Internet shortcut object, and the rules that
// decide what an address names and where its fetched file goes.
#pragma once

#include "base/types.h"
#include "framework/cstring.h"
#include "win/types.h"

namespace contora::views {

// How a ".lnk" is resolved: asking the user is allowed while following it; while listing it,
// no window may appear and the search gives up at once.
enum class ResolveMode { kWithUi, kQuiet };

// The target of a ".lnk": loaded with IPersistFile, resolved, read with GetPath (short form,
// 260 characters). A target with "%" has the text between its first and last "%" replaced by
// that environment variable's value; any other becomes its long form. S_OK with the target;
// a failure (or S_FALSE for a shortcut without a file-system target) leaves it empty.
HRESULT ResolveShortcut(const CString& path, ResolveMode mode, HWND owner, CString* target);

// The address of a ".url" file. When the Internet shortcut object cannot be created the
// answer is S_OK with an empty address; a file it cannot read is that failure.
HRESULT ReadInternetShortcut(const CString& path, CString* address);

// The address's text from its last "." to the end, dot included; empty without a dot.
CString AddressExtension(const CString& address);

// A web page: the last "/" comes after the last "." (and there is a dot), or the extension
// holds ".htm".
bool IsWebPageAddress(const CString& address);

// The file type the address names: from its last "." to the end, cut at the first backslash
// when that comes after the dot.
CString AddressFileType(const CString& address);

// The address's last part (after its last "/") when it is a plain file name: not empty, no
// backslash or slash, no "..". Empty when it is not, so that a fetched file can only land in
// the download folder.
CString FetchedFileName(const CString& address);

}  // namespace contora::views
