// File names between the host (UTF-8 bytes, any byte but '/' and NUL) and Windows (UTF-16,
// without \ : * ? " < > | and the control characters 1-31), losslessly.
//
// Host to Windows: valid UTF-8 decodes to its characters, except
//   - a character a Windows name cannot hold (c = 1..31, \ : * ? " < > |) becomes
//     U+F000 + c, as Services for Macintosh maps them;
//   - a byte b that is not part of valid UTF-8 becomes U+F700 + b (U+F780..U+F7FF);
//   - a character that is itself one of those private-use stand-ins, written literally in
//     the host name, is escaped byte by byte like invalid bytes, so that no two host names
//     share a Windows name.
// Windows to host reverses this; every other character is written as UTF-8, and a lone
// surrogate as the three bytes of its generalised UTF-8 form.
//
// Host -> Windows -> host gives back the exact bytes of every host name. The one ambiguity
// is on the Windows side: a forbidden character typed literally (':') and its stand-in
// (U+F03A) name the same host file, and the host name comes back as the stand-in. A lone
// surrogate likewise comes back as the stand-ins of its three bytes.
#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

namespace fs {

// Both take one name (a path component), not a path: '/' is not translated.
std::u16string HostNameToWindows(std::string_view host_name);
std::string WindowsNameToHost(std::u16string_view windows_name);

// Appends the Windows form of host_name to out (the find loop reuses one buffer).
void AppendHostNameAsWindows(std::string_view host_name, std::u16string& out);

}  // namespace fs
