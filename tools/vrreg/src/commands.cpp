/*
 * Runs one vrreg command: Run picks it by the first argument and passes on the whole list, so each
 * command finds its operands from args[1] on. Commands that take a key parse it before they touch
 * the registry. Each returns an exit code, with kUsageError for a malformed command line and
 * kFailed for an operation that did not succeed. Errors go to standard error, which leaves
 * standard output to the results of query and export and to requested help.
 */
#include "commands.h"

#include <cstdio>
#include <optional>

#include "base/text.h"
#include "registry/key_path.h"
#include "registry/reg_file.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"
#include "value_text.h"

namespace vrreg {

namespace {

constexpr char kUsage[] =
    "usage: vrreg [--machine-hive FILE] [--user-hive FILE] COMMAND\n"
    "  import FILE.reg              apply a .reg file (all of it or, on an error, nothing)\n"
    "  export KEY [FILE] [--utf8]   write KEY and everything below it as a .reg file\n"
    "                               (UTF-16 like regedit, or UTF-8; without FILE, UTF-8 to\n"
    "                               standard output)\n"
    "  query KEY [VALUE]            print a key's values and subkeys, or one value\n"
    "  set KEY VALUE TYPE DATA      set a value, creating the key as needed; TYPE is\n"
    "                               REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_QWORD, REG_BINARY\n"
    "                               (hex bytes) or REG_MULTI_SZ (strings separated by \\0)\n"
    "  delete KEY [VALUE]           delete a key with everything below it, or one value\n"
    "KEY is written with its root: HKLM\\Software\\..., HKCU\\..., HKCR\\... (or the long\n"
    "names). VALUE \"\" is the key's default value.\n";

// A key argument split into the parts that the registry calls take.
struct KeyPath {
    HKEY root = nullptr;
    std::u16string subkey;
    std::string text;  // the full path with the root's long name, for messages
};

// System messages end with a line break, which is cut off so that the text fits into one line. An
// error without a message gives its number, such as "error 5".
std::string ErrorText(LONG error) {
    std::string text = base::Utf16ToUtf8(base::SystemMessageText(static_cast<DWORD>(error)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : text;
}

// Returns the exit code so that a command can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "vrreg: %s\n", message.c_str());
    return kFailed;
}

// Puts the parts together as "cannot open KEY: reason".
int FailCall(const char* doing, const std::string& what, LONG error) {
    return Fail(std::string("cannot ") + doing + " " + what + ": " + ErrorText(error));
}

// For mistakes in the command line only: the usage text follows the message, and the exit code
// differs from that of Fail.
int Usage(const std::string& message) {
    std::fprintf(stderr, "vrreg: %s\n", message.c_str());
    PrintUsage();
    return kUsageError;
}

// Gives nothing when the text does not start with a known root; the callers then answer with
// BadKey.
std::optional<KeyPath> ParseKey(const std::string& text) {
    KeyPath path;
    if (!registry::SplitKeyPath(base::Utf8ToUtf16(text), &path.root, &path.subkey))
        return std::nullopt;
    // "HKCU\Software\" thus names the same key as "HKCU\Software". A subkey of backslashes alone
    // becomes empty, which means the root.
    while (!path.subkey.empty() && path.subkey.back() == u'\\')
        path.subkey.pop_back();
    path.text = base::Utf16ToUtf8(registry::JoinKeyPath(path.root, path.subkey));
    return path;
}

int BadKey(const std::string& text) {
    return Usage("\"" + text +
                 "\" is not a key: it must start with HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER or "
                 "HKEY_CLASSES_ROOT (or HKLM, HKCU, HKCR)");
}

// For display only: the registry's default value is the one with an empty name.
std::string ValueLabel(const std::u16string& name) {
    return name.empty() ? "(Default)" : base::Utf16ToUtf8(name);
}

void PrintValue(const std::u16string& name, DWORD type, const std::vector<BYTE>& data) {
    std::printf("    %s    %s    %s\n", ValueLabel(name).c_str(), TypeName(type).c_str(),
                FormatData(type, data).c_str());
}

int Import(const std::vector<std::string>& args) {
    // The command's own name counts, so two arguments mean one operand.
    if (args.size() != 2)
        return Usage("import needs one file name");
    registry::RegFileStatus status = registry::ImportRegFile(args[1]);
    if (!status.ok())
        return Fail(status.message);
    return kSucceeded;
}

int Export(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    bool utf8 = false;
    // The option may stand anywhere after the command; what remains is the key and perhaps a file.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--utf8")
            utf8 = true;
        else
            rest.push_back(args[i]);
    }
    if (rest.empty() || rest.size() > 2)
        return Usage("export needs a key and at most one file name");
    std::optional<KeyPath> key = ParseKey(rest[0]);
    if (!key)
        return BadKey(rest[0]);
    if (rest.size() == 2) {
        registry::RegFileStatus status = registry::ExportRegFile(
            key->root, key->subkey, rest[1],
            utf8 ? registry::RegFileEncoding::kUtf8 : registry::RegFileEncoding::kUtf16);
        return status.ok() ? kSucceeded : Fail(status.message);
    }
    // Without a file the output is UTF-8 whether or not --utf8 was given. The whole text is built
    // before anything is printed, so a failed export writes nothing to standard output.
    std::u16string text;
    registry::RegFileStatus status =
        registry::ExportRegText(key->root, key->subkey, &text, registry::RegFileEncoding::kUtf8);
    if (!status.ok())
        return Fail(status.message);
    std::string bytes = base::Utf16ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Output may still sit in the buffer, so it is forced out here, where a failure can still
    // change the exit code.
    return std::fflush(stdout) == 0 ? kSucceeded : Fail("cannot write to standard output");
}

// Asks for the size with no buffer first, then reads into a buffer of that size.
LONG ReadValue(HKEY key, const std::u16string& name, DWORD* type, std::vector<BYTE>* data) {
    DWORD size = 0;
    LONG error = RegQueryValueExW(key, name.c_str(), nullptr, type, nullptr, &size);
    // The value may grow between the two calls. The read then returns ERROR_MORE_DATA with the new
    // size, and the loop tries again with a larger buffer.
    while (error == ERROR_SUCCESS || error == ERROR_MORE_DATA) {
        data->resize(size);
        error = RegQueryValueExW(key, name.c_str(), nullptr, type, data->data(), &size);
        if (error == ERROR_SUCCESS) {
            // Cuts the buffer to what was read: if 20 bytes were announced and 12 arrived, 12
            // remain.
            data->resize(size);
            break;
        }
    }
    return error;
}

int Query(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3)
        return Usage("query needs a key and at most one value name");
    std::optional<KeyPath> path = ParseKey(args[1]);
    if (!path)
        return BadKey(args[1]);
    registry::ScopedKey key;
    if (LONG error = RegOpenKeyExW(path->root, path->subkey.c_str(), 0, KEY_READ, key.Receive());
        error != ERROR_SUCCESS)
        return FailCall("open", path->text, error);

    // With a value name, only that value is printed, below the key's path; subkeys are not listed.
    if (args.size() == 3) {
        std::u16string name = base::Utf8ToUtf16(args[2]);
        DWORD type = 0;
        std::vector<BYTE> data;
        if (LONG error = ReadValue(key.get(), name, &type, &data); error != ERROR_SUCCESS)
            return FailCall("read", "value " + ValueLabel(name) + " of " + path->text, error);
        std::printf("%s\n", path->text.c_str());
        PrintValue(name, type, data);
        return kSucceeded;
    }

    DWORD longest_subkey = 0, longest_name = 0, longest_data = 0;
    if (LONG error =
            RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, &longest_subkey,
                             nullptr, nullptr, &longest_name, &longest_data, nullptr, nullptr);
        error != ERROR_SUCCESS)
        return FailCall("read", path->text, error);
    std::printf("%s\n", path->text.c_str());
    // One buffer serves both loops, so it fits the longer kind of name. The lengths leave out the
    // terminator: 12 and 20 give 21 characters.
    std::vector<WCHAR> name(std::max(longest_name, longest_subkey) + 1);
    std::vector<BYTE> data(longest_data);
    for (DWORD index = 0;; ++index) {
        // Set again on each pass, because the call replaces both sizes with the lengths it found.
        DWORD name_size = static_cast<DWORD>(name.size());
        DWORD data_size = static_cast<DWORD>(data.size());
        DWORD type = 0;
        LONG error = RegEnumValueW(key.get(), index, name.data(), &name_size, nullptr, &type,
                                   data.data(), &data_size);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        if (error != ERROR_SUCCESS)
            return FailCall("read the values of", path->text, error);
        // After the call name_size leaves out the terminator, and only the first data_size bytes
        // belong to this value.
        PrintValue(std::u16string(name.data(), name_size), type,
                   std::vector<BYTE>(data.begin(), data.begin() + data_size));
    }
    bool first = true;
    for (DWORD index = 0;; ++index) {
        DWORD name_size = static_cast<DWORD>(name.size());
        LONG error = RegEnumKeyExW(key.get(), index, name.data(), &name_size, nullptr, nullptr,
                                   nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        if (error != ERROR_SUCCESS)
            return FailCall("read the subkeys of", path->text, error);
        // The blank line sets the subkeys apart from the values and appears only if there is a
        // subkey.
        if (first)
            std::printf("\n");
        first = false;
        // Prints the full path, so a line can be given to another command as its key.
        std::printf("%s\\%s\n", path->text.c_str(),
                    base::Utf16ToUtf8(std::u16string_view(name.data(), name_size)).c_str());
    }
    return kSucceeded;
}

int Set(const std::vector<std::string>& args) {
    if (args.size() != 5)
        return Usage("set needs a key, a value name, a type and the data");
    std::optional<KeyPath> path = ParseKey(args[1]);
    if (!path)
        return BadKey(args[1]);
    // Type and data are checked before the key is created, so a mistake in them leaves no new key
    // behind.
    std::optional<DWORD> type = ParseTypeName(args[3]);
    if (!type)
        return Usage("\"" + args[3] +
                     "\" is not a type vrreg sets (REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_QWORD, "
                     "REG_BINARY, REG_MULTI_SZ)");
    std::string why;
    std::optional<std::vector<BYTE>> data = ParseData(*type, args[4], &why);
    if (!data)
        return Usage(why);
    registry::ScopedKey key;
    // Opens the key if it exists and otherwise creates it, along with missing keys above it.
    if (LONG error =
            RegCreateKeyExW(path->root, path->subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
        error != ERROR_SUCCESS)
        return FailCall("create", path->text, error);
    // An empty name sets the key's default value.
    std::u16string name = base::Utf8ToUtf16(args[2]);
    if (LONG error = RegSetValueExW(key.get(), name.c_str(), 0, *type, data->data(),
                                    static_cast<DWORD>(data->size()));
        error != ERROR_SUCCESS)
        return FailCall("set", "value " + ValueLabel(name) + " of " + path->text, error);
    return kSucceeded;
}

int Delete(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3)
        return Usage("delete needs a key and at most one value name");
    std::optional<KeyPath> path = ParseKey(args[1]);
    if (!path)
        return BadKey(args[1]);
    if (args.size() == 3) {
        registry::ScopedKey key;
        // Opened with only the access right that deleting a value needs.
        if (LONG error =
                RegOpenKeyExW(path->root, path->subkey.c_str(), 0, KEY_SET_VALUE, key.Receive());
            error != ERROR_SUCCESS)
            return FailCall("open", path->text, error);
        std::u16string name = base::Utf8ToUtf16(args[2]);
        if (LONG error = RegDeleteValueW(key.get(), name.c_str()); error != ERROR_SUCCESS)
            return FailCall("delete", "value " + ValueLabel(name) + " of " + path->text, error);
        return kSucceeded;
    }
    // Checked only when no value is named, so a value directly under a root can still be deleted.
    if (path->subkey.empty())
        return Usage("a root key cannot be deleted");
    // Removes the key itself together with its values and all its subkeys.
    if (LONG error = RegDeleteTreeW(path->root, path->subkey.c_str()); error != ERROR_SUCCESS)
        return FailCall("delete", path->text, error);
    return kSucceeded;
}

}  // namespace

// Goes to standard error, as it accompanies an error; Run prints the same text to standard output
// when help is asked for.
void PrintUsage() {
    std::fputs(kUsage, stderr);
}

int Run(const std::vector<std::string>& args) {
    // The first argument must be the command. The hive options of the usage text are not handled
    // here, so the caller has to remove them first, or they are reported as an unknown command.
    if (args.empty())
        return Usage("no command given");
    const std::string& command = args[0];
    if (command == "import")
        return Import(args);
    if (command == "export")
        return Export(args);
    if (command == "query")
        return Query(args);
    if (command == "set")
        return Set(args);
    if (command == "delete")
        return Delete(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return kSucceeded;
    }
    return Usage("unknown command \"" + command + "\"");
}

}  // namespace vrreg
