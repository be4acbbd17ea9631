// URLs and the remote-file fetch of the host application services.
//
// Fetched files live in the host's download cache: the temporary folder's
// "Vrelion\Downloads\<hash of the URL>\<the URL's file name>", with the server's validators
// (ETag, Last-Modified) beside it, so that the next fetch of the same URL asks the server
// whether the copy is still current. Only http, https and ftp are fetched, also across
// redirections (at most 10): a redirection can never lead to a local file.
#pragma once

#include <string>
#include <string_view>

#include "vrelion/error_status.h"

namespace vrelion {

// http://, https://, ftp:// or file://, letter case ignored.
bool IsUrl(std::u16string_view text);

// The Windows path a file:// URL names ("file:///C:/a%20b.dxf" is "C:\a b.dxf";
// "file:///tmp/x" a host path; "file://server/share/x" a UNC path); empty when it names none.
std::u16string FileUrlToPath(std::u16string_view url);

// The file name a fetched URL is kept under: its last path segment, decoded, with the
// characters a file name cannot hold replaced; "download" when it has none.
std::u16string FileNameOfUrl(std::u16string_view url);

// Fetches url; *local_path receives the Windows path of the local copy on success.
Vr::ErrorStatus FetchRemoteFile(std::u16string_view url, bool ignore_cache,
                                std::u16string* local_path);

}  // namespace vrelion
