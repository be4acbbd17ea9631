// The host application services: registry paths and the profile, the program folder, URLs,
// the remote-file fetch from a server of the test's own, and the web-address dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "http_test_server.h"
#include "product_keys.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"
#include "remote_file.h"
#include "test_support.h"
#include "vrelion/core/ui_hooks.h"

namespace vrelion {
namespace {

using testing::HostTest;
using testing::U8;

// Reads a key's default value. Failures come back as marker texts, so a failed comparison shows
// whether the key or the value was absent.
std::u16string ReadDefault(HKEY root, const std::u16string& path) {
    registry::ScopedKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return u"(no key)";
    // Zeroed so that a text shorter than the buffer ends in a null even if it was stored without
    // one.
    WCHAR text[256] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text),
                         &size) != ERROR_SUCCESS)
        return u"(no value)";
    return text;
}

bool KeyExists(HKEY root, const std::u16string& path) {
    registry::ScopedKey key;
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

// Size is in bytes. The ASSERT leaves only this helper when the key cannot be made; the calling
// test goes on.
void SetDefault(HKEY root, const std::u16string& path, DWORD type, const void* data, DWORD size) {
    registry::ScopedKey key;
    ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Receive(),
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key.get(), nullptr, 0, type, static_cast<const BYTE*>(data), size);
}

class HostServicesTest : public HostTest {
protected:
    VrDbHostApplicationServices& Services() { return *vrdbHostApplicationServices(); }
};

TEST_F(HostServicesTest, TheProductPathsHaveTheReleaseAndProductForm) {
    StartHost(true);
    const std::u16string machine = Services().getMachineRegistryProductRootKey();
    EXPECT_EQ(machine, u"Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409");
    // Release, then product-edition:locale, as the online tab takes them apart.
    const std::size_t last = machine.rfind(u'\\');
    // Cuts out the segment between the last two backslashes: the inner rfind starts just before
    // the last one and finds its predecessor, which leaves R19.0.
    EXPECT_EQ(machine.substr(machine.rfind(u'\\', last - 1) + 1,
                             last - machine.rfind(u'\\', last - 1) - 1),
              u"R19.0");
    EXPECT_EQ(machine.substr(last + 1), u"VREL-5001:409");
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, machine));  // made by the host's .reg file
    // Machine and user settings share one path and differ only in the hive it is opened under.
    EXPECT_EQ(std::u16string(Services().getUserRegistryProductRootKey()), machine);
}

TEST_F(HostServicesTest, TheFirstStartMakesTheDefaultProfile) {
    StartHost();
    const std::u16string profiles =
        std::u16string(Services().getUserRegistryProductRootKey()) + u"\\Profiles";
    // The default value of the Profiles key names the current profile; the profile itself is a
    // subkey of that name.
    EXPECT_EQ(ReadDefault(HKEY_CURRENT_USER, profiles), u"<<Unnamed Profile>>");
    const std::u16string profile = Services().getCurrentProfileRegistryKey();
    EXPECT_EQ(profile, profiles + u"\\<<Unnamed Profile>>");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, profile));
    EXPECT_EQ(std::u16string(Services().getCurrentProfileName()), u"<<Unnamed Profile>>");
}

TEST_F(HostServicesTest, TheProfileNamedInTheUserHiveIsTheCurrentOne) {
    const std::u16string profiles = ProfilesKeyPath();
    const std::u16string name = u"Drafting";
    // The registry wants bytes with the null included: Drafting has 8 characters, so the size is
    // (8 + 1) * 2 = 18.
    SetDefault(HKEY_CURRENT_USER, profiles, REG_SZ, (name + u'\0').c_str(),
               static_cast<DWORD>((name.size() + 1) * 2));
    // Started only after the value is written, so the start has to respect a name it finds instead
    // of setting the default one.
    StartHost();
    EXPECT_EQ(std::u16string(Services().getCurrentProfileRegistryKey()), profiles + u"\\Drafting");
    // SetDefault made only the Profiles key, so the subkey for the named profile must come from
    // the start.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, profiles + u"\\Drafting"));
    // A change while running counts at the next question.
    const std::u16string other = u"Review";
    SetDefault(HKEY_CURRENT_USER, profiles, REG_SZ, (other + u'\0').c_str(),
               static_cast<DWORD>((other.size() + 1) * 2));
    EXPECT_EQ(std::u16string(Services().getCurrentProfileName()), u"Review");
}

TEST_F(HostServicesTest, AProfileValueThatIsNoNameIsKeptAndTheDefaultUsed) {
    struct Case {
        DWORD type;
        std::u16string text;
    };
    // Among the cases are a number in place of a text, and a name with a backslash, which as a
    // registry path would mean two nested keys.
    const Case cases[] = {{REG_DWORD, u""}, {REG_SZ, u"a\\b"}, {REG_SZ, u""}};
    for (const Case& c : cases) {
        // Each case needs a fresh fixture with no host running. The first TearDown undoes the
        // SetUp that the test framework has already done, and the framework's own TearDown matches
        // the last SetUp.
        TearDown();
        SetUp();
        const std::u16string profiles = ProfilesKeyPath();
        if (c.type == REG_DWORD) {
            const DWORD number = 7;
            SetDefault(HKEY_CURRENT_USER, profiles, REG_DWORD, &number, sizeof number);
        } else {
            SetDefault(HKEY_CURRENT_USER, profiles, REG_SZ, (c.text + u'\0').c_str(),
                       static_cast<DWORD>((c.text.size() + 1) * 2));
        }
        StartHost();
        EXPECT_NE(Output().find("is not a profile name; the profile <<Unnamed Profile>> is used."),
                  std::string::npos)
            << U8(c.text);
        EXPECT_EQ(std::u16string(Services().getCurrentProfileName()), u"<<Unnamed Profile>>");
        // The value is left as it was.
        registry::ScopedKey key;
        RegOpenKeyExW(HKEY_CURRENT_USER, profiles.c_str(), 0, KEY_READ, key.Receive());
        DWORD type = 0;
        // With no data buffer the query reports just the type. That is enough to show that a
        // REG_DWORD was not overwritten with the default name.
        RegQueryValueExW(key.get(), nullptr, nullptr, &type, nullptr, nullptr);
        EXPECT_EQ(type, c.type);
    }
}

TEST_F(HostServicesTest, TheProgramFolderIsTheOneTheHostWasGiven) {
    StartHost(false, m_folder.Windows());
    // The folder is passed without a trailing backslash and comes back with one, which Start adds.
    EXPECT_EQ(std::u16string(Services().getProgramFolder()), m_folder.Windows() + u"\\");
    // Without its resources the host says so and goes on.
    EXPECT_NE(Output().find("The host's resources cannot be loaded from " + U8(m_folder.Windows()) +
                            "\\VrelionRes.dll"),
              std::string::npos);
    // The failed load leaves the resource handle null, and the host runs all the same.
    EXPECT_EQ(vredGetVrelResourceInstance(), nullptr);
}

TEST_F(HostServicesTest, TheUrlTestKnowsFourSchemes) {
    StartHost();
    struct Case {
        const WCHAR* text;
        bool url;
    };
    const Case cases[] = {
        {u"http://host/a.dxf", true}, {u"HTTPS://host/a", true}, {u"ftp://h/x", true},
        {u"file:///C:/a.dxf", true},  {u"mailto:a@b", false},    {u"C:\\a.dxf", false},
        {u"http://", false},          {u"res://x/y", false},     {u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Services().isURL(c.text), c.url) << U8(c.text);
    EXPECT_FALSE(Services().isURL(nullptr));
}

TEST(HostRemoteFileNamesTest, TheLocalNameIsTheUrlsLastSegmentMadeSafe) {
    struct Case {
        const WCHAR* url;
        const WCHAR* name;
    };
    // The segment is cut before percent signs are decoded, so %2F cannot split it; the decoded
    // slash becomes an underscore. In the third case ..%2F..%2Fetc%2Fpasswd turns into
    // .._.._etc_passwd, and the leading dot brings the prefix download. Query and fragment are
    // dropped, and the three bytes %E2%82%AC become one character.
    const Case cases[] = {
        {u"http://h/lib/Chairs.dxf", u"Chairs.dxf"},
        {u"http://h/lib/My%20Chairs.dxf?x=1#top", u"My Chairs.dxf"},
        {u"http://h/a/..%2F..%2Fetc%2Fpasswd", u"download.._.._etc_passwd"},
        {u"http://h/", u"download"},
        {u"http://h", u"download"},
        {u"http://h/.hidden", u"download.hidden"},
        {u"http://h/a%3Ab%2A.dxf", u"a_b_.dxf"},
        {u"ftp://h/%E2%82%AC.dxf", u"\u20AC.dxf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameOfUrl(c.url), c.name) << U8(c.url);
}

// Points TMPDIR at the test's own folder, so that downloads land there and vanish from the user's
// real temporary folder's concern, and runs a local server for the fetches.
class HostRemoteFileTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        const char* temp = std::getenv("TMPDIR");
        // Copied because a later setenv may invalidate the pointer that getenv returned.
        m_saved_temp = temp ? temp : "";
        // Kept apart from the saved text, since an unset variable and an empty one must be
        // restored differently.
        m_had_temp = temp != nullptr;
        ::setenv("TMPDIR", m_folder.Path().c_str(), 1);
        StartHost();
        ASSERT_NE(m_server.Port(), 0);
    }
    void TearDown() override {
        // The base class cleans up first, while TMPDIR still has the test's value.
        HostTest::TearDown();
        if (m_had_temp)
            ::setenv("TMPDIR", m_saved_temp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Fetches through the public service and copies the buffer to local whatever the status, so a
    // failure gives an empty string there.
    Vr::ErrorStatus Fetch(const std::u16string& url, std::u16string* local, bool ignore = false) {
        WCHAR buffer[MAX_PATH] = {};
        const Vr::ErrorStatus status =
            vrdbHostApplicationServices()->getRemoteFile(url.c_str(), buffer, ignore);
        *local = buffer;
        return status;
    }
    static std::string Contents(const std::u16string& windows_path) {
        // Dereferenced unchecked: the path must be one that maps to a host path, as those of a
        // successful fetch do.
        std::ifstream in(*fs::WindowsPathToHost(windows_path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing::HttpTestServer m_server;
    std::string m_saved_temp;
    bool m_had_temp = false;
};

TEST_F(HostRemoteFileTest, AFetchGivesALocalFileThenTheCachedCopyWhileItIsCurrent) {
    m_server.Put("/lib/Chairs.dxf", "0\nEOF\n", "\"v1\"");
    std::u16string local;
    ASSERT_EQ(Fetch(m_server.Url("/lib/Chairs.dxf"), &local), Vr::eInetOk);
    EXPECT_EQ(U8(local.substr(local.rfind(u'\\') + 1)), "Chairs.dxf");
    EXPECT_TRUE(base::StartsWithNoCase(local, m_folder.Windows() + u"\\Vrelion\\Downloads\\"))
        << U8(local);
    EXPECT_EQ(Contents(local), "0\nEOF\n");
    EXPECT_EQ(m_server.Transfers("/lib/Chairs.dxf"), 1);

    std::u16string again;
    // The second fetch still asks the server, but gets its own status code and the same local
    // path, and the transfer count stays at 1.
    ASSERT_EQ(Fetch(m_server.Url("/lib/Chairs.dxf"), &again), Vr::eInetInCache);
    EXPECT_EQ(again, local);
    EXPECT_EQ(m_server.Transfers("/lib/Chairs.dxf"), 1);  // the server said "not modified"

    // A changed file is fetched anew; ignoring the cache always fetches.
    m_server.Put("/lib/Chairs.dxf", "0\nSECTION\n0\nEOF\n", "\"v2\"");
    ASSERT_EQ(Fetch(m_server.Url("/lib/Chairs.dxf"), &again), Vr::eInetOk);
    EXPECT_EQ(Contents(again), "0\nSECTION\n0\nEOF\n");
    ASSERT_EQ(Fetch(m_server.Url("/lib/Chairs.dxf"), &again, true), Vr::eInetOk);
    // Three transfers for four fetches: the first, the changed file and the forced one. The fetch
    // answered from the cache adds none.
    EXPECT_EQ(m_server.Transfers("/lib/Chairs.dxf"), 3);
}

TEST_F(HostRemoteFileTest, FailuresHaveTheirOwnCodes) {
    m_server.Put("/file.dxf", "moved here", "\"m\"");
    std::u16string local;
    // The server sends /moved on to /file.dxf, which the contents checked next confirm.
    EXPECT_EQ(Fetch(m_server.Url("/moved"), &local), Vr::eInetOk);  // redirections are followed
    EXPECT_EQ(Contents(local), "moved here");
    struct Case {
        std::u16string url;
        Vr::ErrorStatus status;
    };
    // A port nothing listens on: the server's own, once it is closed.
    int closed_port;
    {
        testing::HttpTestServer closed;
        closed_port = closed.Port();
    }
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port) + "/x.dxf";
    // The server's refusals each map to a code of their own, as does a connection that cannot be
    // made. A scheme that cannot be fetched and a text that is no URL share eInetBadPath.
    const Case cases[] = {
        {m_server.Url("/missing.dxf"), Vr::eInetFileNotFound},
        {m_server.Url("/secret"), Vr::eInetFileAccessDenied},
        {m_server.Url("/broken"), Vr::eInetServerError},
        {m_server.Url("/loop"), Vr::eInetTooManyRedirects},
        {std::u16string(refused.begin(), refused.end()), Vr::eInetNoConnection},
        {u"gopher://127.0.0.1/x", Vr::eInetBadPath},
        {u"C:\\not\\a\\url.dxf", Vr::eInetBadPath},
    };
    for (const Case& c : cases) {
        local = u"untouched";
        EXPECT_EQ(Fetch(c.url, &local), c.status) << U8(c.url);
        EXPECT_EQ(local, u"");
    }
    WCHAR buffer[MAX_PATH];
    // The null URL is refused before the buffer is written, so the buffer needs no initial value
    // here.
    EXPECT_EQ(vrdbHostApplicationServices()->getRemoteFile(nullptr, buffer, false),
              Vr::eInvalidInput);
}

TEST_F(HostRemoteFileTest, AFileUrlAnswersItsOwnFile) {
    testing::WriteFile(m_folder.File("local plan.dxf"), "0\nEOF\n");
    const std::u16string windows = m_folder.Windows("local plan.dxf");
    // file:///C:/... with the drive, and file:///... with the host's own path.
    std::u16string drive_form = u"file:///" + windows;
    for (char16_t& c : drive_form) {
        if (c == u'\\')
            c = u'/';
    }
    // Two slashes are enough here, because the host's absolute path brings the third.
    const std::string host = "file://" + m_folder.File("local%20plan.dxf").string();
    for (const std::u16string& url : {drive_form, std::u16string(host.begin(), host.end())}) {
        std::u16string local;
        ASSERT_EQ(Fetch(url, &local), Vr::eInetOk) << U8(url);
        // Compared without case, as Windows paths that differ only in case name the same file.
        EXPECT_TRUE(base::EqualsNoCase(local, windows)) << U8(local);
    }
    std::u16string local;
    EXPECT_EQ(Fetch(u"file:///C:/no/such/file.dxf", &local), Vr::eInetFileNotFound);
}

TEST_F(HostServicesTest, TheBrowserDialogIsAPromptWithoutAUserInterface) {
    StartHost();
    QueuedLineSource answers;
    Line().SetLineSource(&answers);
    WCHAR chosen[VRDB_MAX_URL_LENGTH];
    const WCHAR* start = u"http://example.test/page.htm";
    answers.Add(u"");  // Enter: the start address
    ASSERT_TRUE(Services().launchBrowserDialog(chosen, start, u"Open", start, nullptr, false));
    EXPECT_EQ(std::u16string(chosen), start);
    // The blanks around the typed address are expected to be trimmed.
    answers.Add(u"  http://example.test/other.dxf ");
    ASSERT_TRUE(Services().launchBrowserDialog(chosen, start, u"Open", start, nullptr, false));
    EXPECT_EQ(std::u16string(chosen), u"http://example.test/other.dxf");
    // The queue has no answer left, so the prompt ends as cancelled and the call gives false.
    EXPECT_FALSE(Services().launchBrowserDialog(chosen, start, u"Open", start, nullptr, false));
    // The prompt shows the title, then the start address in angle brackets as the default; this
    // test uses the same text for both.
    EXPECT_NE(Output().find(U8(start) + " <" + U8(start) + ">: *Cancel*"), std::string::npos);
    // An address longer than the buffer is refused, not cut.
    answers.Add(u"http://example.test/" + std::u16string(VRDB_MAX_URL_LENGTH, u'a'));
    EXPECT_FALSE(Services().launchBrowserDialog(chosen, start, u"Open", start, nullptr, false));

    // The user interface's dialog, when there is one, gets the request.
    SetBrowserDialogProvider([](const BrowserDialogRequest& request) {
        EXPECT_EQ(request.open_button_caption, u"Open");
        // The suffix proves that the answer came from this provider, since the prompt would have
        // given the plain start address or a typed one.
        return std::optional<std::u16string>(std::u16string(request.start_url) + u"#picked");
    });
    ASSERT_TRUE(Services().launchBrowserDialog(chosen, start, u"Open", start, nullptr, false));
    EXPECT_EQ(std::u16string(chosen), std::u16string(start) + u"#picked");
}

}  // namespace
}  // namespace vrelion
