// The resource compiler run as the build runs it: a real process on scripts in a temporary
// folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "resource_blob.h"
#include "testing/temp_folder.h"
#include "win/types.h"

namespace {

namespace stdfs = std::filesystem;

// Gives each test a temporary folder of its own, holding the input files, the script and the
// compiler's outputs, so that no test sees files left by another.
class VrrcTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.Path().empty()) << "no temporary folder";
        // A tiny valid BMP for the scripts that need an image: 2×1 pixels, 24 bits.
        const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0,   0, 0, 0, 54,  0, 0,  0, 40, 0,
                                     0,   0,   2,  0, 0, 0, 1,   0, 0, 0, 1,   0, 24, 0, 0,  0,
                                     0,   0,   8,  0, 0, 0, 0,   0, 0, 0, 0,   0, 0,  0, 0,  0,
                                     0,   0,   0,  0, 0, 0, 255, 0, 0, 0, 255, 0, 0,  0};
        // The length is passed because the data contains zero bytes. The 62 bytes are 54 of
        // headers and one row: two pixels of 3 bytes, padded from 6 to 8.
        Write("pixel.bmp", std::string(reinterpret_cast<const char*>(bmp), sizeof bmp));
        // A file that can be read but is no image tells a format error apart from a missing file.
        Write("notes.txt", "not an image\n");
    }
    void Write(const std::string& name, const std::string& text) {
        contora::testing::WriteFile(m_dir.File(name), text);
    }
    std::string Read(const std::string& name) {
        return contora::testing::ReadFile(m_dir.File(name));
    }

    // Runs vrrc on a script; its exit status, and what it printed in *output.
    int Compile(const std::string& script, std::string* output) {
        Write("script.rcs", script);
        // The single quotes keep paths with spaces whole, and 2>&1 brings error messages into the
        // same pipe as normal output.
        const std::string command = std::string("'") + VRRC_PATH + "' --blob '" +
                                    m_dir.File("out.bin").string() + "' --cpp '" +
                                    m_dir.File("out.cpp").string() + "' --depfile '" +
                                    m_dir.File("out.d").string() + "' '" + ScriptPath() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        output->clear();
        // The output is drained before pclose waits for the process, which could otherwise block
        // on a full pipe. Lines longer than the buffer arrive in pieces and are joined again.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            *output += buffer;
        }
        const int status = pclose(pipe);
        // A process ended by a signal gives -1, so a crash cannot pass for the exit status 1 of a
        // script error.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string ScriptPath() const { return m_dir.File("script.rcs").string(); }

    contora::testing::TempFolder m_dir{"vrrc"};
};

TEST_F(VrrcTest, ReportsScriptErrorsAsFileLineMessage) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"# resources\nbitmapp 1 \"pixel.bmp\"\n", 2, "unknown keyword 'bitmapp'"},
        {"bitmap 5 \"nothere.bmp\"\n", 1, "cannot read 'nothere.bmp': No such file or directory"},
        {"bitmap 5 \"notes.txt\"\n", 1, "'notes.txt': not a BMP or PNG image"},
        {"icon 5 \"pixel.bmp\"\n", 1, "'pixel.bmp': not an ICO file"},
        {"bitmap 5 \"pixel.bmp\"\n\nbitmap 5 \"pixel.bmp\"\n", 3,
         "duplicate bitmap 5 (first defined at SCRIPT:1)"},
        {"html \"A.HTM\" \"notes.txt\"\nhtml \"a.htm\" \"notes.txt\"\n", 2,
         "duplicate html page \"a.htm\" (first defined at SCRIPT:1)"},
        {"strings {\n  1 \"one\"\n  1 \"again\"\n}\n", 3,
         "duplicate string 1 (first defined at SCRIPT:2)"},
        {"dialog 1 {\n  style WS_POPUP | WS_CHLD\n}\n", 2, "unknown style name 'WS_CHLD'"},
        {"dialog 1 {\n  control \"Button\" style BS_PUSHBUTTON | 12ab\n}\n", 2,
         "malformed number '12a'"},
        {"dialog 1 {\n  control \"Edit\" resize middle=5\n}\n", 2,
         "unknown edge 'middle' (left, top, right or bottom)"},
        {"dialog 1 {\n  control \"Edit\" resize right=150\n}\n", 2,
         "resize share 150 is out of range (0 to 100)"},
        {"dialog 1 {\n  control \"Edit\" pos 1 2 3 4\n}\n", 2,
         "expected a control keyword (id, text, pos, size, style, exstyle, help, resize), found "
         "number 3"},
        {"menu 1 {\n  item \"&Open\" 70000\n}\n", 2,
         "menu item id 70000 is out of range (0 to 65535)"},
        {"menu 1 {\n  itme \"&Open\" 7\n}\n", 2, "unknown keyword 'itme' in a menu"},
        {"menu 1 {\n  item \"&Open\" 7\n", 3,
         "expected 'item', 'popup' or 'separator' in a menu, found end of file"},
        {"strings {\n  1 \"open\n}\n", 2, "unterminated string"},
        {"strings {\n  1 \"bad \\q\"\n}\n", 2, "unknown escape '\\q' in a string"},
        {"strings {\n  1 \"\"\n}\n", 2,
         "string 1 is empty (an empty string cannot be told from a missing one)"},
        {"# caf\xC3\n", 1, "the text is not valid UTF-8"},
        {"bitmap 0 \"pixel.bmp\"\n", 1, "bitmap name 0 is out of range (1 to 65535)"},
        {"animation 1 \"pixel.bmp\" frame_width 3 delay 10\n", 1,
         "the strip is 2 pixels wide, not a multiple of the frame width 3"},
        {"animation 1 \"pixel.bmp\" delay 10\n", 1,
         "an animation needs 'frame_width' and 'delay' (milliseconds)"},
    };
    for (const Case& c : cases) {
        std::string output;
        // Script errors exit with 1, which sets them apart from the 2 of usage errors.
        EXPECT_EQ(Compile(c.script, &output), 1) << c.script;
        std::string message = c.message;
        const std::size_t mark = message.find("SCRIPT");
        if (mark != std::string::npos) {
            // The 6 is the length of "SCRIPT"; only the first occurrence is replaced, so a message
            // may contain it once.
            message.replace(mark, 6, ScriptPath());
        }
        // Comparing the whole output also proves that the compiler prints a single message and
        // nothing after it.
        EXPECT_EQ(output, ScriptPath() + ":" + std::to_string(c.line) + ": " + message + "\n")
            << c.script;
        // Nothing is written when the script is wrong.
        EXPECT_FALSE(stdfs::exists(m_dir.File("out.bin"))) << c.script;
        // The cases share one folder, so an output file written by one case would also fail those
        // after it.
        EXPECT_FALSE(stdfs::exists(m_dir.File("out.cpp"))) << c.script;
    }
}

TEST_F(VrrcTest, WritesTheBlobTheSourceAndTheDependencies) {
    std::string output;
    ASSERT_EQ(Compile("strings { 7 \"seven\" }\nbitmap \"Pixel\" \"pixel.bmp\"\n", &output), 0)
        << output;
    EXPECT_EQ(output, "");

    const std::string blob = Read("out.bin");
    std::string problem;
    // The opened blob points into the string read above, which therefore has to stay alive and
    // unchanged until the last lookup.
    const auto opened = win::ResourceBlob::Open(
        std::span(reinterpret_cast<const BYTE*>(blob.data()), blob.size()), &problem);
    ASSERT_TRUE(opened) << problem;
    // The string block and the bitmap make one entry each.
    ASSERT_EQ(opened->Entries().size(), 2u);
    // Type 2 is the Win32 bitmap type. The script spells the name "Pixel" and the lookup "pixel",
    // so this also checks that case is ignored. The expected 62 bytes are the size of the whole
    // BMP file made in SetUp.
    const auto* bitmap =
        opened->Find(win::ResourceKeyFromId(2), win::ResourceKeyFromText(u"pixel"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->data.size(), 62u);

    const std::string source = Read("out.cpp");
    EXPECT_NE(source.find("ContoraResourceBlob(std::size_t* size)"), std::string::npos);
    // The array in the generated source must be declared with exactly as many bytes as the blob
    // file holds.
    EXPECT_NE(source.find("kBlob[" + std::to_string(blob.size()) + "]"), std::string::npos);

    const std::string deps = Read("out.d");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // rule's target is the generated source. The script and the image must be listed too, so that
    // a change to either causes a rebuild.
    EXPECT_EQ(deps.rfind(m_dir.File("out.cpp").string() + ":", 0), 0u) << deps;
    EXPECT_NE(deps.find(ScriptPath()), std::string::npos) << deps;
    EXPECT_NE(deps.find(m_dir.File("pixel.bmp").string()), std::string::npos) << deps;
}

TEST_F(VrrcTest, UsageErrorsExitWithTwo) {
    std::string output;
    // Running the compiler with no arguments at all is the usage error tested here; its text is
    // captured through the same redirection as in Compile.
    FILE* pipe = popen((std::string("'") + VRRC_PATH + "' 2>&1").c_str(), "r");
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("usage: vrrc"), std::string::npos);
}

}  // namespace
