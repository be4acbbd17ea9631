// Following the palette's shortcuts: ".lnk" files to folders and drawings, ".url" files whose
// drawing the host fetches into the download folder (asking before fetching it again), and
// addresses whose last part is no plain file name.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "com/com_ptr.h"
#include "fs/attributes.h"
#include "fs/files.h"
#include "shell/persist_file.h"
#include "shell/shell_link.h"
#include "views/folders/desktop_palette_test_support.h"

namespace contora::testing {
namespace {

// The temporary folder (TMPDIR) inside the test's folder.
class DesktopPaletteFollowing : public DesktopPaletteTest {
protected:
    // GetTempPathW is steered through TMPDIR, so the download folder is created below the test's
    // own folder and each test starts with an empty one.
    void SetUp() override {
        DesktopPaletteTest::SetUp();
        if (const char* old = getenv("TMPDIR"))
            m_savedTemp = old;
        m_temp = m_folder / "tmp";
        std::filesystem::create_directories(m_temp);
        setenv("TMPDIR", m_temp.string().c_str(), 1);
    }
    void TearDown() override {
        // An empty saved value means that TMPDIR was not set or was empty before; it is then
        // removed instead of being set to nothing.
        if (m_savedTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_savedTemp.c_str(), 1);
        DesktopPaletteTest::TearDown();
    }
    std::filesystem::path m_temp;
    std::string m_savedTemp;
};

// A file that cannot be opened reads as an empty string, so a comparison with the source's bytes
// also shows that the file exists.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path ends in a backslash, so callers append the folder name directly.
std::u16string TempFolder() {
    WCHAR temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

TEST_F(DesktopPaletteFollowing, ALinkGoesToItsFolderAndALinkToAnUnknownFileIsRefused) {
    MakeFolder("Library/Blocks");
    MakeFile("Library/notes.txt", "text");
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    {
        // One link object writes both files: each Save stores the target set just before it. The
        // block releases the object before the links are followed.
        com::ComPtr<IShellLinkW> link;
        ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   link.PutVoid()),
                  S_OK);
        com::ComPtr<IPersistFile> file;
        ASSERT_EQ(link.As(&file), S_OK);
        ASSERT_EQ(link->SetPath(OnTestDrive("Library/Blocks").c_str()), S_OK);
        ASSERT_EQ(file->Save(OnTestDrive("blocks.lnk").c_str(), TRUE), S_OK);
        ASSERT_EQ(link->SetPath(OnTestDrive("Library/notes.txt").c_str()), S_OK);
        ASSERT_EQ(file->Save(OnTestDrive("notes.lnk").c_str(), TRUE), S_OK);
    }
    view->FollowShortcut(OnTestDrive("blocks.lnk").c_str(), VrCtDesktopView::kLinkShortcut);
    Pump();
    EXPECT_EQ(view->ItemPath(view->GetTree()->GetSelectedItem()),
              CString(OnTestDrive("Library/Blocks").c_str()));
    // The answer is set beforehand because the message box opens inside FollowShortcut, which does
    // not return until it is answered.
    AnswerMessageBoxes(IDOK);
    view->FollowShortcut(OnTestDrive("notes.lnk").c_str(), VrCtDesktopView::kLinkShortcut);
    EXPECT_EQ(
        MessageTexts(),
        (std::vector<std::u16string>{u"The shortcut points to " + OnTestDrive("Library/notes.txt") +
                                     u", which is neither a folder nor a file Contora can "
                                     u"show."}));
}

// Follows the same shortcut three times: with no local copy, then answering No, then answering
// Yes. The source is changed after the first round, so the local bytes tell whether the copy was
// replaced.
TEST_F(DesktopPaletteFollowing, AnInternetShortcutToADrawingIsFetchedAndAskedAboutTheSecondTime) {
    const std::filesystem::path source = MakeDrawing("Net/bolt.dwg");
    std::ofstream(m_folder / "drive" / "bolt.url", std::ios::binary)
        << "[InternetShortcut]\r\nURL=file:///T:/Net/bolt.dwg\r\n";
    VrCtDesktopView* view = MakeFoldersTab();
    ASSERT_NE(view, nullptr);
    const std::u16string local = TempFolder() + u"Contora Downloads\\bolt.dwg";
    // The same file as local, spelled for std::filesystem; local is the spelling that the tab and
    // its messages use.
    const std::filesystem::path host_local = m_temp / "Contora Downloads" / "bolt.dwg";

    // First time: fetched without a question, and the tab shows the fetched drawing.
    view->FollowShortcut(OnTestDrive("bolt.url").c_str(), VrCtDesktopView::kUrlShortcut);
    Pump();
    EXPECT_TRUE(MessageTexts().empty());
    ASSERT_EQ(Contents(host_local), Contents(source));
    EXPECT_EQ(U8(view->ItemPath(view->GetTree()->GetSelectedItem()).str()), U8(local));

    // Second time: the question; No fetches nothing.
    std::ofstream(source, std::ios::binary) << "changed";
    AnswerMessageBoxes(IDNO);
    view->FollowShortcut(OnTestDrive("bolt.url").c_str(), VrCtDesktopView::kUrlShortcut);
    const std::u16string question =
        local + u" was fetched before. Fetch it again? The copy already there is kept.";
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{question}));
    // The question is asked only when a title text could be loaded, and this caption is that
    // title.
    EXPECT_EQ(controls::ModalLog().back().caption, u"Contora");
    EXPECT_NE(Contents(host_local), "changed");

    // Yes fetches again, but the copy keeps the file already there.
    controls::ClearModalLog();
    // With the log emptied first, the single expected question below must come from this round and
    // not from the one before.
    AnswerMessageBoxes(IDYES);
    view->FollowShortcut(OnTestDrive("bolt.url").c_str(), VrCtDesktopView::kUrlShortcut);
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{question}));
    // The final copy step refuses to overwrite, so the old bytes remain even though the host was
    // asked for the file again.
    EXPECT_NE(Contents(host_local), "changed");
}

TEST_F(DesktopPaletteFollowing, AnAddressWhoseLastPartIsNoPlainFileNameIsRefused) {
    MakeDrawing("Net/evil.dwg");
    MakeDrawing("Net/a/evil.dwg");
    // After the last slash these addresses leave "a\..\..\evil.dwg" and "..\evil.dwg". Joined to
    // the download folder, both would end up one level above it, as "evil.dwg" in the temporary
    // folder itself, which is why that folder is checked below.
    for (const char* url : {"file:///T:/Net/a\\..\\..\\evil.dwg", "file:///T:/Net/..\\evil.dwg"}) {
        SCOPED_TRACE(url);
        // Each round overwrites the same shortcut file. The temporary stream closes at the end of
        // the statement, so the address is on disk before it is followed.
        std::ofstream(m_folder / "drive" / "evil.url", std::ios::binary)
            << "[InternetShortcut]\r\nURL=" << url << "\r\n";
        VrCtDesktopView* view = MakeFoldersTab();
        ASSERT_NE(view, nullptr);
        // Clears the previous round's message, so that exactly one refusal is expected for each
        // address.
        controls::ClearModalLog();
        AnswerMessageBoxes(IDOK);
        view->FollowShortcut(OnTestDrive("evil.url").c_str(), VrCtDesktopView::kUrlShortcut);
        EXPECT_EQ(MessageTexts(),
                  (std::vector<std::u16string>{u"The address " + base::Utf8ToUtf16(url) +
                                               u" does not name a file Contora can fetch."}));
        // Nothing was fetched anywhere: the temporary folder stays empty.
        EXPECT_TRUE(std::filesystem::is_empty(m_temp));
        // Each round builds its own tab, so the bar is removed before the next address.
        DeleteBar();
    }
}

}  // namespace
}  // namespace contora::testing
