// .reg files: reading and writing their bytes, and applying the parsed operations.

#include "registry/reg_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "reg_file_parser.h"
#include "reg_file_writer.h"
#include "registry/key_path.h"
#include "registry/scoped_key.h"
#include "registry/transaction.h"

namespace registry {

namespace {

using detail::ErrorText;
using detail::RegOperation;

RegFileStatus Failure(LONG error, int line, std::string message) {
    RegFileStatus status;
    status.error = error;
    status.line = line;
    status.message = std::move(message);
    return status;
}

RegFileStatus ErrnoFailure(const std::string& doing, const std::string& path, int error_number) {
    return Failure(static_cast<LONG>(base::Win32ErrorFromErrno(error_number)), 0,
                   "cannot " + doing + " \"" + path + "\": " + std::strerror(error_number));
}

// Joins byte pairs from start on: 41 00 is 'A' in little-endian order, 00 41 in big-endian order.
// The bound i + 1 keeps the second byte of each pair inside the string.
std::u16string FromUtf16(const std::string& bytes, std::size_t start, bool big_endian) {
    std::u16string text;
    text.reserve((bytes.size() - start) / 2);
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(
            static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first));
    }
    return text;
}

// UTF-16 with a byte order mark, else UTF-8 (with or without one). Bytes that are not
// UTF-8 are refused rather than guessed at.
RegFileStatus Decode(const std::string& bytes, std::u16string* text) {
    auto starts = [&bytes](const char* mark, std::size_t size) {
        return bytes.size() >= size && std::memcmp(bytes.data(), mark, size) == 0;
    };
    if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
        // The mark itself takes two bytes, so an odd total means that half a code unit is left
        // over.
        if (bytes.size() % 2 != 0)
            return Failure(ERROR_INVALID_DATA, 0, "the file ends inside a UTF-16 character");
        *text = FromUtf16(bytes, 2, bytes[0] == '\xFE');
        return {};
    }
    std::string_view utf8(bytes);
    if (starts("\xEF\xBB\xBF", 3))
        utf8.remove_prefix(3);
    int line = 1;
    // Goes line by line only to name the line at fault. The bound includes the size, so the empty
    // piece after a final newline is visited too and ends the loop, as no newline follows it.
    for (std::size_t start = 0; start <= utf8.size(); ++line) {
        std::size_t end = utf8.find('\n', start);
        std::string_view piece = utf8.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Bytes that are not valid UTF-8 do not survive the way to UTF-16 and back unchanged, so
        // any difference refuses the line.
        if (base::Utf16ToUtf8(base::Utf8ToUtf16(piece)) != piece)
            return Failure(ERROR_INVALID_DATA, line,
                           "line " + std::to_string(line) + ": not UTF-8 or UTF-16 text");
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    *text = base::Utf8ToUtf16(utf8);
    return {};
}

// UTF-16 output starts with a byte order mark, by which Decode recognizes it; UTF-8 output has
// none, which Decode takes as the default.
std::string Encode(std::u16string_view text, RegFileEncoding encoding) {
    if (encoding == RegFileEncoding::kUtf8)
        return base::Utf16ToUtf8(text);
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (char16_t c : text) {
        // Low byte first, to match the mark FF FE: the euro sign U+20AC becomes AC 20.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Names the value as well as the key for value operations, and the key alone for the others, with
// the line the operation came from.
RegFileStatus CallFailure(const RegOperation& op, LONG error, const char* doing) {
    std::string key = base::Utf16ToUtf8(JoinKeyPath(op.root, op.key));
    std::string what =
        op.kind == RegOperation::Kind::kSetValue || op.kind == RegOperation::Kind::kDeleteValue
            ? " value \"" + base::Utf16ToUtf8(op.name) + "\" of "
            : " ";
    return Failure(error, op.line,
                   "line " + std::to_string(op.line) + ": cannot " + doing + what + key + ": " +
                       ErrorText(error));
}

// Applies the operations in one transaction per hive: everything or nothing.
RegFileStatus Apply(const std::vector<RegOperation>& operations) {
    // Each early return below skips Commit, so a failure in the middle of the list keeps none of
    // the operations before it.
    Transaction transaction;
    // The key that the latest create operation opened. Setting and deleting values act on it, so a
    // create has to come before them in the list.
    ScopedKey section;
    for (const RegOperation& op : operations) {
        LONG error = ERROR_SUCCESS;
        switch (op.kind) {
            case RegOperation::Kind::kCreateKey:
                error =
                    RegCreateKeyExW(op.root, op.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_READ | KEY_WRITE, nullptr, section.Receive(), nullptr);
                if (error != ERROR_SUCCESS)
                    return CallFailure(op, error, "create");
                break;
            case RegOperation::Kind::kDeleteKey:
                // The open section may lie inside the tree about to be deleted, so its handle is
                // given up first. Value operations after this need another create.
                section.Reset();
                error = RegDeleteTreeW(op.root, op.key.c_str());
                // A key that does not exist already is in the wanted state, so a file that deletes
                // keys can be imported twice.
                if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
                    return CallFailure(op, error, "delete");
                break;
            case RegOperation::Kind::kSetValue:
                error = RegSetValueExW(section.get(), op.name.c_str(), 0, op.type, op.data.data(),
                                       static_cast<DWORD>(op.data.size()));
                if (error != ERROR_SUCCESS)
                    return CallFailure(op, error, "set");
                break;
            case RegOperation::Kind::kDeleteValue:
                error = RegDeleteValueW(section.get(), op.name.c_str());
                // A missing value counts as deleted, for the same reason as a missing key.
                if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
                    return CallFailure(op, error, "delete");
                break;
        }
    }
    section.Reset();
    if (LONG error = transaction.Commit(); error != ERROR_SUCCESS)
        return Failure(error, 0, "cannot commit the import: " + ErrorText(error));
    return {};
}

}  // namespace

RegFileStatus ImportRegText(std::u16string_view text) {
    std::vector<RegOperation> operations;
    detail::RegParseError error;
    // The whole text is parsed before the first operation runs, so a syntax error in the last line
    // still changes nothing.
    if (!detail::ParseRegText(text, &operations, &error)) {
        return Failure(ERROR_INVALID_DATA, error.line,
                       "line " + std::to_string(error.line) + ": " + error.message);
    }
    return Apply(operations);
}

RegFileStatus ImportRegFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return ErrnoFailure("read", path, errno);
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    // fread answers 0 at the end of the file and on an error alike; ferror tells them apart after
    // the loop.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    // Saved before fclose, which may overwrite errno.
    int read_error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (read_error)
        return ErrnoFailure("read", path, read_error);

    std::u16string text;
    RegFileStatus status = Decode(bytes, &text);
    if (status.ok())
        status = ImportRegText(text);
    // Decoding, parsing and applying do not know the file, so its path is put in front of their
    // messages here. The read failures above already name it.
    if (!status.ok())
        status.message = path + ": " + status.message;
    return status;
}

RegFileStatus ExportRegText(HKEY root, std::u16string_view key, std::u16string* text,
                            RegFileEncoding encoding) {
    // The encoding matters even though no bytes are made here, because the writer is told whether
    // the text is meant for UTF-8.
    return detail::WriteRegText(root, key, encoding == RegFileEncoding::kUtf8, text);
}

RegFileStatus ExportRegFile(HKEY root, std::u16string_view key, const std::string& path,
                            RegFileEncoding encoding) {
    std::u16string text;
    RegFileStatus status =
        detail::WriteRegText(root, key, encoding == RegFileEncoding::kUtf8, &text);
    // The text is complete before the file is opened, as opening with "wb" empties an existing
    // file. A key that cannot be exported thus leaves the old file as it was.
    if (!status.ok())
        return status;
    std::string bytes = Encode(text, encoding);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return ErrnoFailure("write", path, errno);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Kept before fclose can change errno, so that the first failure is the one reported.
    int write_error = written ? 0 : errno;
    // fwrite may only have filled the buffer. fclose writes out the rest, so a full disk can show
    // up here first. The file is closed in either case, but its error counts only if the write had
    // succeeded.
    if (std::fclose(file) != 0 && written) {
        written = false;
        write_error = errno;
    }
    if (!written)
        return ErrnoFailure("write", path, write_error);
    return {};
}

}  // namespace registry
