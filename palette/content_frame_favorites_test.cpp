// The content frame's favourites commands on the real frame. The favourites folder lies in a
// data folder whose name holds spaces, quotes and ";". The program of string 61227
// ("xdg-open") is found on PATH, which the tests point at a folder of their own: there a
// small script of that name writes its argument count, working directory and arguments
// into a named pipe the test reads. No real file manager starts.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "controls/modal_answer.h"
#include "palette/content_frame_test_support.h"

namespace contora::testing {
namespace {

// Everything the script recorded, one line each: argument count, working directory, then
// each argument.
struct Launch {
    std::vector<std::string> lines;
};

class ContoraFrameFavoritesTest : public ContoraFrameTest {
protected:
    void SetUp() override {
        ContoraFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        if (const char* path = getenv("PATH"))
            m_savedPath = path;
        m_data = m_folder / "my \"data\"; it's here";
        setenv("XDG_DATA_HOME", m_data.string().c_str(), 1);
        m_bin = m_folder / "bin";
        std::filesystem::create_directories(m_bin);
        setenv("PATH", m_bin.string().c_str(), 1);
        m_fifo = m_folder / "launch.fifo";
        ASSERT_EQ(mkfifo(m_fifo.c_str(), 0600), 0);
        controls::ClearModalLog();
    }

    void TearDown() override {
        DeleteBar();
        setenv("PATH", m_savedPath.c_str(), 1);
        ContoraFrameTest::TearDown();
    }

    // The opener the resource string names, as a script that records how it was started.
    void InstallRecordingOpener() {
        const std::filesystem::path script = m_bin / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ printf '%s\\n' \"$#\"; pwd -P;"
                                 " for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                              << m_fifo.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // What the script wrote, once it has closed the pipe; nothing when no writer came within
    // a minute (a guard against a test that would hang, not a timing of the palette).
    std::optional<Launch> ReadLaunch() const {
        const int fd = open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return std::nullopt;
        std::string data;
        for (;;) {
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 60000) <= 0) {
                close(fd);
                return std::nullopt;
            }
            char buffer[4096];
            const ssize_t got = read(fd, buffer, sizeof(buffer));
            if (got > 0)
                data.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EAGAIN)
                break;
        }
        close(fd);
        Launch launch;
        std::istringstream lines(data);
        for (std::string line; std::getline(lines, line);)
            launch.lines.push_back(line);
        return launch;
    }

    std::filesystem::path FavoritesFolder() const {
        return m_data / "vrelion" / "Favorites" / "Nordwick";
    }

    std::string m_savedPath;
    std::filesystem::path m_data;
    std::filesystem::path m_bin;
    std::filesystem::path m_fifo;
};

TEST_F(ContoraFrameFavoritesTest, TheFolderIsTheOneArgumentAndTheWorkingDirectory) {
    InstallRecordingOpener();
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(std::filesystem::is_directory(FavoritesFolder()));
    frame->SendMessage(WM_COMMAND, CVrCtContentFrame::kOpenFavoritesFolderCommand);
    const std::optional<Launch> launch = ReadLaunch();
    ASSERT_TRUE(launch);
    ASSERT_EQ(launch->lines.size(), 3u);
    EXPECT_EQ(launch->lines[0], "1");
    EXPECT_EQ(launch->lines[1], std::filesystem::canonical(FavoritesFolder()).string());
    EXPECT_EQ(launch->lines[2], FavoritesFolder().string());
    EXPECT_TRUE(controls::ModalLog().empty());
}

// Without the program the system's text for a missing file is shown with the program's name;
// while the online tab is active the command is refused before anything is tried.
TEST_F(ContoraFrameFavoritesTest, AMissingProgramIsReportedAndTheOnlineTabRefusesTheCommand) {
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->SwitchTab(CVrCtContentFrame::kOnlineTab);
    EXPECT_FALSE(frame->OnCmdMsg(CVrCtContentFrame::kOpenFavoritesFolderCommand, CN_COMMAND,
                                 nullptr, nullptr));
    EXPECT_FALSE(frame->OnCmdMsg(CVrCtContentFrame::kAddLocationToFavoritesCommand, CN_COMMAND,
                                 nullptr, nullptr));
    EXPECT_TRUE(controls::ModalLog().empty());

    frame->SwitchTab(CVrCtContentFrame::kFoldersView);
    EXPECT_TRUE(frame->OnCmdMsg(CVrCtContentFrame::kOpenFavoritesFolderCommand, CN_COMMAND, nullptr,
                                nullptr));
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    const std::u16string expected =
        base::SystemMessageText(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) + u"[xdg-open]";
    EXPECT_EQ(controls::ModalLog()[0].text, expected);
    EXPECT_TRUE(frame->OnCmdMsg(CVrCtContentFrame::kAddLocationToFavoritesCommand, CN_COMMAND,
                                nullptr, nullptr));
}

// A favourites folder removed after the palette started is reported with its path.
TEST_F(ContoraFrameFavoritesTest, AFavoritesFolderThatIsGoneIsReportedWithItsPath) {
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    std::filesystem::remove_all(FavoritesFolder());
    frame->SendMessage(WM_COMMAND, CVrCtContentFrame::kOpenFavoritesFolderCommand);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_NE(controls::ModalLog()[0].text.find(frame->FavoritesFolder().str()),
              std::u16string::npos);
}

}  // namespace
}  // namespace contora::testing
