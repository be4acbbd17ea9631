// The content view base's extension side with the real content frame: a test tab holding a
// drawing node and its content-type nodes reaches the test extension through the
// registrations of the test's own hives.
#include <filesystem>

#include "com/safearray.h"
#include "content/content_browser_test_support.h"
#include "content/content_view.h"
#include "content/registry_info.h"
#include "framework/module_state.h"
#include "palette/list_ctrl.h"
#include "palette/preview.h"
#include "palette/tree_ctrl.h"
#include "vrelion/ap_document.h"
#include "vrelion/rx_dynamic_linker.h"

namespace content::testing {
namespace {

constexpr UINT kNoDrawingsInFolderText = 5107;

// A tab that adds a drawing node with two content-type nodes below it.
class ExtensionTab : public VrCtContentView {
public:
    BOOL AttachToFrame(CVrCtContentFrame* frame) override {
        m_tabIndex = kCustomTab;
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        return CreatePanes(frame, 0, 0, 0);
    }
    BOOL InitializeTab() override {
        return AddNavigatorNode(nullptr, kInsertLast, u"C:\\Drawings\\Plan.dxf", 0, 0, TRUE,
                                &drawing) &&
               AddNavigatorNode(drawing, kInsertLast, u"Parts", 0, 0, FALSE, &parts) &&
               AddNavigatorNode(drawing, kInsertLast, u"Symbols", 0, 0, FALSE, &symbols);
    }
    void Select(HTREEITEM node) {
        ASSERT_TRUE(m_tree->SelectItem(node));
        ASSERT_EQ(m_tree->GetSelectedItem(), node);
    }
    // Items with the given names and data values, none selected.
    void AddItems(const std::vector<std::pair<std::u16string, LPARAM>>& items) {
        for (const auto& [name, data] : items)
            ASSERT_GE(m_list->InsertItem(LVIF_TEXT | LVIF_PARAM, m_list->GetItemCount(),
                                         name.c_str(), 0, 0, 0, data),
                      0);
    }
    std::vector<LPARAM> ItemData() const {
        std::vector<LPARAM> data;
        for (int item = 0; item < m_list->GetItemCount(); ++item)
            data.push_back(static_cast<LPARAM>(m_list->GetItemData(item)));
        return data;
    }
    void SetSelected(int item, bool selected) {
        m_list->SetItemState(item, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    void AllowMultipleSelection() { m_list->ModifyStyle(LVS_SINGLESEL, 0); }

    HTREEITEM drawing = nullptr;
    HTREEITEM parts = nullptr;
    HTREEITEM symbols = nullptr;
};

// Records what ReleasePaletteItems is handed; everything else is not implemented.
class ReleaseRecorder final : public IVrCtContentView {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown || iid == IID_IVrCtContentView ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT Initialize(VARIANT, VARIANT) override { return S_OK; }
    HRESULT Start() override { return S_OK; }
    HRESULT Refresh() override { return E_NOTIMPL; }
    HRESULT NavigatorNodeExpanding(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT NavigatorNodeSelected(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT NavigatorNodeContextMenu(VARIANT, BSTR, VARIANT, VARIANT) override { return E_NOTIMPL; }
    HRESULT PaletteItemSelected(BSTR) override { return E_NOTIMPL; }
    HRESULT PaletteItemActivated(BSTR) override { return E_NOTIMPL; }
    HRESULT PaletteColumnClicked(VARIANT) override { return E_NOTIMPL; }
    HRESULT PaletteContextMenu(VARIANT, VARIANT, VARIANT, VARIANT) override { return E_NOTIMPL; }
    HRESULT Reserved12() override { return E_NOTIMPL; }
    HRESULT DrawPreview(BSTR, VARIANT) override { return E_NOTIMPL; }
    HRESULT PreviewMouseUp(VARIANT, VARIANT, VARIANT) override { return E_NOTIMPL; }
    HRESULT PaletteBeginDrag(VARIANT, VARIANT, VARIANT) override { return E_NOTIMPL; }
    HRESULT Uninitialize() override { return S_OK; }
    HRESULT QueryContextMenu(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT InvokeContextMenuCommand(VARIANT) override { return E_NOTIMPL; }
    HRESULT IsExpandable(BSTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT GetItemBitmap(BSTR, VARIANT*) override { return E_NOTIMPL; }
    HRESULT Reserved21() override { return E_NOTIMPL; }
    HRESULT Reserved22() override { return E_NOTIMPL; }
    HRESULT Reserved23() override { return E_NOTIMPL; }
    HRESULT ReleasePaletteItems(LONG kind, VARIANT items) override {
        kinds.push_back(kind);
        types.push_back(items.vt);
        std::vector<LONGLONG> values;
        LONG lower = 0;
        LONG upper = -1;
        if (items.parray && SUCCEEDED(SafeArrayGetLBound(items.parray, 1, &lower)) &&
            SUCCEEDED(SafeArrayGetUBound(items.parray, 1, &upper))) {
            for (LONG index = lower; index <= upper; ++index) {
                LONGLONG value = 0;
                SafeArrayGetElement(items.parray, &index, &value);
                values.push_back(value);
            }
        }
        released.push_back(values);
        return S_OK;
    }

    std::vector<LONG> kinds;
    std::vector<VARTYPE> types;
    std::vector<std::vector<LONGLONG>> released;
};

class ViewExtensionTest : public ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        if (HasFatalFailure())
            return;
        // The frame made again with the drawing types handled by the test extension (Parts by
        // A, Symbols by B) and the host's drawing component.
        RemakeFrame(R"([HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg]
"Container"=dword:00000001

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg\Parts]
"CLSID"="{5E2C7A14-93B1-4C6F-8D20-1A7F3E9B6C41}"
"LocalName"="Parts"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg\Symbols]
"CLSID"="{C83F1D26-4A7E-4B95-A6C3-2E9D8F71B05A}"
"LocalName"="Symbols"

)" + DocumentsComponentRegistration());
        if (HasFatalFailure())
            return;
        m_tab = std::make_unique<ExtensionTab>();
        ASSERT_TRUE(m_tab->AttachToFrame(m_frame));
        ASSERT_TRUE(m_tab->InitializeTab());
        controls::ClearModalLog();
        m_record->calls.clear();
    }

    void TearDown() override {
        m_tab.reset();
        ContractTest::TearDown();
    }

    std::vector<TestExtensionCall> CallsOf(const std::u16string& method) const {
        std::vector<TestExtensionCall> found;
        for (const TestExtensionCall& call : m_record->calls)
            if (call.method == method)
                found.push_back(call);
        return found;
    }

    std::unique_ptr<ExtensionTab> m_tab;
};

TEST_F(ViewExtensionTest, SelectingAContentTypeNodeCallsItsExtensionOnceAndItFillsThePalette) {
    m_tab->Select(m_tab->parts);
    const auto selected = CallsOf(u"NavigatorNodeSelected");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].object, u"A");
    EXPECT_EQ(selected[0].path, u"C:\\Drawings\\Plan.dxf\\Parts");
    EXPECT_EQ(selected[0].node, reinterpret_cast<intptr_t>(m_tab->parts));
    EXPECT_EQ(m_tab->GetCurrentExtension() != nullptr, true);
    EXPECT_EQ(m_tab->GetExtensionLocation(), CString(u"C:\\Drawings\\Plan.dxf\\Parts"));
    // The extension filled the palette of the frame's current tab through the browser.
    const TestBrowserCall* added = m_record->Browser(u"AddPaletteItem", 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->result, S_OK);
    EXPECT_TRUE(controls::ModalLog().empty());
}

// The parent's ".dxf" is looked up as ".dwg", with the node's text as the content type.
TEST_F(ViewExtensionTest, ContentTypeUnderADxfNodeIsFoundUnderDwg) {
    CLSID clsid = GUID_NULL;
    CString path;
    ASSERT_TRUE(m_tab->FindNodeHandler(m_tab->symbols, &clsid, path));
    EXPECT_EQ(clsid, kClsidTestExtensionB);
    EXPECT_EQ(path, CString(u"C:\\Drawings\\Plan.dxf\\Symbols"));
    ASSERT_TRUE(m_tab->FindNodeHandler(m_tab->parts, &clsid, path));
    EXPECT_EQ(clsid, kClsidTestExtensionA);
    // The drawing node is a file of a type with content types: no handler of its own.
    EXPECT_FALSE(m_tab->FindNodeHandler(m_tab->drawing, &clsid, path));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(m_tab->CanExpandPath(u"C:\\Other\\Site.DXF"));
    EXPECT_FALSE(m_tab->CanExpandPath(u"C:\\Other\\Notes.txt"));
}

TEST_F(ViewExtensionTest, StartRunsOncePerClassAndTheDrawingNodeHasNoExtension) {
    m_tab->Select(m_tab->parts);
    m_tab->Select(m_tab->drawing);
    EXPECT_EQ(m_tab->GetCurrentExtension(), nullptr);
    m_tab->Select(m_tab->parts);
    m_tab->Select(m_tab->symbols);
    m_tab->Select(m_tab->parts);
    EXPECT_EQ(m_record->Count(u"Start"), 2);  // A and B once each
    const auto selected = CallsOf(u"NavigatorNodeSelected");
    ASSERT_EQ(selected.size(), 4u);
    EXPECT_EQ(selected[2].object, u"B");
    EXPECT_EQ(selected[2].path, u"C:\\Drawings\\Plan.dxf\\Symbols");
}

TEST_F(ViewExtensionTest, ReactivationCallsTheExtensionAgainWithItsLocation) {
    EXPECT_FALSE(m_tab->ReactivateExtension());  // none current
    m_tab->Select(m_tab->symbols);
    m_tab->SetRememberedItem(u"C:\\Drawings\\Plan.dxf\\Symbols\\Walls");
    EXPECT_TRUE(m_tab->ReactivateExtension());
    EXPECT_TRUE(m_tab->GetRememberedItem().IsEmpty());
    const auto selected = CallsOf(u"NavigatorNodeSelected");
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1].path, u"C:\\Drawings\\Plan.dxf\\Symbols");
}

TEST_F(ViewExtensionTest, EachSelectionChangeCallsPaletteItemSelectedOnce) {
    m_tab->Select(m_tab->parts);
    m_tab->AddItems({{u"Door", 1}, {u"Window", 2}});
    m_tab->SetSelected(0, true);
    m_tab->SetSelected(0, true);  // no change
    m_tab->SetSelected(0, false);
    m_tab->SetSelected(1, true);
    const auto selected = CallsOf(u"PaletteItemSelected");
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].path, u"C:\\Drawings\\Plan.dxf\\Parts\\Door");
    EXPECT_EQ(selected[1].path, u"C:\\Drawings\\Plan.dxf\\Parts\\Window");
}

TEST_F(ViewExtensionTest, ColumnClickGoesToTheExtensionAndLeavesTheOrder) {
    m_tab->Select(m_tab->parts);
    m_tab->AddItems({{u"b", 5}, {u"a", 1}, {u"c", 9}});
    NMLISTVIEW click{};
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 2;
    LRESULT result = 0;
    m_tab->OnPaletteColumnClick(&click.hdr, &result);
    const auto clicked = CallsOf(u"PaletteColumnClicked");
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].node, 2);
    EXPECT_EQ(m_tab->ItemData(), (std::vector<LPARAM>{5, 1, 9}));
    EXPECT_EQ(m_tab->GetSortColumn(), 0);

    // Without an extension the palette sorts itself: the same column again toggles the
    // direction, to descending.
    m_tab->Select(m_tab->drawing);
    m_tab->AddItems({{u"b", 5}, {u"a", 1}, {u"c", 9}});
    click.iSubItem = 0;
    m_tab->OnPaletteColumnClick(&click.hdr, &result);
    EXPECT_EQ(CallsOf(u"PaletteColumnClicked").size(), 1u);
    EXPECT_EQ(m_tab->ItemData(), (std::vector<LPARAM>{9, 5, 1}));
}

TEST_F(ViewExtensionTest, ClearingReleasesEveryItemsDataToTheCurrentExtension) {
    // A recording object takes the place of class A in the component cache.
    ReleaseRecorder recorder;
    ASSERT_TRUE(m_frame->State()->RememberObject(kClsidTestExtensionA, &recorder));
    m_tab->Select(m_tab->parts);
    EXPECT_TRUE(m_tab->ClearPalette());  // empty: nothing to release
    EXPECT_TRUE(recorder.released.empty());
    m_tab->AddItems({{u"x", 11}, {u"y", -22}, {u"z", 33}});
    EXPECT_TRUE(m_tab->ClearPalette());
    ASSERT_EQ(recorder.released.size(), 1u);
    EXPECT_EQ(recorder.kinds[0], 1);
    EXPECT_EQ(recorder.types[0], VT_ARRAY | VT_I8);
    EXPECT_EQ(recorder.released[0], (std::vector<LONGLONG>{11, -22, 33}));
    EXPECT_EQ(m_tab->GetList()->GetItemCount(), 0);
    // Leaving the node releases its items before the next node is shown.
    m_tab->AddItems({{u"w", 44}});
    m_tab->Select(m_tab->drawing);
    ASSERT_EQ(recorder.released.size(), 2u);
    EXPECT_EQ(recorder.released[1], (std::vector<LONGLONG>{44}));
    // No extension current: nothing is released.
    m_tab->AddItems({{u"v", 55}});
    EXPECT_TRUE(m_tab->ClearPalette());
    EXPECT_EQ(recorder.released.size(), 2u);
}

TEST_F(ViewExtensionTest, DrawPreviewOnlyWithExactlyOneSelectedItem) {
    m_tab->Select(m_tab->parts);
    m_tab->AllowMultipleSelection();
    m_tab->AddItems({{u"Door", 1}, {u"Window", 2}});
    m_record->calls.clear();
    m_tab->DrawPreview();
    EXPECT_EQ(m_record->Count(u"DrawPreview"), 0);
    m_tab->SetSelected(1, true);
    m_record->calls.clear();
    m_tab->DrawPreview();
    const auto drawn = CallsOf(u"DrawPreview");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].path, u"C:\\Drawings\\Plan.dxf\\Parts\\Window");
    EXPECT_EQ(drawn[0].node, reinterpret_cast<intptr_t>(m_tab->GetPreview()->m_hWnd));
    m_tab->SetSelected(0, true);
    m_record->calls.clear();
    m_tab->DrawPreview();
    EXPECT_EQ(m_record->Count(u"DrawPreview"), 0);
}

TEST_F(ViewExtensionTest, FailuresAreReportedByTheirFlagsAndNotImplementedIsSilent) {
    m_tab->Select(m_tab->parts);
    m_tab->AddItems({{u"Door", 1}});
    // PreviewMouseUp answers E_NOTIMPL by default.
    m_tab->OnPreviewRightButtonUp(4, 5);
    const auto ups = CallsOf(u"PreviewMouseUp");
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].node, 2);  // the right button
    EXPECT_TRUE(controls::ModalLog().empty());

    m_record->failing_method = u"PaletteItemSelected";
    m_record->fail_result = E_FAIL;
    m_record->fail_description = u"The block cannot be read.";
    m_record->fail_help_context = 1;
    m_tab->SetSelected(0, true);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].text, u"The block cannot be read.");
    EXPECT_EQ(controls::ModalLog()[0].icon, static_cast<UINT>(MB_ICONEXCLAMATION));

    controls::ClearModalLog();
    m_record->failing_method = u"PreviewMouseUp";
    m_record->fail_result = E_ACCESSDENIED;
    m_record->fail_description.clear();
    m_tab->OnPreviewRightButtonUp(4, 5);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].text,
              base::SystemMessageText(static_cast<DWORD>(E_ACCESSDENIED)));
}

TEST_F(ViewExtensionTest, ActivationAsksIsExpandableThenActivates) {
    m_tab->Select(m_tab->parts);
    m_tab->AddItems({{u"Door", 1}});
    m_tab->OnPaletteItemActivated(0);
    ASSERT_EQ(CallsOf(u"IsExpandable").size(), 1u);
    const auto activated = CallsOf(u"PaletteItemActivated");
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].path, u"C:\\Drawings\\Plan.dxf\\Parts\\Door");
}

// An item the extension declares expandable opens as the child node of that name below the
// current node, without PaletteItemActivated; without such a child it is activated.
TEST_F(ViewExtensionTest, AnExpandableItemOpensAsTheChildNodeOfItsName) {
    HTREEITEM door = nullptr;
    ASSERT_TRUE(m_tab->AddNavigatorNode(m_tab->parts, VrCtContentView::kInsertLast, u"Door", 0, 0,
                                        FALSE, &door));
    m_tab->Select(m_tab->parts);
    m_tab->AddItems({{u"door", 1}, {u"Window", 2}});
    m_record->expandable = true;
    m_record->calls.clear();
    m_tab->OnPaletteItemActivated(0);
    EXPECT_EQ(m_tab->GetTree()->GetSelectedItem(), door);
    EXPECT_EQ(m_tab->GetCurrentNode(), door);
    const auto asked = CallsOf(u"IsExpandable");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, u"C:\\Drawings\\Plan.dxf\\Parts\\door");
    EXPECT_EQ(m_record->Count(u"PaletteItemActivated"), 0);

    // "Window" has no node: activated instead.
    m_tab->Select(m_tab->parts);
    m_tab->AddItems({{u"Window", 2}});
    m_record->calls.clear();
    m_tab->OnPaletteItemActivated(0);
    EXPECT_EQ(m_tab->GetTree()->GetSelectedItem(), m_tab->parts);
    const auto activated = CallsOf(u"PaletteItemActivated");
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].path, u"C:\\Drawings\\Plan.dxf\\Parts\\Window");
}

TEST_F(ViewExtensionTest, OpenDrawingOpensTheSampleAsADocument) {
    ASSERT_EQ(vrDocManagerPtr()->documentCount(), 0);
    EXPECT_TRUE(m_tab->OpenDrawing(SamplePath("Furniture.dxf").c_str()));
    ASSERT_EQ(vrDocManagerPtr()->documentCount(), 1);
    EXPECT_EQ(std::u16string(vrDocManagerPtr()->curDocument()->docTitle()), u"Furniture.dxf");
    EXPECT_TRUE(controls::ModalLog().empty());
}

TEST_F(ViewExtensionTest, FolderWithoutDrawingsShowsItsMessageAndOpensNothing) {
    const std::filesystem::path empty = m_folder / "empty";
    std::filesystem::create_directories(empty);
    std::ofstream(empty / "Plan.dxf") << "0\nEOF\n";  // only ".dwg" files count
    const auto folder = fs::HostPathToWindows(empty.string());
    ASSERT_TRUE(folder);
    EXPECT_FALSE(m_tab->OpenFolderDrawings(folder->c_str()));
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].kind, controls::ModalKind::kMessageBox);
    EXPECT_EQ(controls::ModalLog()[0].text, ResourceText(kNoDrawingsInFolderText));
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 0);
}

// The handler is got without being started; one that does not take paths (the test extension
// has no opener interface) is reported and nothing opens.
TEST_F(ViewExtensionTest, SendToAHandlerWithoutTheOpenerInterfaceIsReported) {
    EXPECT_FALSE(m_tab->SendToHandler(SamplePath("Furniture.dxf").c_str(), kClsidTestExtensionA));
    EXPECT_EQ(m_record->Count(u"Initialize"), 1);
    EXPECT_EQ(m_record->Count(u"Start"), 0);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].text,
              base::SystemMessageText(static_cast<DWORD>(E_NOINTERFACE)));
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 0);
}

// A handler with the opener interface gets the path as a one-element array tagged VT_ARRAY,
// unstarted; its failure is reported as an extension's.
TEST_F(ViewExtensionTest, SendToAHandlerHandsItThePath) {
    const std::u16string path = u"C:\\Patterns\\Brick; \"old\" set.pat";
    EXPECT_TRUE(m_tab->SendToHandler(path.c_str(), kClsidTestExtensionC));
    const auto opened = CallsOf(u"OpenDocuments");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].object, u"C");
    EXPECT_EQ(opened[0].path, path);
    EXPECT_EQ(opened[0].node, VT_ARRAY);
    EXPECT_EQ(m_record->Count(u"Start"), 0);
    EXPECT_TRUE(controls::ModalLog().empty());

    m_record->failing_method = u"OpenDocuments";
    m_record->fail_result = E_FAIL;
    m_record->fail_description = u"The patterns cannot be loaded.";
    m_record->fail_help_context = 1;
    EXPECT_FALSE(m_tab->SendToHandler(path.c_str(), kClsidTestExtensionC));
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].text, u"The patterns cannot be loaded.");
}

// A host plug-in loaded for an extension is unloaded when the view goes. TestApp.vrx is a
// host plug-in serving a class that is no content extension: the host loads it, the object
// cannot be had, and the module stays loaded on the view's behalf. The host's COM loader keeps
// a load of its own: once the view has given its load back, one unload is left.
TEST_F(ViewExtensionTest, DestroyingTheViewUnloadsTheModulesLoadedForIt) {
    const auto module = fs::HostPathToWindows(
        (std::filesystem::path(PLAIN_HOST_MODULE_PATH).parent_path() / "TestApp.vrx").string());
    ASSERT_TRUE(module);
    Import(ServerRegistration("{9B3E5C71-2D84-4F6A-B1C0-7E4D2A8F3C65}", *module));
    constexpr CLSID kPlugInClass = base::MakeGuid("{9B3E5C71-2D84-4F6A-B1C0-7E4D2A8F3C65}");
    IVrCtContentView* extension = nullptr;
    EXPECT_TRUE(FAILED(m_tab->GetExtension(kPlugInClass, true, false, &extension)));
    EXPECT_EQ(extension, nullptr);
    ASSERT_EQ(m_tab->GetLoadedModules().size(), 1u);
    EXPECT_EQ(m_tab->GetLoadedModules()[0], CString(module->c_str()));
    ASSERT_TRUE(vrrxDynamicLinker()->isModuleLoaded(module->c_str()));
    m_tab.reset();
    ASSERT_TRUE(vrrxDynamicLinker()->unloadModule(module->c_str()));
    EXPECT_FALSE(vrrxDynamicLinker()->isModuleLoaded(module->c_str()));
}

}  // namespace
}  // namespace content::testing
