/*
 * Drives the Internet shortcut object through COM as a client would. Files of known bytes are
 * written, loaded through IPersistFile and checked through IUniformResourceLocatorW; saved files
 * are read back and compared as bytes. NewShortcut, FileOf and LoadUrl carry the shared steps. The
 * last test calls the UTF-7 coder directly.
 */
#include "shell/internet_shortcut.h"

#include <gtest/gtest.h>

#include "com/com_ptr.h"
#include "shell_test_support.h"
#include "url_file.h"

namespace shell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the chars unchanged, so an escape such as \xE9 reaches the file as that single byte.
Bytes FromText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class InternetShortcutTest : public testing::ShellTest {
protected:
    com::ComPtr<IUniformResourceLocatorW> NewShortcut() {
        com::ComPtr<IUniformResourceLocatorW> url;
        EXPECT_EQ(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(url.Put())),
                  S_OK);
        return url;
    }
    // A second interface on the same object: what Load does through it shows in GetURL on the
    // first.
    static com::ComPtr<IPersistFile> FileOf(const com::ComPtr<IUniformResourceLocatorW>& url) {
        com::ComPtr<IPersistFile> file;
        EXPECT_EQ(url.As(&file), S_OK);
        return file;
    }
    // The address GetURL gives after loading the file (empty for none), checking the result.
    std::u16string LoadUrl(std::u16string_view name, HRESULT expected_get = S_OK) {
        auto url = NewShortcut();
        EXPECT_EQ(FileOf(url)->Load(Win(name).c_str(), STGM_READ | STGM_SHARE_DENY_WRITE), S_OK);
        // Stays null when there is no address, which gives an empty result below; CoTaskMemFree
        // accepts null.
        LPWSTR text = nullptr;
        EXPECT_EQ(url->GetURL(&text), expected_get);
        std::u16string out = text ? text : u"";
        CoTaskMemFree(text);
        return out;
    }
};

TEST_F(InternetShortcutTest, ReadsEveryLineEndAndEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string url;
    };
    const Case cases[] = {
        {"CRLF", "[InternetShortcut]\r\nURL=https://example.com/a.dwg\r\n",
         u"https://example.com/a.dwg"},
        {"LF", "[InternetShortcut]\nURL=https://example.com/a.dwg\n", u"https://example.com/a.dwg"},
        {"CR", "[InternetShortcut]\rURL=https://example.com/a.dwg", u"https://example.com/a.dwg"},
        {"UTF-8 BOM",
         "\xEF\xBB\xBF[InternetShortcut]\r\nURL=https://example.com/plan\xC3\xA9.dwg\r\n",
         u"https://example.com/plané.dwg"},
        {"UTF-8 without BOM", "[InternetShortcut]\nURL=https://example.com/\xE5\x9B\xB3.dxf\n",
         u"https://example.com/図.dxf"},
        {"ANSI", "[InternetShortcut]\r\nURL=https://example.com/plan\xE9\x80.dwg\r\n",
         u"https://example.com/plané€.dwg"},
        {"other keys, blanks and case",
         "[DEFAULT]\r\nBASEURL=https://other.example/\r\n[internetshortcut]\r\n"
         "IconIndex=0\r\n  url = https://example.com/x.dxf  \r\nIconFile=C:\\x.ico\r\n",
         u"https://example.com/x.dxf"},
        {"UTF-7 W section as Windows writes it",
         "[InternetShortcut]\r\nURL=https://example.com/??.dxf\r\n[InternetShortcut.W]\r\n"
         "URL=https://example.com/+VvNlhw-.dxf\r\n",
         u"https://example.com/図文.dxf"},
    };
    for (const Case& c : cases) {
        // The cases all reuse a.url, so only this name tells which one failed.
        SCOPED_TRACE(c.name);
        WriteBytes(u"a.url", FromText(c.bytes));
        EXPECT_EQ(LoadUrl(u"a.url"), c.url);
    }
    // UTF-16 with its byte order mark.
    Bytes wide = {0xFF, 0xFE};
    for (char16_t ch : std::u16string(u"[InternetShortcut]\r\nURL=https://example.com/Ω\r\n")) {
        // Low byte first, as the FF FE mark says: Ω, U+03A9, becomes A9 03.
        wide.push_back(static_cast<std::uint8_t>(ch));
        wide.push_back(static_cast<std::uint8_t>(ch >> 8));
    }
    WriteBytes(u"w.url", wide);
    EXPECT_EQ(LoadUrl(u"w.url"), u"https://example.com/Ω");
}

// A missing address is no load error: LoadUrl still expects S_OK from Load, and S_FALSE only from
// GetURL.
TEST_F(InternetShortcutTest, AFileWithoutAddressLoadsWithNoUrl) {
    WriteBytes(u"none.url", FromText("[InternetShortcut]\r\nIconIndex=3\r\n"));
    EXPECT_EQ(LoadUrl(u"none.url", S_FALSE), u"");
    // A URL key counts only inside the shortcut section.
    WriteBytes(u"other.url", FromText("[Other]\r\nURL=https://example.com/\r\n"));
    EXPECT_EQ(LoadUrl(u"other.url", S_FALSE), u"");
    // Has a '[' and a '=' but no complete section line, and must still load.
    WriteBytes(u"binary.url", Bytes{0x00, 0x01, 0xFF, 0x5B, 0x0A, 0x3D});
    EXPECT_EQ(LoadUrl(u"binary.url", S_FALSE), u"");
}

TEST_F(InternetShortcutTest, LoadFailsForMissingAndOversizedFiles) {
    auto url = NewShortcut();
    EXPECT_EQ(FileOf(url)->Load(Win(u"missing.url").c_str(), STGM_READ),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // 1,048,577 bytes, one more than 1 MiB. Load gives up on the size before it parses, so the
    // content does not matter.
    WriteBytes(u"huge.url", Bytes((1 << 20) + 1, 'a'));
    EXPECT_EQ(FileOf(url)->Load(Win(u"huge.url").c_str(), STGM_READ),
              HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
}

TEST_F(InternetShortcutTest, SavesAsWindowsWritesAndKeepsOtherEntries) {
    // The input has LF line ends and the expected output CRLF: saving renews the line ends but
    // keeps keys and sections in their order.
    WriteBytes(u"keep.url", FromText("[InternetShortcut]\nURL=https://old.example/\nIconIndex=2\n"
                                     "[{000214A0-0000-0000-C000-000000000046}]\nProp3=19,2\n"));
    auto url = NewShortcut();
    auto file = FileOf(url);
    ASSERT_EQ(file->Load(Win(u"keep.url").c_str(), STGM_READ), S_OK);
    ASSERT_EQ(url->SetURL(u"https://example.com/plans/a.dwg", 0), S_OK);
    EXPECT_EQ(file->IsDirty(), S_OK);
    // A null name means the file loaded above.
    ASSERT_EQ(file->Save(nullptr, TRUE), S_OK);
    EXPECT_EQ(file->IsDirty(), S_FALSE);
    const Bytes saved = ReadBytes(u"keep.url");
    EXPECT_EQ(std::string(saved.begin(), saved.end()),
              "[InternetShortcut]\r\nURL=https://example.com/plans/a.dwg\r\nIconIndex=2\r\n"
              "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n");

    // An address the ANSI code page cannot hold gets the UTF-7 section, and reads back.
    ASSERT_EQ(url->SetURL(u"https://example.com/図面+α.dxf", 0), S_OK);
    ASSERT_EQ(file->Save(Win(u"wide.url").c_str(), TRUE), S_OK);
    const Bytes wide = ReadBytes(u"wide.url");
    const std::string text(wide.begin(), wide.end());
    // The plain section holds one '?' for each character that does not fit; the '+' is ASCII and
    // stays.
    EXPECT_NE(text.find("[InternetShortcut]\r\nURL=https://example.com/??+?.dxf\r\n"),
              std::string::npos)
        << text;
    // VvOXYg is U+56F3 U+9762, "+-" is a literal plus, and A7E is U+03B1, whose run ends at the
    // '.' without a '-'.
    EXPECT_NE(text.find("[InternetShortcut.W]\r\nURL=https://example.com/+VvOXYg-+-+A7E.dxf\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(LoadUrl(u"wide.url"), u"https://example.com/図面+α.dxf");
}

TEST_F(InternetShortcutTest, SetUrlGuessesTheProtocolOnlyWhenAsked) {
    auto url = NewShortcut();
    LPWSTR text = nullptr;
    EXPECT_EQ(url->GetURL(&text), S_FALSE);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(url->SetURL(u"www.example.com", IURL_SETURL_FL_GUESS_PROTOCOL), S_OK);
    ASSERT_EQ(url->GetURL(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"http://www.example.com");
    CoTaskMemFree(text);
    // An address with a scheme stays as it is, even with the guess flag.
    ASSERT_EQ(url->SetURL(u"ftp://example.com/x", IURL_SETURL_FL_GUESS_PROTOCOL), S_OK);
    ASSERT_EQ(url->GetURL(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"ftp://example.com/x");
    CoTaskMemFree(text);
    // Written to a file, this text would start a new section line.
    EXPECT_EQ(url->SetURL(u"https://example.com/\r\n[x]", 0), E_INVALIDARG);
    // A null address is accepted and clears the stored one.
    ASSERT_EQ(url->SetURL(nullptr, 0), S_OK);
    EXPECT_EQ(url->GetURL(&text), S_FALSE);
}

TEST_F(InternetShortcutTest, InvokeCommandHandsTheAddressToTheOpener) {
    std::vector<std::u16string> opened;
    // The lambda refers to the local vector, so the previous opener has to be put back before this
    // test returns.
    UrlOpener previous = SetUrlOpener([&](const std::u16string& address) {
        opened.push_back(address);
        return true;
    });
    auto url = NewShortcut();
    URLINVOKECOMMANDINFOW info{sizeof info, IURL_INVOKECOMMAND_FL_USE_DEFAULT_VERB, nullptr,
                               nullptr};
    EXPECT_EQ(url->InvokeCommand(&info), S_FALSE);  // no address yet
    ASSERT_EQ(url->SetURL(u"https://example.com/", 0), S_OK);
    EXPECT_EQ(url->InvokeCommand(&info), S_OK);
    // Without the default-verb flag the verb itself is checked, regardless of case.
    info.dwFlags = 0;
    info.pcszVerb = u"print";
    EXPECT_EQ(url->InvokeCommand(&info), E_INVALIDARG);
    info.pcszVerb = u"Open";
    EXPECT_EQ(url->InvokeCommand(&info), S_OK);
    EXPECT_EQ(url->InvokeCommand(nullptr), E_INVALIDARG);
    SetUrlOpener(previous);
    // Two calls reached the opener; the refused ones and the one without an address did not.
    EXPECT_EQ(opened,
              (std::vector<std::u16string>{u"https://example.com/", u"https://example.com/"}));
}

TEST(ShellUtf7, RoundTripsAndRefusesBadRuns) {
    // Covers empty text, plain ASCII, the '+' that opens a run, a run at the end, a literal '-'
    // right after a run, a surrogate pair and a tab.
    for (std::u16string text : {u"", u"plain", u"a+b", u"図", u"x図-y", u"😀 emoji", u"a\tb"}) {
        SCOPED_TRACE(base::Utf16ToUtf8(text));
        EXPECT_EQ(DecodeUtf7(EncodeUtf7(text)), text);
    }
    // Three base64 digits hold 18 bits: AGE is 0061 plus two zero bits, while AGF leaves the bits
    // 01.
    EXPECT_EQ(DecodeUtf7("+AGE"), u"a");  // a run may end without '-'
    EXPECT_FALSE(DecodeUtf7("+AGF-"));    // leftover bits that are not zero
    EXPECT_FALSE(DecodeUtf7("\xE9"));     // not 7-bit
}

}  // namespace
}  // namespace shell
