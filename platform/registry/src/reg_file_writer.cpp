/*
 * Renders a registry key and everything below it as .reg text. WriteRegText opens the key inside a
 * transaction and passes it to Writer, whose Key method writes one section, first the values and
 * then each subkey by calling itself. AppendValue picks the notation for a value: quoted text or
 * dword: where that reads back unchanged, hex otherwise. The for_utf8 flag goes down through all
 * of this, because text that is no valid UTF-16 cannot be stored as UTF-8. The first error ends
 * the walk, and the caller's string is set only on success.
 */
#include "reg_file_writer.h"

#include <cstdio>
#include <vector>

#include "base/text.h"
#include "registry/key_path.h"
#include "registry/scoped_key.h"
#include "registry/transaction.h"

namespace registry::detail {

namespace {

constexpr std::size_t kLineWidth = 80;

// Checks that surrogates come in pairs, high then low. D83D DCD0 passes, while D83D alone, or DCD0
// without a high one before it, fails.
bool IsWellFormed(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// Names and strings have no escape for a line break, and the parser splits at \n before it looks
// at quotes, so such text cannot be written literally.
bool FitsOnALine(std::u16string_view text, bool for_utf8) {
    if (text.find_first_of(u"\r\n") != std::u16string_view::npos)
        return false;
    return !for_utf8 || IsWellFormed(text);
}

// Escapes only the backslash and the quote, the same two that the parser's QuotedString accepts.
// Escaping anything else would make the output unreadable to it.
void AppendQuoted(std::u16string_view text, std::u16string* out) {
    out->push_back(u'"');
    for (char16_t c : text) {
        if (c == u'\\' || c == u'"')
            out->push_back(u'\\');
        out->push_back(c);
    }
    out->push_back(u'"');
}

// REG_SZ data that reads back unchanged from "...": one terminating null, no other.
bool AsPlainString(const std::vector<BYTE>& data, bool for_utf8, std::u16string* text) {
    // Fewer than two bytes leave no room for the terminator, and the subtraction below would wrap
    // around.
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    std::size_t count = data.size() / 2 - 1;
    text->resize(count);
    for (std::size_t i = 0; i <= count; ++i) {
        char16_t c = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        // A null is required at the last position and forbidden before it. For 61 00 62 00 00 00
        // count is 2, so units 0 and 1 must be non-null and unit 2 null. On failure *text may be
        // partly filled.
        if ((c == 0) != (i == count))
            return false;
        if (i < count)
            (*text)[i] = c;
    }
    return FitsOnALine(*text, for_utf8);
}

void AppendHex(std::u16string_view prefix, const std::vector<BYTE>& data, std::u16string* out) {
    // Widths are measured from here, so the prefix with the value name counts towards the first
    // line.
    std::size_t line_start = out->size();
    out->append(prefix);
    for (std::size_t i = 0; i < data.size(); ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        out->push_back(static_cast<char16_t>(digits[0]));
        out->push_back(static_cast<char16_t>(digits[1]));
        // Leaves before the comma, because the parser refuses a list that ends in one. Empty data
        // never enters the loop and leaves just the prefix.
        if (i + 1 == data.size())
            break;
        out->push_back(u',');
        // Room for the next byte, its comma and the backslash, as regedit wraps.
        if (out->size() - line_start + 4 > kLineWidth) {
            out->append(u"\\\r\n  ");
            // The two spaces of indentation belong to the new line, so it starts two characters
            // back. A full continuation line holds 25 bytes: 2 + 25 * 3 + 4 = 81 exceeds 80.
            line_start = out->size() - 2;
        }
    }
}

void AppendValue(std::u16string_view name, DWORD type, const std::vector<BYTE>& data, bool for_utf8,
                 std::u16string* out) {
    std::u16string line;
    if (name.empty())
        line = u"@";
    else
        AppendQuoted(name, &line);
    line += u'=';
    std::u16string text;
    if (type == REG_SZ && AsPlainString(data, for_utf8, &text)) {
        AppendQuoted(text, &line);
    } else if (type == REG_DWORD && data.size() == 4) {
        char digits[16];
        std::snprintf(
            digits, sizeof digits, "dword:%08x",
            data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<unsigned>(data[3]) << 24));
        line += base::Utf8ToUtf16(digits);
    } else if (type == REG_BINARY) {
        std::u16string prefix = line + u"hex:";
        // The prefix already contains the name, so the line is emptied to keep it from appearing
        // twice.
        line.clear();
        AppendHex(prefix, data, &line);
    } else {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
        std::u16string start = line + base::Utf8ToUtf16(prefix);
        line.clear();
        AppendHex(start, data, &line);
    }
    out->append(line);
    out->append(u"\r\n");
}

class Writer {
public:
    Writer(bool for_utf8, std::u16string* out) : m_for_utf8(for_utf8), m_out(out) {}

    // Appends to *m_out as it goes, so a failure leaves partial text there. The recursion is as
    // deep as the key tree.
    RegFileStatus Key(HKEY key, const std::u16string& path) {
        if (!FitsOnALine(path, m_for_utf8))
            return Failure(ERROR_INVALID_NAME, path, "its name cannot be written in a .reg file");
        m_out->append(u"[" + path + u"]\r\n");
        DWORD longest_subkey = 0, longest_name = 0, longest_data = 0;
        LONG error =
            RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &longest_subkey, nullptr,
                             nullptr, &longest_name, &longest_data, nullptr, nullptr);
        if (error != ERROR_SUCCESS)
            return Failure(error, path);
        // The reported lengths leave out the terminating null, hence the 1. The buffer serves both
        // loops below, so it takes the larger of the two.
        std::vector<WCHAR> name(std::max<DWORD>(longest_name, longest_subkey) + 1);
        std::vector<BYTE> data(longest_data);
        for (DWORD index = 0;; ++index) {
            // The calls overwrite both sizes with the actual lengths, so they are set back to the
            // full capacity in each round.
            DWORD name_size = static_cast<DWORD>(name.size());
            DWORD data_size = static_cast<DWORD>(data.size());
            DWORD type = 0;
            error = RegEnumValueW(key, index, name.data(), &name_size, nullptr, &type, data.data(),
                                  &data_size);
            if (error == ERROR_NO_MORE_ITEMS)
                break;
            if (error != ERROR_SUCCESS)
                return Failure(error, path);
            std::u16string_view value_name(name.data(), name_size);
            if (!FitsOnALine(value_name, m_for_utf8))
                return Failure(ERROR_INVALID_NAME, path,
                               "a value name cannot be written in a .reg file");
            // Only the first data_size bytes belong to this value; the rest of the buffer may be
            // left over from a longer one.
            AppendValue(value_name, type, std::vector<BYTE>(data.begin(), data.begin() + data_size),
                        m_for_utf8, m_out);
        }
        m_out->append(u"\r\n");

        // The names are collected before any child is written. The values are already out by now,
        // as they must be: a value line belongs to the nearest section above it.
        std::vector<std::u16string> subkeys;
        for (DWORD index = 0;; ++index) {
            DWORD name_size = static_cast<DWORD>(name.size());
            error = RegEnumKeyExW(key, index, name.data(), &name_size, nullptr, nullptr, nullptr,
                                  nullptr);
            if (error == ERROR_NO_MORE_ITEMS)
                break;
            if (error != ERROR_SUCCESS)
                return Failure(error, path);
            subkeys.emplace_back(name.data(), name_size);
        }
        for (const std::u16string& subkey : subkeys) {
            ScopedKey child;
            std::u16string child_path = path + u'\\' + subkey;
            error = RegOpenKeyExW(key, subkey.c_str(), 0, KEY_READ, child.Receive());
            if (error != ERROR_SUCCESS)
                return Failure(error, child_path);
            if (RegFileStatus status = Key(child.get(), child_path); !status.ok())
                return status;
        }
        return {};
    }

private:
    static RegFileStatus Failure(LONG error, const std::u16string& path,
                                 const std::string& why = "") {
        RegFileStatus status;
        status.error = error;
        status.message = "cannot export " + base::Utf16ToUtf8(path) + ": " +
                         (why.empty() ? ErrorText(error) : why);
        return status;
    }

    bool m_for_utf8;
    std::u16string* m_out;
};

}  // namespace

// System messages usually end in a line break, which would split the caller's message, so it is
// removed. A code without any text becomes, for example, "error 1234".
std::string ErrorText(LONG error) {
    std::string text = base::Utf16ToUtf8(base::SystemMessageText(static_cast<DWORD>(error)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        text = "error " + std::to_string(error);
    return text;
}

RegFileStatus WriteRegText(HKEY root, std::u16string_view key, bool for_utf8,
                           std::u16string* text) {
    // A transaction, so that the text shows the keys as they were at one moment.
    Transaction snapshot;
    // The registry call needs a null-terminated string, which a view does not guarantee.
    std::u16string subkey(key);
    std::u16string path = JoinKeyPath(root, subkey);
    ScopedKey handle;
    LONG error = RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, handle.Receive());
    if (error != ERROR_SUCCESS) {
        RegFileStatus status;
        status.error = error;
        status.message = "cannot export " + base::Utf16ToUtf8(path) + ": " + ErrorText(error);
        return status;
    }
    // Built in a local string so that a failed export leaves *text as it was.
    std::u16string out = u"Windows Registry Editor Version 5.00\r\n\r\n";
    Writer writer(for_utf8, &out);
    RegFileStatus status = writer.Key(handle.get(), path);
    if (status.ok())
        *text = std::move(out);
    return status;
}

}  // namespace registry::detail
