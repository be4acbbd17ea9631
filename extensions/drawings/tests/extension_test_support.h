// Shared by the drawing extension's end-to-end tests: the real content frame in a headless
// host on hives of the test's own, the extension registered from its real .reg, COM
// initialised, a browser object pointed at the frame and published, and a test tab that holds
// drawing nodes with their content-type nodes. Selecting a content-type node on the tab goes
// through the palette's registry and component cache to VrCtDrawings.vrx, which fills the
// palette of the frame's current tab; Mirror() copies those items into the test tab's own list
// so that item selection, preview, activation and dragging run through the tab's real
// handlers. Drawings made by ezdxf (drawing/testdata/make_ezdxf_drawings.py) and what ezdxf
// found in them (expected.txt) are at hand, copied into the test's folder.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "com/safearray.h"
#include "com/variant.h"
#include "content/browser_frame_test_support.h"
#include "content/content_view.h"
#include "content_item.h"
#include "framework/edit.h"
#include "item_path.h"
#include "palette/list_ctrl.h"
#include "palette/status_bar.h"
#include "palette/tree_ctrl.h"
#include "testing/windows_paths.h"

namespace drawings::testing {

using contora::testing::U8;

// A tab of the test's own: drawing nodes (their Windows paths as text) with a node for each
// of the eight content types below them, named as the registrations name them.
class DrawingTab : public VrCtContentView {
public:
    struct DrawingNodes {
        HTREEITEM drawing = nullptr;
        std::map<ContentKind, HTREEITEM> types;
    };

    BOOL AttachToFrame(CVrCtContentFrame* frame) override {
        m_tabIndex = kCustomTab;
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        return CreatePanes(frame, 0, 0, 0);
    }
    BOOL InitializeTab() override { return TRUE; }

    DrawingNodes AddDrawing(const std::u16string& path) {
        DrawingNodes nodes;
        EXPECT_TRUE(
            AddNavigatorNode(nullptr, kInsertLast, path.c_str(), 0, 0, TRUE, &nodes.drawing));
        for (int kind = 0; kind <= static_cast<int>(ContentKind::kTableStyles); ++kind) {
            const auto content = static_cast<ContentKind>(kind);
            HTREEITEM node = nullptr;
            EXPECT_TRUE(AddNavigatorNode(nodes.drawing, kInsertLast,
                                         std::u16string(ContentKindName(content)).c_str(), 0, 0,
                                         FALSE, &node));
            nodes.types[content] = node;
        }
        return nodes;
    }
    void Select(HTREEITEM node) {
        ASSERT_TRUE(m_tree->SelectItem(node));
        ASSERT_EQ(m_tree->GetSelectedItem(), node);
    }
    // The tab's own list gets the items (texts and data) of `source`, none selected.
    void Mirror(CVrCtListCtrl* source) {
        m_list->DeleteAllItems();
        for (int item = 0; item < source->GetItemCount(); ++item)
            ASSERT_GE(m_list->InsertItem(LVIF_TEXT | LVIF_PARAM, item,
                                         source->GetItemText(item, 0).GetString(), 0, 0, 0,
                                         static_cast<LPARAM>(source->GetItemData(item))),
                      0);
    }
    // Selects the item of that name in the tab's own list (alone, or added to the selection).
    bool SelectItem(const std::u16string& name, bool add = false) {
        int found = -1;
        for (int item = 0; item < m_list->GetItemCount(); ++item) {
            if (m_list->GetItemText(item, 0).str() == name)
                found = item;
            else if (!add)
                m_list->SetItemState(item, 0, LVIS_SELECTED);
        }
        if (found < 0)
            return false;
        m_list->SetItemState(found, LVIS_SELECTED, LVIS_SELECTED);
        return true;
    }
    int ItemIndex(const std::u16string& name) const {
        for (int item = 0; item < m_list->GetItemCount(); ++item)
            if (m_list->GetItemText(item, 0).str() == name)
                return item;
        return -1;
    }
    void AllowMultipleSelection() { m_list->ModifyStyle(LVS_SINGLESEL, 0); }
};

// One record of expected.txt: the kind ("layer", "block"...) and its fields.
struct EzdxfRecord {
    std::string kind;
    std::vector<std::string> fields;
};

// A selection as the palette passes it: the paths as BSTRs in a VT_ARRAY marked
// VT_ARRAY | tag (the folders tab marks it VT_ARRAY alone: tag VT_EMPTY).
inline com::Variant PathSelection(const std::vector<std::u16string>& paths, VARTYPE tag = VT_BSTR) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(paths.size()));
    for (LONG index = 0; index < static_cast<LONG>(paths.size()); ++index) {
        BSTR text = SysAllocString(paths[static_cast<std::size_t>(index)].c_str());
        EXPECT_EQ(SafeArrayPutElement(array, &index, text), S_OK);
        SysFreeString(text);
    }
    com::Variant selection = com::Variant::Array(array, VT_BSTR);
    selection.Get()->vt = static_cast<VARTYPE>(VT_ARRAY | tag);
    return selection;
}

class DrawingExtensionTest : public content::testing::BrowserFrameTest {
protected:
    void SetUp() override {
        // The registration names the module bare: the host looks for it in the program folder
        // (here the test binary's), then along the module search path.
        setenv("VRELION_MODULE_PATH", VRELION_PROGRAM_DIR, 1);
        BrowserFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterExtension();
        if (HasFatalFailure())
            return;
        OpenFrame();
        if (HasFatalFailure())
            return;
        m_tab = std::make_unique<DrawingTab>();
        ASSERT_TRUE(m_tab->AttachToFrame(m_frame));
        ASSERT_TRUE(m_tab->InitializeTab());
        m_tabColumns = PaletteHeadings();
        controls::ClearModalLog();
    }

    void TearDown() override {
        m_tab.reset();
        BrowserFrameTest::TearDown();
    }

    // The module's own registration file, as the program's machine hive gets it.
    void RegisterExtension() {
        const std::string reg = ReadTextFile(DRAWINGS_REG_FILE);
        ASSERT_NE(reg.find(U8(m_productPath)), std::string::npos)
            << "the registration's product path is not the host's";
        const registry::RegFileStatus status = registry::ImportRegText(base::Utf8ToUtf16(reg));
        ASSERT_TRUE(status.ok()) << status.message;
    }

    // The palette the extension fills: the frame's current tab's list.
    CVrCtListCtrl* Palette() const {
        VrCtContentView* view = m_frame ? m_frame->CurrentView() : nullptr;
        return view ? view->GetList() : nullptr;
    }
    std::vector<std::u16string> PaletteColumn(int column = 0) const {
        std::vector<std::u16string> texts;
        CVrCtListCtrl* list = Palette();
        for (int item = 0; list && item < list->GetItemCount(); ++item)
            texts.push_back(list->GetItemText(item, column).str());
        return texts;
    }
    // The headings of the palette's columns, the name column included.
    std::vector<std::u16string> PaletteHeadings() const {
        std::vector<std::u16string> headings;
        CVrCtListCtrl* list = Palette();
        for (int column = 0; list; ++column) {
            WCHAR text[256] = {};
            LVCOLUMNW info;
            info.mask = LVCF_TEXT;
            info.pszText = text;
            info.cchTextMax = 256;
            if (!list->SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                                   reinterpret_cast<LPARAM>(&info)))
                break;
            headings.emplace_back(text);
        }
        return headings;
    }
    // The text of an item's column, by the item's name; empty when there is no such item.
    std::u16string PaletteText(const std::u16string& name, int column) const {
        CVrCtListCtrl* list = Palette();
        for (int item = 0; list && item < list->GetItemCount(); ++item)
            if (list->GetItemText(item, 0).str() == name)
                return list->GetItemText(item, column).str();
        return u"";
    }
    // The headings the extension put before the tab's own columns (which follow them).
    std::vector<std::u16string> ExtensionHeadings() const {
        std::vector<std::u16string> headings = PaletteHeadings();
        const std::size_t own = m_tabColumns.empty() ? 0 : m_tabColumns.size() - 1;
        if (headings.size() < own ||
            !std::equal(m_tabColumns.begin() + 1, m_tabColumns.end(), headings.end() - own))
            return headings;  // the tab's columns are not where they were: show everything
        headings.resize(headings.size() - own);
        return headings;
    }
    int ColumnOf(const std::u16string& heading) const {
        const std::vector<std::u16string> headings = PaletteHeadings();
        for (std::size_t i = 0; i < headings.size(); ++i)
            if (headings[i] == heading)
                return static_cast<int>(i);
        return -1;
    }
    std::u16string DescriptionText() const {
        VrCtContentView* view = m_frame ? m_frame->CurrentView() : nullptr;
        CEdit* description = view ? view->GetDescription() : nullptr;
        if (!description || !description->GetSafeHwnd())
            return u"";
        CString text;
        description->GetWindowText(text);
        return text.str();
    }
    std::u16string StatusText() const {
        if (!m_frame || !m_frame->StatusBar() || !m_frame->StatusBar()->GetSafeHwnd())
            return u"";
        CString text;
        m_frame->StatusBar()->GetWindowText(text);
        return text.str();
    }

    // Adds the drawing to the tab, selects its content type and copies the palette's items into
    // the tab's list.
    DrawingTab::DrawingNodes Show(const std::u16string& drawing, ContentKind kind) {
        DrawingTab::DrawingNodes nodes = m_tab->AddDrawing(drawing);
        Reselect(nodes, kind);
        return nodes;
    }
    void Reselect(const DrawingTab::DrawingNodes& nodes, ContentKind kind) {
        m_tab->Select(nodes.types.at(kind));
        if (CVrCtListCtrl* list = Palette())
            m_tab->Mirror(list);
    }
    // Answers the menus shown by choosing their item `text`, adding the texts offered to
    // `offered`.
    static void ChooseMenuItemByText(const std::u16string& text,
                                     std::vector<std::u16string>* offered) {
        controls::SetModalAnswerer([text, offered](controls::ModalContext& context) {
            if (context.kind() != controls::ModalKind::kMenu)
                return false;
            for (const controls::MenuItemView& item : context.menu_items())
                offered->push_back(item.text);
            context.ChooseMenuItemByText(text);
            return true;
        });
    }

    // The extension object the tab uses now.
    IVrCtContentView* Extension() const { return m_tab->GetCurrentExtension(); }

    // A file of the ezdxf drawings, copied into the test's folder; its Windows path.
    std::u16string EzdxfDrawing(const std::string& name) {
        const std::filesystem::path source = std::filesystem::path(DRAWING_EZDXF_DIR) / name;
        const std::filesystem::path copy = m_folder / name;
        std::error_code error;
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing,
                                   error);
        EXPECT_FALSE(error) << source << ": " << error.message();
        return contora::testing::WindowsPathOf(copy);
    }
    // A file of the test's folder with the given bytes; its Windows path.
    std::u16string WriteDrawing(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = m_folder / name;
        EXPECT_TRUE(contora::testing::WriteFile(path, bytes)) << path;
        return contora::testing::WindowsPathOf(path);
    }
    static std::string ReadBytes(const std::filesystem::path& path) {
        return contora::testing::ReadFile(path);
    }
    std::filesystem::path HostPathOf(const std::string& name) const { return m_folder / name; }

    // The drawings ezdxf wrote, in the order it recorded them.
    static std::vector<std::string> EzdxfFiles() {
        std::ifstream file(std::filesystem::path(DRAWING_EZDXF_DIR) / "expected.txt");
        std::vector<std::string> files;
        for (std::string line; std::getline(file, line);)
            if (line.rfind("file\t", 0) == 0)
                files.push_back(line.substr(5));
        return files;
    }
    // What ezdxf recorded for one of its drawings.
    static std::vector<EzdxfRecord> EzdxfRecords(const std::string& file_name) {
        std::ifstream file(std::filesystem::path(DRAWING_EZDXF_DIR) / "expected.txt");
        EXPECT_TRUE(file) << "expected.txt of " << DRAWING_EZDXF_DIR;
        std::vector<EzdxfRecord> records;
        bool inside = false;
        for (std::string line; std::getline(file, line);) {
            std::vector<std::string> fields;
            std::stringstream parts(line);
            for (std::string field; std::getline(parts, field, '\t');)
                fields.push_back(field);
            if (fields.empty())
                continue;
            if (fields[0] == "file") {
                inside = fields.size() > 1 && fields[1] == file_name;
                continue;
            }
            if (inside)
                records.push_back({fields[0], {fields.begin() + 1, fields.end()}});
        }
        return records;
    }

    std::unique_ptr<DrawingTab> m_tab;
    std::vector<std::u16string> m_tabColumns;  // the current tab's columns before any listing
};

}  // namespace drawings::testing
