// ".reg" text files ("Windows Registry Editor Version 5.00"), as administrators and test
// fixtures write them and as regedit reads and writes them:
//
//   Windows Registry Editor Version 5.00
//
//   ; a comment
//   [HKEY_LOCAL_MACHINE\Software\Vendor]
//   @="default value"
//   "Name"="C:\\Path with \"quotes\""
//   "Count"=dword:0000002a
//   "Blob"=hex:01,02,ff,03                a line ending in a backslash continues the
//                                         bytes on the next line (regedit wraps so)
//   "Expand"=hex(2):25,00,00,00           REG_EXPAND_SZ, as UTF-16LE bytes
//   "List"=hex(7):61,00,00,00,00,00       REG_MULTI_SZ
//   "Big"=hex(b):01,00,00,00,00,00,00,00  REG_QWORD; hex(N) gives any type N
//   "Gone"=-                              deletes the value
//   [-HKEY_CURRENT_USER\Software\Old]     deletes the key and everything below it
//
// Roots: HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT and HKLM, HKCU, HKCR.
// Import reads UTF-16LE with a byte order mark (as regedit writes) and UTF-8 with or without
// one. It first parses the whole file, then applies it as one transaction per hive: a file
// with a syntax error imports nothing and the status names the line.
#pragma once

#include <string>
#include <string_view>

#include "registry/registry.h"

namespace registry {

struct RegFileStatus {
    LONG error = ERROR_SUCCESS;  // ERROR_INVALID_DATA for a syntax error, else a Win32 code
    int line = 0;                // 1-based line the error is about; 0 when none
    std::string message;         // one line for people, naming the line or the key

    bool ok() const { return error == ERROR_SUCCESS; }
};

enum class RegFileEncoding {
    kUtf16,  // UTF-16LE with a byte order mark, as regedit writes
    kUtf8,   // UTF-8 without a byte order mark
};

RegFileStatus ImportRegFile(const std::string& path);
// The text of a .reg file, already decoded.
RegFileStatus ImportRegText(std::u16string_view text);

// Writes key (below root; empty for the root itself) and everything below it. A key, a value
// name or string data that one line cannot hold is written so that it reads back unchanged
// (strings as hex(1) when they are not plain terminated text).
RegFileStatus ExportRegFile(HKEY root, std::u16string_view key, const std::string& path,
                            RegFileEncoding encoding = RegFileEncoding::kUtf16);
// The same text, without the file, fit for the encoding it will be written in.
RegFileStatus ExportRegText(HKEY root, std::u16string_view key, std::u16string* text,
                            RegFileEncoding encoding = RegFileEncoding::kUtf16);

}  // namespace registry
