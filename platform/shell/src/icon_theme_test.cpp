/*
 * Checks theme lookup and icon rendering against a small tree of themes that SetUp writes to disk
 * for each test. Mine and Parent inherit from each other and hicolor stands apart, and the icon
 * names are spread so that each one can be found only in chosen places. Most lookups go through
 * Find, which returns the path as text for comparison with Under. The rendering tests read single
 * pixels instead, which is why the image files are plain blocks of one colour.
 */
#include "shell/icon_theme.h"

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "shell/icons.h"
#include "special_folders_test_support.h"

namespace shell::testing {
namespace {

// A square SVG of one colour ("#rrggbb") filling its view box.
std::string SquareSvg(const char* colour) {
    return std::string(
               "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' "
               "viewBox='0 0 16 16'><rect x='0' y='0' width='16' height='16' fill='") +
           colour + "'/></svg>";
}

// The icon names say where they live: "both" is in two directories of Mine, "big-only" in its 48
// pixel one, "parent-only" in Parent and "last-resort" in hicolor. Moving a file changes which
// rule a test exercises.
class IconThemeTest : public NamespaceTest {
protected:
    void SetUp() override {
        NamespaceTest::SetUp();
        m_base = Host(u"icons").string();
        // The order of the directories matters, because SizesMatchThenComeClosest expects the
        // first listed one to win a tie. The scalable directory covers 24 to 256, so 16 falls
        // outside it and 32 inside.
        WriteTheme("Mine", "Parent", "16x16/apps,scalable/apps,48x48/apps",
                   "[16x16/apps]\nSize=16\nType=Fixed\n\n"
                   "[scalable/apps]\nSize=64\nType=Scalable\nMinSize=24\nMaxSize=256\n\n"
                   "[48x48/apps]\nSize=48\nType=Fixed\n");
        WriteTheme("Parent", "Mine", "32x32/apps", "[32x32/apps]\nSize=32\n");  // a cycle
        WriteTheme("hicolor", "", "16x16/apps", "[16x16/apps]\nSize=16\nType=Threshold\n");
        // The PNG is blue and the SVG of the same name is red, so a rendered pixel shows which
        // file was used.
        WritePng("Mine/16x16/apps/both.png", 16, 0.0, 0.0, 1.0);
        WriteFile("Mine/scalable/apps/both.svg", SquareSvg("#ff0000"));
        WritePng("Mine/48x48/apps/big-only.png", 48, 0.0, 1.0, 0.0);
        WriteFile("Parent/32x32/apps/parent-only.svg", SquareSvg("#00ff00"));
        WriteFile("hicolor/16x16/apps/last-resort.svg", SquareSvg("#0000ff"));
        // Lookup finds this file by its name, but it does not parse, so it separates a failed
        // lookup from a failed rendering.
        WriteFile("hicolor/16x16/apps/broken.svg", "<svg this is not");
    }

    // An empty inherits still writes an "Inherits=" line with no value, as the hicolor theme has.
    // The groups are appended unchanged, so a caller can leave out or damage any of them.
    void WriteTheme(const std::string& name, const std::string& inherits,
                    const std::string& directories, const std::string& groups) {
        WriteFile(name + "/index.theme", "[Icon Theme]\nName=" + name + "\nInherits=" + inherits +
                                             "\nDirectories=" + directories + "\n\n" + groups);
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = m_base + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test reads it. The text is written by its length, which lets it contain NUL bytes.
        std::ofstream(path) << text;
    }
    void WritePng(const std::string& relative, int size, double r, double g, double b) {
        const std::filesystem::path path = m_base + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        // The context is released before the surface is written out; the surface has its own
        // reference and lives until the last call.
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
    std::string Find(std::vector<std::string> names, int size) const {
        // The first base directory does not exist, so every lookup made here also has to get past
        // a missing one.
        const IconTheme theme({"Mine"}, {Host(u"nothing here").string(), m_base}, {});
        return theme.FindIcon(names, size).value_or("<none>");
    }
    std::string Under(const std::string& relative) const { return m_base + "/" + relative; }

    std::string m_base;
};

TEST_F(IconThemeTest, ChainFollowsInheritsOnceAndEndsWithHicolor) {
    // "Missing" has no directory and drops out of the chain. Parent names Mine again, which must
    // not add it twice, and hicolor comes last although no Inherits line mentions it.
    const IconTheme theme({"Mine", "Missing"}, {m_base}, {});
    EXPECT_EQ(theme.ChainNames(), (std::vector<std::string>{"Mine", "Parent", "hicolor"}));
}

TEST_F(IconThemeTest, SizesMatchThenComeClosest) {
    EXPECT_EQ(Find({"both"}, 16), Under("Mine/16x16/apps/both.png"));
    // 32 lies within the scalable directory's 24 to 256, so that directory matches and the fixed
    // 16 and 48 pixel ones do not.
    EXPECT_EQ(Find({"both"}, 32), Under("Mine/scalable/apps/both.svg"));
    // No directory of Mine matches 20: the 16 pixel one and the scalable one (from 24) are
    // both 4 away, and the first listed wins.
    EXPECT_EQ(Find({"both"}, 20), Under("Mine/16x16/apps/both.png"));
    // The scalable directory matches 32 but has no such file, so the 48 pixel one is taken
    // although it is 16 away.
    EXPECT_EQ(Find({"big-only"}, 32), Under("Mine/48x48/apps/big-only.png"));
    EXPECT_EQ(Find({"parent-only"}, 16), Under("Parent/32x32/apps/parent-only.svg"));
    // Neither Mine nor Parent has this name, so the search reaches hicolor and accepts its 16
    // pixel directory for 32.
    EXPECT_EQ(Find({"last-resort"}, 32), Under("hicolor/16x16/apps/last-resort.svg"));
}

TEST_F(IconThemeTest, NamesAreTriedInOrderThroughTheWholeChain) {
    // A parent theme's icon of the first name beats the theme's own icon of the second name.
    EXPECT_EQ(Find({"not-anywhere", "parent-only", "both"}, 16),
              Under("Parent/32x32/apps/parent-only.svg"));
    EXPECT_EQ(Find({"not-anywhere", "../escape"}, 16), "<none>");
    const IconTheme with_pixmaps({"Mine"}, {m_base}, {Under("Mine/16x16/apps")});
    EXPECT_EQ(with_pixmaps.FindIcon(std::vector<std::string>{"both"}, 16),
              Under("Mine/16x16/apps/both.png"));
}

TEST_F(IconThemeTest, FilesRenderAtTheAskedSize) {
    const auto red = RenderIconFile(Under("Mine/scalable/apps/both.svg"), 32);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->size, 32);
    EXPECT_EQ(red->argb[0], 0xFFFF0000u);
    // Index 1023 is the bottom right pixel. Together with the top left one it shows that the 16
    // pixel drawing was scaled up to fill the whole square.
    EXPECT_EQ(red->argb[32 * 32 - 1], 0xFFFF0000u);
    const auto green = RenderIconFile(Under("Mine/48x48/apps/big-only.png"), 16);
    ASSERT_TRUE(green);
    // Row 8, column 8 is the middle of the 16 pixel result, away from the edges where shrinking
    // from 48 could blend in transparency.
    EXPECT_EQ(green->argb[8 * 16 + 8], 0xFF00FF00u);
    // Three ways to get no pixels: an SVG that does not parse, a file whose extension is not an
    // image's, and a path that does not exist.
    EXPECT_FALSE(RenderIconFile(Under("hicolor/16x16/apps/broken.svg"), 16));
    EXPECT_FALSE(RenderIconFile(Under("Mine/index.theme"), 16));
    EXPECT_FALSE(RenderIconFile(Under("Mine/gone.png"), 16));
}

TEST_F(IconThemeTest, DamagedFilesPassToTheNextNameOrAPlainPage) {
    const IconTheme theme({"Mine"}, {m_base}, {});
    WriteFile("Mine/16x16/apps/damaged.png", "\x89PNG but nothing more");
    // "broken" is found in hicolor but cannot be rendered, and "damaged" is cut off after its
    // signature, so the third name supplies the pixels.
    const IconPixels next =
        RenderThemedIcon(theme, std::vector<std::string>{"broken", "damaged", "last-resort"}, 16);
    EXPECT_EQ(next.argb[0], 0xFF0000FFu);  // last-resort.svg, blue
    // One name fails to render and the other is in no theme, which leaves the drawn page.
    const IconPixels page =
        RenderThemedIcon(theme, std::vector<std::string>{"broken", "nowhere"}, 32);
    ASSERT_EQ(page.size, 32);
    EXPECT_EQ(page.argb[0] >> 24, 0u);                // the corner stays clear
    EXPECT_EQ(page.argb[16 * 32 + 16], 0xFFFFFFFFu);  // the page is white inside
}

TEST_F(IconThemeTest, DamagedIndexFilesAreReadAsFarAsTheyMakeSense) {
    // No header group, sizes that are not numbers, a directory without its group, binary
    // junk: such directories and themes are skipped, the rest still answers.
    WriteFile("Junk/index.theme", std::string("\0\xff\xfe[Icon", 9));
    WriteTheme("Odd", "Junk,Mine", "bad/apps,missing/apps,good/apps",
               "[bad/apps]\nSize=big\n\n[good/apps]\nSize=16\nType=Fixed\n");
    // These black files sit in the directory with the unreadable size and in the one without a
    // group. If either directory were accepted, its file would be found before the one in Mine.
    WriteFile("Odd/bad/apps/both.svg", SquareSvg("#000000"));
    WriteFile("Odd/missing/apps/both.svg", SquareSvg("#000000"));
    const IconTheme theme({"Odd"}, {m_base}, {});
    // Junk keeps its place in the chain although its index gives nothing, and the themes follow in
    // the order of Odd's Inherits line.
    EXPECT_EQ(theme.ChainNames(),
              (std::vector<std::string>{"Odd", "Junk", "Mine", "Parent", "hicolor"}));
    EXPECT_EQ(theme.FindIcon(std::vector<std::string>{"both"}, 16),
              Under("Mine/16x16/apps/both.png"));
}

TEST_F(IconThemeTest, TheUsersThemeIsReadFromGtkSettings) {
    // Without a settings file the answer is an empty string.
    EXPECT_EQ(UserIconThemeSetting(), "");
    std::filesystem::create_directories(Host(u"config\\gtk-3.0"));
    // The similar key gtk-theme-name comes first and must not be taken for the icon theme, and the
    // blanks around the second equals sign must not end up in the value.
    std::ofstream(Host(u"config\\gtk-3.0\\settings.ini"))
        << "[Settings]\ngtk-theme-name=Adwaita\ngtk-icon-theme-name = Papirus-Dark\n";
    EXPECT_EQ(UserIconThemeSetting(), "Papirus-Dark");
}

}  // namespace
}  // namespace shell::testing
