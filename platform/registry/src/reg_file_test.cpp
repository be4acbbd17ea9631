// .reg import and export: regedit's format, round trips, and files that are wrong.

#include "registry/reg_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "registry/registry.h"
#include "test_support.h"

namespace registry {
namespace {

using testing::Dump;
using testing::HiveTest;
using testing::ReadString;
using testing::ReadValue;
using testing::SetDword;
using testing::SetString;
using testing::SetValue;
using testing::Utf16Bytes;

// Binary mode keeps the bytes as they are on disk, which the checks on the byte order mark rely
// on. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening the stream truncates an existing file, so a test can write the same path again. The
// bytes are flushed when the stream is destroyed on return.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds the bytes by hand, low byte first, so that the import is tested against input that does
// not come from the exporter. The letter W becomes 57 00.
std::string Utf16LeWithBom(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Takes ints so that tests can write plain numbers; each is cut to its low eight bits.
std::vector<BYTE> Bytes(std::initializer_list<int> list) {
    std::vector<BYTE> bytes;
    for (int b : list)
        bytes.push_back(static_cast<BYTE>(b));
    return bytes;
}

// Shared by the tests below, which use the HiveTest base for their hives and for the folder that
// holds their files.
class RegFile : public HiveTest {
protected:
    // Keys and values that are awkward to write as text.
    void FillOddTree(HKEY root) {
        // Section lines have no escapes, so these names test how the brackets are read. The one
        // with ]x[ depends on the last bracket closing the section, -dash must not be taken for a
        // deletion, and the semicolon must not start a comment.
        const char16_t* keys[] = {u"Software\\Odd\\Quote\"d",    u"Software\\Odd\\Brackets]x[",
                                  u"Software\\Odd\\Ωmega ünï 📐", u"Software\\Odd\\-dash",
                                  u"Software\\Odd\\ lead space", u"Software\\Odd\\semi;colon"};
        for (const char16_t* key : keys)
            ASSERT_EQ(SetString(root, key, u"", u"default"), ERROR_SUCCESS);
        // A high surrogate without its partner has no UTF-8 form. The UTF-8 export therefore has
        // to write this value as hex, while UTF-16 can keep it in quotes.
        std::u16string lone_surrogate = u"x";
        lone_surrogate.push_back(static_cast<char16_t>(0xD800));
        std::vector<BYTE> long_binary;
        for (int i = 0; i < 300; ++i)
            long_binary.push_back(static_cast<BYTE>(i * 7));
        // Together these values reach each branch of the writer. REG_SZ data without a terminator,
        // with a line break or with no bytes cannot be quoted and goes out as hex(1), and a
        // two-byte REG_DWORD as hex(4). The four-byte one has its top bit set and must become
        // dword:8000002a. The explicit length 8 for the multi string keeps its embedded nulls.
        struct Value {
            const char16_t* name;
            DWORD type;
            std::vector<BYTE> data;
        } values[] = {
            {u"a \"quoted\" \\ name", REG_SZ, Utf16Bytes(u"C:\\Path with \"quotes\"\\")},
            {u"C:\\path\\", REG_SZ, Utf16Bytes(u"trailing backslash\\")},
            {u"", REG_SZ, Utf16Bytes(u"the default")},
            {u"Ärger ünïcödé 📐", REG_SZ, Utf16Bytes(u"ünïcödé 📐 text")},
            {u"no terminator", REG_SZ, Utf16Bytes(u"abc", false)},
            {u"line break", REG_SZ, Utf16Bytes(u"two\r\nlines")},
            {u"empty string", REG_SZ, Utf16Bytes(u"")},
            {u"no bytes", REG_SZ, {}},
            {u"lone surrogate", REG_SZ, Utf16Bytes(lone_surrogate)},
            {u"expand", REG_EXPAND_SZ, Utf16Bytes(u"%TEMP%\\x")},
            {u"multi", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"one\0two\0", 8))},
            {u"dword", REG_DWORD, Bytes({0x2A, 0, 0, 0x80})},
            {u"short dword", REG_DWORD, Bytes({1, 2})},
            {u"qword", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
            {u"binary", REG_BINARY, long_binary},
            {u"empty binary", REG_BINARY, {}},
            {u"none", REG_NONE, Bytes({0xFF})},
            {u"odd type", 0x20000, Bytes({9})},
        };
        for (const Value& v : values)
            ASSERT_EQ(SetValue(root, u"Software\\Odd", v.name, v.type, v.data), ERROR_SUCCESS);
    }
};

// Adds the file encoding as a parameter, so the same round trip runs once for each encoding listed
// in the instantiation below.
class RegFileRoundTrip : public RegFile, public ::testing::WithParamInterface<RegFileEncoding> {};

// Dumps both trees, exports them, switches to empty hives, imports the files and compares the new
// dumps with the old ones. Any name, type or byte that the writer and the parser treat differently
// shows up as a difference.
TEST_P(RegFileRoundTrip, ExportThenImportIntoFreshHivesGivesTheSameContents) {
    FillOddTree(HKEY_LOCAL_MACHINE);
    FillOddTree(HKEY_CURRENT_USER);
    // Classes live under Software\Classes of the machine hive, so the export of Software below has
    // to carry this key along. A null name addresses the default value.
    ASSERT_EQ(SetString(HKEY_CLASSES_ROOT, u"CLSID\\{X}\\InprocServer32", nullptr, u"/x.vrx"),
              ERROR_SUCCESS);
    std::string machine_before = Dump(HKEY_LOCAL_MACHINE, u"Software");
    std::string user_before = Dump(HKEY_CURRENT_USER, u"Software\\Odd");
    RegFileStatus status = ExportRegFile(HKEY_LOCAL_MACHINE, u"Software",
                                         m_folder.File("machine.reg").string(), GetParam());
    ASSERT_TRUE(status.ok()) << status.message;
    status = ExportRegFile(HKEY_CURRENT_USER, u"Software\\Odd", m_folder.File("user.reg").string(),
                           GetParam());
    ASSERT_TRUE(status.ok()) << status.message;
    // The round trip alone would pass if both encodings wrote the same bytes, so the start of the
    // file is checked too.
    std::string bytes = ReadFile(m_folder.File("user.reg").string());
    if (GetParam() == RegFileEncoding::kUtf16)
        EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFEW\0", 4));
    else
        EXPECT_EQ(bytes.substr(0, 8), "Windows ");

    // From here on the keys can only come from the two files, because the new hives start without
    // them.
    ConfigureHives(m_folder.File("fresh-machine.db").string(),
                   m_folder.File("fresh-user.db").string());
    status = ImportRegFile(m_folder.File("machine.reg").string());
    ASSERT_TRUE(status.ok()) << status.message;
    status = ImportRegFile(m_folder.File("user.reg").string());
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, u"Software"), machine_before);
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, u"Software\\Odd"), user_before);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, u"CLSID\\{X}\\InprocServer32", nullptr), u"/x.vrx");
}

INSTANTIATE_TEST_SUITE_P(Encodings, RegFileRoundTrip,
                         ::testing::Values(RegFileEncoding::kUtf16, RegFileEncoding::kUtf8),
                         [](const auto& info) {
                             // The returned text becomes part of the test name, where GoogleTest
                             // accepts only letters, digits and underscores.
                             return info.param == RegFileEncoding::kUtf16 ? "Utf16" : "Utf8";
                         });

// Pins the exact text, including CRLF line ends, the blank line after each section and the point
// where long hex data wraps. A round trip would not notice a change in any of these.
TEST_F(RegFile, ExportWritesRegeditsFormat) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\V", u"", u"default"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\V", u"Path", u"C:\\a \"b\""), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\V", u"Count", 42), ERROR_SUCCESS);
    std::vector<BYTE> blob;
    // Forty bytes force one wrap. "Blob"=hex: takes 11 characters and each byte with its comma 3,
    // so after 22 bytes the line has 77. Another byte, comma and backslash would make 81, more
    // than 80, so the line breaks after 15, the 22nd byte.
    for (int i = 0; i < 40; ++i)
        blob.push_back(static_cast<BYTE>(i));
    ASSERT_EQ(SetValue(HKEY_CURRENT_USER, u"Software\\V", u"Blob", REG_BINARY, blob),
              ERROR_SUCCESS);
    ASSERT_EQ(
        SetValue(HKEY_CURRENT_USER, u"Software\\V", u"Exp", REG_EXPAND_SZ, Utf16Bytes(u"%A%")),
        ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\V\\Sub", u"X", u"y"), ERROR_SUCCESS);
    std::u16string text;
    RegFileStatus status = ExportRegText(HKEY_CURRENT_USER, u"Software\\V", &text);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(
        base::Utf16ToUtf8(text),
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\V]\r\n"
        "@=\"default\"\r\n"
        "\"Path\"=\"C:\\\\a \\\"b\\\"\"\r\n"
        "\"Count\"=dword:0000002a\r\n"
        "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
        "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27\r\n"
        "\"Exp\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\V\\Sub]\r\n"
        "\"X\"=\"y\"\r\n"
        "\r\n");
    // A missing key must give the system's error code and also name the full path, with the root
    // written out.
    status = ExportRegText(HKEY_CURRENT_USER, u"Software\\Missing", &text);
    EXPECT_EQ(status.error, ERROR_FILE_NOT_FOUND);
    EXPECT_NE(status.message.find("HKEY_CURRENT_USER\\Software\\Missing"), std::string::npos);
}

TEST_F(RegFile, ImportsWhatRegeditWrites) {
    // Present before the import; the file deletes them.
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\Old\\Deep", u"Gone", u"x"), ERROR_SUCCESS);
    // This key stays and only its value goes, in contrast to Software\Old above, which is removed
    // together with its subkey.
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, u"Software\\P", u"Removed", u"x"), ERROR_SUCCESS);
    // Covers what a hand-edited file may hold beyond the exporter's own output: comments,
    // abbreviated and lower-case roots, deletions, and a default value that is not listed first.
    // Deleting the value and the key called "Never there" must succeed although neither exists.
    std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n"
        u"\r\n"
        u"; registrations of the drawing extension\r\n"
        u"[HKEY_LOCAL_MACHINE\\Software\\Nordwick\\Extensions\\.dwg]\r\n"
        u"\"Default_CLSID\"=\"{00000000-0000-0000-0000-000000000001}\"\r\n"
        u"\"Container\"=dword:00000001\r\n"
        u"@=\"Drawing\"\r\n"
        u"\r\n"
        u"[hkcr\\CLSID\\{X}\\InprocServer32]\r\n"
        u"@=\"/opt/x.vrx\"\r\n"
        u"\r\n"
        u"[-HKCU\\Software\\Old]\r\n"
        u"\r\n"
        u"[HKCU\\Software\\P]  ; trailing comment\r\n"
        u"\"Blob\"=hex:01,02,\\\r\n"
        u"  03,04\r\n"
        u"\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
        u"\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"
        u"\"Exp\"=hex(2):25,00,54,00,00,00\r\n"
        u"\"Removed\"=-\r\n"
        u"\"Never there\"=-\r\n"
        u"\r\n"
        u"[-HKCU\\Software\\Never there]\r\n";
    WriteFile(m_folder.File("in.reg").string(), Utf16LeWithBom(text));
    RegFileStatus status = ImportRegFile(m_folder.File("in.reg").string());
    ASSERT_TRUE(status.ok()) << status.message;

    EXPECT_EQ(
        ReadString(HKEY_LOCAL_MACHINE, u"Software\\Nordwick\\Extensions\\.dwg", u"Default_CLSID"),
        u"{00000000-0000-0000-0000-000000000001}");
    // The dword is written as a number but stored little-endian, so 00000001 reads back as 01 00
    // 00 00.
    EXPECT_EQ(
        ReadValue(HKEY_LOCAL_MACHINE, u"Software\\Nordwick\\Extensions\\.dwg", u"Container").data,
        Bytes({1, 0, 0, 0}));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, u"Software\\Nordwick\\Extensions\\.dwg", nullptr),
              u"Drawing");
    // The file wrote to hkcr; reading through the machine hive shows that the root was mapped to
    // Software\Classes.
    EXPECT_EQ(
        ReadString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{X}\\InprocServer32", nullptr),
        u"/opt/x.vrx");
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, u"Software\\Old"), "<missing>");
    testing::ReadResult blob = ReadValue(HKEY_CURRENT_USER, u"Software\\P", u"Blob");
    EXPECT_EQ(blob.type, REG_BINARY);
    // The four bytes stand on two lines in the file and must arrive as one value.
    EXPECT_EQ(blob.data, Bytes({1, 2, 3, 4}));
    testing::ReadResult multi = ReadValue(HKEY_CURRENT_USER, u"Software\\P", u"Multi");
    EXPECT_EQ(multi.type, REG_MULTI_SZ);
    // Data given as hex is stored as it stands: a, null, b, null and the closing null make ten
    // bytes, with nothing added.
    EXPECT_EQ(multi.data, Bytes({0x61, 0, 0, 0, 0x62, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"Software\\P", u"Big").type, REG_QWORD);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"Software\\P", u"Exp").type, REG_EXPAND_SZ);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"Software\\P", u"Removed").error, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegFile, ImportsUtf8WithAndWithoutByteOrderMark) {
    // Both passes must give the same result. The text also uses bare \n line ends, in contrast to
    // the CRLF of the test above.
    for (const char* bom : {"", "\xEF\xBB\xBF"}) {
        std::string text = std::string(bom) +
                           "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Ünï]\n"
                           "\"Näme\"=\"välue 📐\"\n";
        WriteFile(m_folder.File("utf8.reg").string(), text);
        RegFileStatus status = ImportRegFile(m_folder.File("utf8.reg").string());
        ASSERT_TRUE(status.ok()) << status.message;
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\Ünï", u"Näme"), u"välue 📐");
        // Without this the second pass could succeed on the key left over from the first.
        ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Ünï"), ERROR_SUCCESS);
    }
}

TEST_F(RegFile, ASyntaxErrorImportsNothingAndNamesTheLine) {
    const std::u16string good = u"[HKEY_CURRENT_USER\\Software\\Good]\n\"a\"=\"1\"\n";
    const std::u16string header = u"Windows Registry Editor Version 5.00\n";
    struct Case {
        const char* what;
        std::u16string text;
        int line;
    } cases[] = {
        {"not version 5", u"REGEDIT4\n" + good, 1},
        {"empty file", u"", 1},
        {"unterminated string", header + good + u"\"b\"=\"no end\n", 4},
        {"bad hex byte", header + good + u"\"b\"=hex:01,zz\n", 4},
        {"three-digit hex byte", header + good + u"\"b\"=hex:01,123\n", 4},
        {"bad dword", header + good + u"\"b\"=dword:123456789\n", 4},
        {"bad hex type", header + good + u"\"b\"=hex(zz):00\n", 4},
        {"missing equals", header + good + u"\"b\" \"c\"\n", 4},
        {"unknown data", header + good + u"\"b\"=word:1\n", 4},
        {"unknown escape", header + good + u"\"b\"=\"c:\\temp\"\n", 4},
        {"text after a string", header + good + u"\"b\"=\"c\" d\n", 4},
        {"value before any key", header + u"\"a\"=\"1\"\n" + good, 2},
        {"unknown root", header + good + u"[HKEY_USERS\\S-1-5]\n", 4},
        {"unclosed section", header + good + u"[HKCU\\Software\\X\n", 4},
        {"empty key name", header + good + u"[HKCU\\Software\\\\X]\n", 4},
        {"root deletion", header + good + u"[-HKEY_LOCAL_MACHINE]\n", 4},
        {"value of a deleted key", header + good + u"[-HKCU\\Software\\X]\n\"a\"=\"1\"\n", 5},
        {"continued past the end", header + good + u"\"b\"=hex:01,\\\n", 4},
        {"stray text", header + good + u"Windows\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegFileStatus status = ImportRegText(c.text);
        EXPECT_EQ(status.error, ERROR_INVALID_DATA);
        EXPECT_EQ(status.line, c.line);
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the line number.
        EXPECT_EQ(status.message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
            << status.message;
        // The good section stands before the error in most cases, so its absence shows that
        // nothing is applied until the whole text has been parsed.
        EXPECT_EQ(Dump(HKEY_CURRENT_USER, u"Software\\Good"), "<missing>");
    }
}

TEST_F(RegFile, AFailureWhileApplyingUndoesTheWholeImport) {
    // Key names are limited to 255 characters, so this one is valid syntax and fails only when the
    // key is to be created.
    std::u16string long_name(300, u'k');
    std::u16string text =
        u"Windows Registry Editor Version 5.00\n"
        u"[HKEY_CURRENT_USER\\Software\\Good]\n\"a\"=\"1\"\n"
        u"[HKEY_LOCAL_MACHINE\\Software\\Good]\n\"a\"=\"1\"\n"
        u"[HKEY_CURRENT_USER\\Software\\" +
        long_name + u"]\n";
    RegFileStatus status = ImportRegText(text);
    EXPECT_EQ(status.error, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(status.line, 6);
    // Both hives had been written to before the failure, so the undo has to cover the two of them.
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, u"Software\\Good"), "<missing>");
    EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, u"Software\\Good"), "<missing>");
}

TEST_F(RegFile, UnreadableFilesAreReportedWithTheirPath) {
    RegFileStatus status = ImportRegFile(m_folder.File("missing.reg").string());
    EXPECT_EQ(status.error, ERROR_FILE_NOT_FOUND);
    EXPECT_NE(status.message.find(m_folder.File("missing.reg").string()), std::string::npos);

    WriteFile(m_folder.File("latin1.reg").string(),
              "Windows Registry Editor Version 5.00\n[HKCU\\Software\\Good]\n\"a\"=\"caf\xE9\"\n");
    status = ImportRegFile(m_folder.File("latin1.reg").string());
    EXPECT_EQ(status.error, ERROR_INVALID_DATA);
    EXPECT_EQ(status.line, 3);
    EXPECT_NE(status.message.find(m_folder.File("latin1.reg").string()), std::string::npos);
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, u"Software\\Good"), "<missing>");

    // An empty key exports the root itself. The folder does not exist, so writing the file fails;
    // the exact code is left open, but the path must be in the message.
    status = ExportRegFile(HKEY_CURRENT_USER, u"", m_folder.File("no/such/folder.reg").string());
    EXPECT_NE(status.error, ERROR_SUCCESS);
    EXPECT_NE(status.message.find("no/such/folder.reg"), std::string::npos);
}

}  // namespace
}  // namespace registry
