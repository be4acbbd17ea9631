// Shared by the folders tab's tests: the content frame's fixture (a headless host on hives of
// the test's own, the real resource module, the palette set with its four tabs) on a drive
// map of the test's own, with the drawing file types of the drawing content extension
// registered from its .reg file (the module named by its full path in the build) and a desktop
// directory inside the test's folder.
//
// Drives: C: is "/" (the build's files stay reachable), T: a fixed drive on the test's
// "drive" folder, D: a CD-ROM labelled "MY DISC" on its "disc" folder. Make fixture folders
// and files before MakeFrame (the tab lists what is there when it starts) or refresh.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fs/drive_map.h"
#include "fs/paths.h"
#include "palette/content_frame_test_support.h"
#include "palette/tree_ctrl.h"
#include "testing/windows_paths.h"
#include "views/folders/desktop_view.h"

namespace contora::testing {

class DesktopTreeTest : public ContoraFrameTest {
protected:
    static constexpr WCHAR kTestDrive = u'T';
    static constexpr WCHAR kDiscDrive = u'D';

    void SetUp() override {
        ContoraFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_savedDrives = fs::CurrentDriveMap();
        std::filesystem::create_directories(m_folder / "drive");
        std::filesystem::create_directories(m_folder / "disc");
        std::filesystem::create_directories(m_folder / "Desktop");
        std::filesystem::create_directories(m_folder / "config");
        setenv("XDG_CONFIG_HOME", (m_folder / "config").string().c_str(), 1);
        std::ofstream(m_folder / "config" / "user-dirs.dirs")
            << "XDG_DESKTOP_DIR=\"" << (m_folder / "Desktop").string() << "\"\n";
        SetDrives({});
        ImportDrawingTypes();
        // The tab's first location: the test drive, not the build's sample folder.
        StoreState("\"Set as Home\"=\"T:\\\\\"\n");
    }

    void TearDown() override {
        ContoraFrameTest::TearDown();
        fs::SetDriveMap(m_savedDrives);
    }

    // C:, T: and D: as above, and the extra mappings given.
    void SetDrives(const std::vector<fs::DriveMapping>& extra) {
        std::vector<fs::DriveMapping> map = {
            {u'C', "/", DRIVE_FIXED, u""},
            {kDiscDrive, (m_folder / "disc").string(), DRIVE_CDROM, u"MY DISC"},
            {kTestDrive, (m_folder / "drive").string(), DRIVE_FIXED, u"Test"},
        };
        map.insert(map.end(), extra.begin(), extra.end());
        fs::SetDriveMap(map);
    }

    // The drawing extension's registrations, at this host's product path.
    void ImportDrawingTypes() {
        std::ifstream in(CONTORA_DRAWINGS_REG);
        ASSERT_TRUE(in) << CONTORA_DRAWINGS_REG;
        std::stringstream text;
        text << in.rdbuf();
        std::string reg = text.str();
        const std::string header = "Windows Registry Editor Version 5.00";
        if (reg.rfind(header, 0) == 0)
            reg.erase(0, header.size());
        Replace(&reg, "Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409", "$P");
        // The module by its full path: the tests' host has its program folder elsewhere.
        std::string module = base::Utf16ToUtf8(WindowsPathOf(
            std::filesystem::path(VRCTFRAME_RES_PATH).parent_path() / "VrCtDrawings.vrx"));
        Replace(&module, "\\", "\\\\");
        Replace(&reg, "@=\"VrCtDrawings.vrx\"", "@=\"" + module + "\"");
        Import(reg);
    }

    // Shows hidden entries (the user's Explorer setting) or not.
    void ShowHiddenEntries(bool show) {
        Import(std::string("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                           "Explorer\\Advanced]\n\"Hidden\"=dword:0000000") +
               (show ? "1" : "2") + "\n");
    }

    // A folder or file below the test drive's folder ("a/b"), made with its parents.
    std::filesystem::path MakeFolder(const std::string& relative) {
        const std::filesystem::path path = m_folder / "drive" / relative;
        std::filesystem::create_directories(path);
        return path;
    }
    std::filesystem::path MakeFile(const std::string& relative, const std::string& text = "") {
        const std::filesystem::path path = m_folder / "drive" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
    // A minimal drawing file (the tree needs only its name).
    std::filesystem::path MakeDrawing(const std::string& relative) {
        return MakeFile(relative, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    }
    // The Windows path of a place below the test drive: "T:\a\b".
    static std::u16string OnTestDrive(const std::string& relative) {
        std::u16string path = u"T:\\" + base::Utf8ToUtf16(relative);
        for (char16_t& c : path) {
            if (c == u'/')
                c = u'\\';
        }
        if (path.size() > 3 && path.back() == u'\\')
            path.pop_back();
        return path;
    }

    // The frame's folders tab, made with the frame.
    VrCtDesktopView* MakeFoldersTab() {
        CVrCtContentFrame* frame = MakeFrame();
        if (!frame)
            return nullptr;
        frame->SetWindowPos(nullptr, 0, 0, 320, 600, SWP_NOMOVE | SWP_NOZORDER);
        return static_cast<VrCtDesktopView*>(frame->View(0));
    }

    static std::u16string Text(CTreeCtrl* tree, HTREEITEM item) {
        return tree->GetItemText(item).str();
    }
    // The texts of an item's children in tree order (a placeholder shows as "").
    static std::vector<std::u16string> ChildTexts(CTreeCtrl* tree, HTREEITEM item) {
        std::vector<std::u16string> texts;
        for (HTREEITEM child = tree->GetChildItem(item); child;
             child = tree->GetNextSiblingItem(child))
            texts.push_back(Text(tree, child));
        return texts;
    }
    static HTREEITEM ChildNamed(CTreeCtrl* tree, HTREEITEM item, std::u16string_view text) {
        for (HTREEITEM child = tree->GetChildItem(item); child;
             child = tree->GetNextSiblingItem(child)) {
            if (Text(tree, child) == text)
                return child;
        }
        return nullptr;
    }
    static const _ItemInfo* Record(CTreeCtrl* tree, HTREEITEM item) {
        const DWORD_PTR data = tree->GetItemData(item);
        return data > 1 ? reinterpret_cast<const _ItemInfo*>(data) : nullptr;
    }
    // The drive item whose text ends in "(X:)", or whose text is "X:\".
    static HTREEITEM DriveItem(VrCtDesktopView* view, WCHAR letter) {
        CTreeCtrl* tree = view->GetTree();
        for (HTREEITEM child = tree->GetChildItem(view->GetComputerItem()); child;
             child = tree->GetNextSiblingItem(child)) {
            const _ItemInfo* record = Record(tree, child);
            if (record && record->kind == letter)
                return child;
        }
        return nullptr;
    }
    static bool IsExpanded(CTreeCtrl* tree, HTREEITEM item) {
        return (tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }

    std::vector<fs::DriveMapping> m_savedDrives;
};

}  // namespace contora::testing
