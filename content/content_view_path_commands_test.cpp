// The menus' path commands 37010 to 37016 on the real content frame: a tab adds them to its
// three menus (as the tabs do), the menus are answered headless, drawings open through the
// host's real drawing component and paths sent to a handler reach the test extension's
// class C, which records them.
#include <filesystem>

#include "content/content_browser_test_support.h"
#include "content/content_view.h"
#include "controls/modal_answer.h"
#include "framework/menu.h"
#include "framework/module_state.h"
#include "palette/tree_ctrl.h"
#include "views/folders/desktop_view.h"
#include "vrelion/ap_document.h"
#include "win/cursor_pos.h"

namespace content::testing {
namespace {

constexpr UINT kPathCommands[] = {37010, 37011, 37012, 37014, 37015, 37016};

void AppendPathCommands(CMenu* menu) {
    for (UINT command : kPathCommands)
        menu->AppendMenu(MF_STRING, command, u"path command");
}

// A tab whose three menus carry the path commands.
class PathTab : public VrCtContentView {
public:
    BOOL PrepareNavigatorMenu(CMenu* menu) override {
        AppendPathCommands(menu);
        return TRUE;
    }
    BOOL PreparePaletteMenu(CMenu* menu) override {
        VrCtContentView::PreparePaletteMenu(menu);
        AppendPathCommands(menu);
        return TRUE;
    }
    BOOL PreparePaletteItemMenu(CMenu* menu) override {
        AppendPathCommands(menu);
        return TRUE;
    }
};

// The folders tab with the same menus: its home is what 37010 and 37012 set.
class FoldersPathTab : public VrCtDesktopView {
public:
    BOOL PreparePaletteItemMenu(CMenu* menu) override {
        AppendPathCommands(menu);
        return TRUE;
    }
};

class ViewPathCommandsTest : public ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        if (HasFatalFailure())
            return;
        // The frame made again with ".pat" and the drawing's "Symbols" handled by class C and
        // the host's drawing component.
        RemakeFrame(R"([HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg]
"Container"=dword:00000001

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg\Symbols]
"CLSID"="{7D41B9E3-5C2A-4E18-9F6B-3A8C0D27E514}"
"LocalName"="Symbols"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.pat]
"CLSID"="{7D41B9E3-5C2A-4E18-9F6B-3A8C0D27E514}"
"LocalName"="Patterns"

)" + DocumentsComponentRegistration());
        if (HasFatalFailure())
            return;
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        ASSERT_TRUE(m_tab.CreatePanes(m_frame, 0, 0, 0));
        controls::ClearModalLog();
        m_record->calls.clear();
    }

    void TearDown() override {
        controls::SetModalAnswerer({});
        ContractTest::TearDown();
    }

    // Answers the next menu by choosing command.
    static void AnswerMenu(UINT command) {
        controls::SetModalAnswerer([command](controls::ModalContext& context) {
            if (context.kind() != controls::ModalKind::kMenu)
                return false;
            context.ChooseMenuItem(command);
            return true;
        });
    }

    HTREEITEM AddNode(HTREEITEM parent, const std::u16string& text) {
        HTREEITEM node = nullptr;
        EXPECT_TRUE(m_tab.AddNavigatorNode(parent, VrCtContentView::kInsertLast, text.c_str(), 0, 0,
                                           FALSE, &node));
        m_tab.GetTree()->Expand(parent, TVE_EXPAND);
        return node;
    }
    // The pointer on the node (the navigator menu is shown for it).
    void PointAt(HTREEITEM node) {
        RECT rect{};
        ASSERT_TRUE(m_tab.GetTree()->GetItemRect(node, &rect, TRUE));
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(m_tab.GetTree()->m_hWnd, &point);
        SetCursorPos(point.x, point.y);
    }

    // The texts of the modal windows shown, for failure messages.
    static std::string ModalTexts() {
        std::string texts;
        for (const controls::ModalRecord& record : controls::ModalLog())
            texts += contora::testing::U8(record.text) + "\n";
        return texts;
    }
    // The message boxes shown (the log also holds the menus answered).
    static int MessageBoxCount() {
        int count = 0;
        for (const controls::ModalRecord& record : controls::ModalLog())
            count += record.kind == controls::ModalKind::kMessageBox;
        return count;
    }
    static std::u16string CurrentTitle() {
        VrApDocument* document = vrDocManagerPtr()->curDocument();
        return document ? std::u16string(document->docTitle()) : std::u16string();
    }

    std::vector<TestExtensionCall> Opened() const {
        std::vector<TestExtensionCall> found;
        for (const TestExtensionCall& call : m_record->calls)
            if (call.method == u"OpenDocuments")
                found.push_back(call);
        return found;
    }

    PathTab m_tab;
};

// 37014 opens the node's drawing, 37016 the drawing of a content node's parent, 37011 the
// drawings of a folder node.
TEST_F(ViewPathCommandsTest, TheNavigatorMenuOpensTheNodesDrawings) {
    HTREEITEM furniture = AddNode(TVI_ROOT, SamplePath("Furniture.dxf"));
    HTREEITEM architecture = AddNode(TVI_ROOT, SamplePath("Architecture.dxf"));
    HTREEITEM blocks = AddNode(architecture, u"Blocks");
    const std::filesystem::path folder = m_folder / "site plans";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(
        std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / "Plumbing.dxf",
        folder / "Plumbing.dwg");
    HTREEITEM plans = AddNode(TVI_ROOT, *fs::HostPathToWindows(folder.string()));
    struct Case {
        UINT command;
        HTREEITEM node;
        const char16_t* title;
    };
    const Case cases[] = {{37014, furniture, u"Furniture.dxf"},
                          {37016, blocks, u"Architecture.dxf"},
                          {37011, plans, u"Plumbing.dwg"}};
    int count = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        PointAt(test.node);
        AnswerMenu(test.command);
        EXPECT_TRUE(m_tab.ShowNavigatorMenu(test.node));
        EXPECT_EQ(vrDocManagerPtr()->documentCount(), ++count);
        EXPECT_EQ(CurrentTitle(), test.title);
    }
    EXPECT_EQ(MessageBoxCount(), 0) << ModalTexts();
}

// 37015 finds the node's handler: a file of a handled type gets its own path, a content type
// the drawing's path and its name. The handler is not started.
TEST_F(ViewPathCommandsTest, SendToHandlerFromTheNavigatorUsesTheHandlerPath) {
    HTREEITEM pattern = AddNode(TVI_ROOT, u"C:\\Patterns\\Brick.PAT");
    HTREEITEM drawing = AddNode(TVI_ROOT, u"C:\\Drawings\\Plan.dxf");
    HTREEITEM symbols = AddNode(drawing, u"Symbols");
    HTREEITEM other = AddNode(drawing, u"Notes");  // no handler: nothing is sent
    for (HTREEITEM node : {pattern, symbols, other}) {
        PointAt(node);
        AnswerMenu(37015);
        m_tab.ShowNavigatorMenu(node);
    }
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].path, u"C:\\Patterns\\Brick.PAT");
    EXPECT_EQ(opened[1].path, u"C:\\Drawings\\Plan.dxf\\Symbols");
    EXPECT_EQ(m_record->Count(u"Start"), 0);
    EXPECT_EQ(MessageBoxCount(), 0) << ModalTexts();
}

// The palette menu runs the commands for the selected node.
TEST_F(ViewPathCommandsTest, ThePaletteMenuActsOnTheSelectedNode) {
    HTREEITEM electrical = AddNode(TVI_ROOT, SamplePath("Electrical.dxf"));
    HTREEITEM fasteners = AddNode(TVI_ROOT, SamplePath("Fasteners.dxf"));
    ASSERT_TRUE(m_tab.GetTree()->SelectItem(fasteners));
    PointAt(electrical);  // the pointer elsewhere does not matter
    AnswerMenu(37014);
    m_tab.OnPaletteContextMenu(nullptr, CPoint(100, 100));
    ASSERT_EQ(vrDocManagerPtr()->documentCount(), 1);
    EXPECT_EQ(CurrentTitle(), u"Fasteners.dxf");
}

// The item menu applies the commands to the item's path: 37016 opens the drawing a content
// item's path lies in, 37015 sends a pattern file to its handler.
TEST_F(ViewPathCommandsTest, TheItemMenuActsOnTheItemsPath) {
    const std::u16string blocks = SamplePath("Electrical.dxf") + u"\\Blocks";
    AnswerMenu(37016);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(blocks.c_str(), FALSE));
    ASSERT_EQ(vrDocManagerPtr()->documentCount(), 1);
    EXPECT_EQ(CurrentTitle(), u"Electrical.dxf");

    AnswerMenu(37015);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(u"C:\\Patterns\\Stone wall.pat", TRUE));
    AnswerMenu(37015);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(u"C:\\Drawings\\Plan.dwg\\Symbols", FALSE));
    AnswerMenu(37015);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(u"C:\\Notes\\readme.txt", TRUE));  // no handler
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].path, u"C:\\Patterns\\Stone wall.pat");
    EXPECT_EQ(opened[1].path, u"C:\\Drawings\\Plan.dwg\\Symbols");
    EXPECT_EQ(MessageBoxCount(), 0) << ModalTexts();
}

// 37010 and 37012 set the folders tab's home; on another tab they change no home.
TEST_F(ViewPathCommandsTest, SetAsHomeIsTheFoldersTabs) {
    FoldersPathTab folders;
    {
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        ASSERT_TRUE(folders.AttachToFrame(m_frame));
    }
    const std::u16string first = *fs::HostPathToWindows(m_folder.string()) + u"\\Library";
    const std::u16string second = first + u"\\Doors";
    AnswerMenu(37010);
    EXPECT_TRUE(folders.ShowPaletteItemMenu(first.c_str(), FALSE));
    EXPECT_EQ(folders.GetHome(), CString(first.c_str()));
    AnswerMenu(37012);
    EXPECT_TRUE(folders.ShowPaletteItemMenu(second.c_str(), FALSE));
    EXPECT_EQ(folders.GetHome(), CString(second.c_str()));

    auto* frame_folders =
        static_cast<VrCtDesktopView*>(m_frame->View(CVrCtContentFrame::kFoldersView));
    ASSERT_NE(frame_folders, nullptr);
    const CString home = frame_folders->GetHome();
    AnswerMenu(37010);
    EXPECT_TRUE(m_tab.ShowPaletteItemMenu(first.c_str(), FALSE));
    EXPECT_EQ(frame_folders->GetHome(), home);
    EXPECT_EQ(MessageBoxCount(), 0) << ModalTexts();
}

}  // namespace
}  // namespace content::testing
