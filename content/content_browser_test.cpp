// The browser object against the real content frame (four views, pane groups, status bar) in
// a headless host; the extension side through the test extension module created from its
// registration.
#include "content/content_browser.h"

#include <cstring>
#include <functional>
#include <type_traits>

#include "content/content_browser_test_support.h"
#include "content/content_view.h"
#include "framework/edit.h"
#include "palette/list_ctrl.h"
#include "palette/preview.h"
#include "palette/status_bar.h"
#include "palette/tree_ctrl.h"

namespace content::testing {
namespace {

// The folders tab lists the desktop as soon as the frame opens; the browser's cases start from
// an empty palette so that what they add is all there is.
class BrowserTest : public ContractTest {
protected:
    // A fatal assertion in the base SetUp returns only from that function, so the check after it
    // is what stops this one from going on to dereference a frame that was not made.
    void SetUp() override {
        ContractTest::SetUp();
        if (HasFatalFailure())
            return;
        // Called on the view directly, so the browser object under test takes no part in preparing
        // its own starting state.
        ASSERT_TRUE(m_frame->CurrentView()->ClearPalette());
    }
};

// The vtable slot of a virtual member function: on the Itanium C++ ABI its member pointer holds
// 1 + the slot's byte offset.
template <typename Member>
std::ptrdiff_t SlotOf(Member member) {
    // Under this ABI a member pointer is two words, the function part and the adjustment of this.
    // Where the layout is a single word the assertion stops the build, since the arithmetic below
    // would mean nothing there.
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t raw[2];
    // The language has no cast from a member pointer to an integer, so the bytes are copied out.
    std::memcpy(raw, &member, sizeof raw);
    // Slot offsets are multiples of the pointer size, so the remainder must be the added 1. With
    // 8-byte pointers slot 3 is held as 1 + 24 = 25: 25 % 8 is 1, and (25 - 1) / 8 gives back 3.
    EXPECT_EQ(raw[0] % static_cast<std::ptrdiff_t>(sizeof(void*)), 1);
    return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Extensions call and implement the interfaces by slot: IUnknown's three, then the methods in
// their fixed order, reserved slots included.
TEST(ContractSlots, BothInterfacesKeepTheirSlotOrder) {
    using V = IVrCtContentView;
    // The position in this array is the slot that is expected. The numbers of the reserved methods
    // count from 1 after IUnknown's three, so Reserved5 belongs in slot 3 + 5 - 1 = 7. A mismatch
    // means that the interface moved, which breaks extensions built against the old order;
    // reordering the array would only hide it.
    const std::ptrdiff_t view_slots[] = {
        SlotOf(&V::QueryInterface),
        SlotOf(&V::AddRef),
        SlotOf(&V::Release),
        SlotOf(&V::Initialize),
        SlotOf(&V::Start),
        SlotOf(&V::Refresh),
        SlotOf(&V::NavigatorNodeExpanding),
        SlotOf(&V::Reserved5),
        SlotOf(&V::NavigatorNodeSelected),
        SlotOf(&V::NavigatorNodeContextMenu),
        SlotOf(&V::PaletteItemSelected),
        SlotOf(&V::PaletteItemActivated),
        SlotOf(&V::PaletteColumnClicked),
        SlotOf(&V::PaletteContextMenu),
        SlotOf(&V::Reserved12),
        SlotOf(&V::DrawPreview),
        SlotOf(&V::PreviewMouseUp),
        SlotOf(&V::PaletteBeginDrag),
        SlotOf(&V::Uninitialize),
        SlotOf(&V::QueryContextMenu),
        SlotOf(&V::InvokeContextMenuCommand),
        SlotOf(&V::IsExpandable),
        SlotOf(&V::GetItemBitmap),
        SlotOf(&V::Reserved21),
        SlotOf(&V::Reserved22),
        SlotOf(&V::Reserved23),
        SlotOf(&V::ReleasePaletteItems),
    };
    for (std::ptrdiff_t slot = 0; slot < std::ssize(view_slots); ++slot)
        EXPECT_EQ(view_slots[slot], slot);
    // This counts the entries above, not the vtable, so a method added to the interface needs an
    // entry here and a new total.
    EXPECT_EQ(std::ssize(view_slots), 3 + 24);

    using B = IVrCtContentBrowser;
    // The same scheme: AddPaletteItem, the first method after IUnknown's three, is expected in
    // slot 3 and NavigateTo, the last of the 18, in slot 20.
    const std::ptrdiff_t browser_slots[] = {
        SlotOf(&B::QueryInterface),
        SlotOf(&B::AddRef),
        SlotOf(&B::Release),
        SlotOf(&B::AddPaletteItem),
        SlotOf(&B::AddNavigatorNode),
        SlotOf(&B::GetFrameWindow),
        SlotOf(&B::SetDescription),
        SlotOf(&B::SetPaletteImageList),
        SlotOf(&B::MergeImageList),
        SlotOf(&B::SetMultipleSelection),
        SlotOf(&B::InsertPaletteColumn),
        SlotOf(&B::ClearPalette),
        SlotOf(&B::GetSelectedNodePath),
        SlotOf(&B::GetCurrentViewIndex),
        SlotOf(&B::SetPaletteItemText),
        SlotOf(&B::SortPaletteItems),
        SlotOf(&B::SelectRememberedItem),
        SlotOf(&B::GetStatusBarWindow),
        SlotOf(&B::GetPaneSize),
        SlotOf(&B::SetPaletteViewMode),
        SlotOf(&B::NavigateTo),
    };
    for (std::ptrdiff_t slot = 0; slot < std::ssize(browser_slots); ++slot)
        EXPECT_EQ(browser_slots[slot], slot);
    EXPECT_EQ(std::ssize(browser_slots), 3 + 18);
    // No virtual destructor: it would take slots of its own.
    EXPECT_FALSE(std::has_virtual_destructor_v<V>);
    EXPECT_FALSE(std::has_virtual_destructor_v<B>);
}

// The browser's argument checks: each call with one invalid argument, against a frame whose
// current view is the folders tab.
TEST_F(BrowserTest, InvalidArgumentsAreRefused) {
    // Calls go through the interface pointer, the way an extension makes them.
    IVrCtContentBrowser* b = m_browser;
    VARIANT out = Empty();
    VARIANT other = Empty();
    struct Case {
        const char* name;
        std::function<HRESULT()> call;
    };
    // The lambdas capture the locals by reference, which holds because the table is run before the
    // test returns. Apart from the argument named in the case, arguments should stay acceptable;
    // otherwise E_INVALIDARG could come from a different check and the case would prove nothing.
    const Case cases[] = {
        {"AddPaletteItem empty name", [&] { return b->AddPaletteItem(u"", Long(0), 1, &out); }},
        {"AddPaletteItem null name", [&] { return b->AddPaletteItem(nullptr, Long(0), 1, &out); }},
        {"AddPaletteItem null index", [&] { return b->AddPaletteItem(u"a", Long(0), 1, nullptr); }},
        {"AddNavigatorNode position 3",
         [&] { return b->AddNavigatorNode(Empty(), 3, u"n", Long(0), Long(0), Long(0), &out); }},
        {"AddNavigatorNode empty text",
         [&] { return b->AddNavigatorNode(Empty(), 1, u"", Long(0), Long(0), Long(0), &out); }},
        {"AddNavigatorNode null node",
         [&] { return b->AddNavigatorNode(Empty(), 1, u"n", Long(0), Long(0), Long(0), nullptr); }},
        {"GetFrameWindow null", [&] { return b->GetFrameWindow(nullptr); }},
        {"MergeImageList null first", [&] { return b->MergeImageList(LongLong(0), nullptr); }},
        {"InsertPaletteColumn column 0", [&] { return b->InsertPaletteColumn(Long(0), u"h", 0); }},
        {"InsertPaletteColumn format 3", [&] { return b->InsertPaletteColumn(Long(1), u"h", 3); }},
        {"GetSelectedNodePath null", [&] { return b->GetSelectedNodePath(nullptr); }},
        {"GetCurrentViewIndex null", [&] { return b->GetCurrentViewIndex(nullptr); }},
        {"SetPaletteItemText item -1",
         [&] { return b->SetPaletteItemText(Long(-1), Long(1), u"t"); }},
        {"SetPaletteItemText sub-item 0",
         [&] { return b->SetPaletteItemText(Long(0), Long(0), u"t"); }},
        {"SortPaletteItems null function",
         [&] { return b->SortPaletteItems(LongLong(0), Long(0)); }},
        {"GetStatusBarWindow null", [&] { return b->GetStatusBarWindow(nullptr); }},
        {"GetPaneSize pane 3", [&] { return b->GetPaneSize(3, &out, &other); }},
        {"GetPaneSize null width", [&] { return b->GetPaneSize(0, nullptr, &other); }},
        {"GetPaneSize null height", [&] { return b->GetPaneSize(0, &out, nullptr); }},
        {"SetPaletteViewMode -1", [&] { return b->SetPaletteViewMode(-1); }},
        {"SetPaletteViewMode 4", [&] { return b->SetPaletteViewMode(4); }},
        {"NavigateTo tab 3", [&] { return b->NavigateTo(3, u"C:\\"); }},
        {"NavigateTo tab -1", [&] { return b->NavigateTo(-1, u"C:\\"); }},
    };
    CVrCtTreeCtrl* tree = m_frame->CurrentView()->GetTree();
    // Counted before the calls so that the refused AddNavigatorNode cases can be shown to have
    // left no node behind. The tab check at the end does the same for the refused NavigateTo
    // cases.
    const UINT nodes = tree->GetCount();
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), E_INVALIDARG) << c.name;
    EXPECT_EQ(tree->GetCount(), nodes);
    EXPECT_EQ(m_frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
}

// A VARIANT that does not convert answers the conversion's failure, never success.
TEST_F(BrowserTest, UnconvertibleVariantsFail) {
    // Text that reads as no number, passed in turn as an image, an item and a column. The checks
    // ask for failure in general, not for one code, because the code comes from the conversion.
    VARIANT word;
    VariantInit(&word);
    word.vt = VT_BSTR;
    // The test owns this string. Passing the VARIANT by value copies just the pointer, so it is
    // freed once, by VariantClear after the last use.
    word.bstrVal = SysAllocString(u"seven");
    VARIANT out = Empty();
    EXPECT_TRUE(FAILED(m_browser->AddPaletteItem(u"a", word, 1, &out)));
    EXPECT_TRUE(FAILED(m_browser->SetPaletteItemText(word, Long(1), u"t")));
    EXPECT_TRUE(FAILED(m_browser->InsertPaletteColumn(word, u"h", 0)));
    EXPECT_EQ(m_frame->CurrentView()->GetList()->GetItemCount(), 0);
    VariantClear(&word);
}

// Without a frame (so without a current view) every view method fails and changes nothing;
// ClearPalette still succeeds and the frame window is 0.
TEST_F(BrowserTest, WithoutACurrentViewMethodsFail) {
    // Arguments below are ones that the checks would accept, so E_FAIL can be put down to the
    // absent view and not to a bad argument.
    VrCtContentBrowser* lone = VrCtContentBrowser::Create(nullptr);
    VARIANT out = Empty();
    VARIANT other = Empty();
    BSTR path = nullptr;
    LONG index = 0;
    EXPECT_EQ(lone->AddPaletteItem(u"a", Long(0), 1, &out), E_FAIL);
    EXPECT_EQ(lone->AddNavigatorNode(Empty(), 1, u"n", Long(0), Long(0), Long(0), &out), E_FAIL);
    EXPECT_EQ(lone->SetDescription(u"d"), E_FAIL);
    EXPECT_EQ(lone->SetPaletteImageList(LongLong(0), Long(1)), E_FAIL);
    EXPECT_EQ(lone->MergeImageList(LongLong(0), &out), E_FAIL);
    EXPECT_EQ(lone->SetMultipleSelection(Long(1)), E_FAIL);
    EXPECT_EQ(lone->InsertPaletteColumn(Long(1), u"h", 0), E_FAIL);
    EXPECT_EQ(lone->GetSelectedNodePath(&path), E_FAIL);
    EXPECT_EQ(lone->GetCurrentViewIndex(&index), E_FAIL);
    EXPECT_EQ(lone->SetPaletteItemText(Long(0), Long(1), u"t"), E_FAIL);
    // The compare value has to be nonzero, because zero is refused as an argument. 1 is no
    // callable address, so the call must fail before any comparison is made.
    EXPECT_EQ(lone->SortPaletteItems(LongLong(1), Long(0)), E_FAIL);
    EXPECT_EQ(lone->SelectRememberedItem(), E_FAIL);
    EXPECT_EQ(lone->GetStatusBarWindow(&out), E_FAIL);
    EXPECT_EQ(lone->GetPaneSize(0, &out, &other), E_FAIL);
    EXPECT_EQ(lone->SetPaletteViewMode(1), E_FAIL);
    EXPECT_EQ(lone->NavigateTo(0, u"C:\\"), E_FAIL);
    EXPECT_EQ(lone->ClearPalette(), S_OK);
    EXPECT_EQ(lone->GetFrameWindow(&out), S_OK);
    EXPECT_EQ(out.vt, VT_I8);
    EXPECT_EQ(out.llVal, 0);
    // The failed GetSelectedNodePath left the pointer as it was, so there is no string to free.
    EXPECT_EQ(path, nullptr);
    lone->Release();
}

// COM identity: asking for IUnknown and for the browser interface must give the same address. Each
// successful query added a reference, hence the two releases; the refused one added none and
// leaves its pointer null.
TEST_F(BrowserTest, AnswersOnlyItsOwnInterface) {
    IUnknown* unknown = nullptr;
    IVrCtContentBrowser* browser = nullptr;
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(m_browser->QueryInterface(IID_PPV_ARGS(&unknown)), S_OK);
    ASSERT_EQ(m_browser->QueryInterface(IID_PPV_ARGS(&browser)), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(browser));
    EXPECT_EQ(m_browser->QueryInterface(IID_PPV_ARGS(&support)), E_NOINTERFACE);
    EXPECT_EQ(support, nullptr);
    unknown->Release();
    browser->Release();
}

// The data of every item stays its own: a negative image adds nothing, leaves the other
// items' data alone and fails.
TEST_F(BrowserTest, NegativeImageIndexAddsNothingAndTouchesNoOtherItem) {
    // The list is read directly, so what the browser reports is compared with what the control
    // holds.
    CVrCtListCtrl* list = m_frame->CurrentView()->GetList();
    VARIANT index = Empty();
    ASSERT_EQ(m_browser->AddPaletteItem(u"First", Long(0), 11, &index), S_OK);
    EXPECT_EQ(index.vt, VT_I4);
    EXPECT_EQ(index.lVal, 0);
    ASSERT_EQ(m_browser->AddPaletteItem(u"Second", Long(5), 22, &index), S_OK);
    EXPECT_EQ(index.lVal, 1);  // clamped to the end of the list
    // Emptied because it still holds VT_I4 from the second item. Only then does VT_EMPTY after the
    // refused call show that the output was not written.
    index = Empty();
    EXPECT_EQ(m_browser->AddPaletteItem(u"Negative", Long(-1), 99, &index), E_INVALIDARG);
    EXPECT_EQ(index.vt, VT_EMPTY);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0).str(), u"First");
    EXPECT_EQ(list->GetItemData(0), 11u);
    EXPECT_EQ(list->GetItemData(1), 22u);
}

// A handle returned by one AddNavigatorNode call must be usable as the parent of the next without
// losing its upper half.
TEST_F(BrowserTest, NavigatorNodeUnderAParentAboveTwoToThe31) {
    CVrCtTreeCtrl* tree = m_frame->CurrentView()->GetTree();
    VARIANT root = Empty();
    ASSERT_EQ(
        m_browser->AddNavigatorNode(Empty(), 1, u"Catalogue", Long(0), Long(0), Long(1), &root),
        S_OK);
    ASSERT_EQ(root.vt, VT_I8);
    // The tree's handles are addresses: this one lies above 2^31, so it survives only if the
    // parent travels as 64 bits.
    ASSERT_GT(static_cast<unsigned long long>(root.llVal), 0x80000000ull);
    // The handle came back as VT_I8 but is passed as VT_UI8, so the parent has to be accepted as
    // an unsigned 64-bit value too.
    VARIANT parent;
    VariantInit(&parent);
    parent.vt = VT_UI8;
    parent.ullVal = static_cast<ULONGLONG>(root.llVal);
    VARIANT child = Empty();
    ASSERT_EQ(m_browser->AddNavigatorNode(parent, 2, u"Chairs", Long(1), Long(2), Long(0), &child),
              S_OK);
    auto* root_item = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(root.llVal));
    auto* child_item = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(child.llVal));
    EXPECT_EQ(tree->GetParentItem(child_item), root_item);
    EXPECT_EQ(tree->GetItemText(child_item).str(), u"Chairs");
    // The tree's item data is an integer that holds the address of an _ItemInfo, so it is checked
    // for null before kind is read.
    const auto* info = reinterpret_cast<const _ItemInfo*>(tree->GetItemData(child_item));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, _ItemInfo::kExtensionItem);
}

// A frame object that exists but has no status bar yet gives E_POINTER, unlike the E_FAIL of a
// browser without a frame.
TEST_F(BrowserTest, StatusBarWindowBeforeAndAfterTheBarExists) {
    CVrCtContentFrame unmade;
    VrCtContentBrowser* early = VrCtContentBrowser::Create(&unmade);
    VARIANT window = Empty();
    EXPECT_EQ(early->GetStatusBarWindow(&window), E_POINTER);
    // Released while the frame is still in scope, because the browser holds an uncounted pointer
    // to it.
    early->Release();

    ASSERT_EQ(m_browser->GetStatusBarWindow(&window), S_OK);
    EXPECT_EQ(window.vt, VT_I8);
    EXPECT_EQ(window.llVal, static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(
                                m_frame->StatusBar()->GetSafeHwnd())));
}

TEST_F(BrowserTest, NavigateToTheCustomTabFromTheFoldersTabSwitchesFirst) {
    ASSERT_EQ(m_frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
    // The result is kept and checked last: the switch to the custom tab must have happened, and
    // must stay, even though the navigation after it fails.
    const HRESULT hr = m_browser->NavigateTo(2, u"C:\\No such catalogue");
    EXPECT_EQ(m_frame->CurrentTab(), CVrCtContentFrame::kCustomView);
    LONG index = -1;
    ASSERT_EQ(m_browser->GetCurrentViewIndex(&index), S_OK);
    EXPECT_EQ(index, 2);
    // The custom tab cannot reach a path that does not exist: the second error text.
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    // GetCurrentViewIndex ran in between, so this also relies on a successful call leaving the
    // thread's error slot alone.
    EXPECT_EQ(TakeErrorDescription(), ResourceText(VrCtContentBrowser::kNavigationFailedText));
}

// Unlike the custom tab, tab 1 is not switched to on demand: the call fails with the first error
// text and the folders tab stays current.
TEST_F(BrowserTest, NavigateToTheOpenDrawingsTabFromTheFoldersTabFails) {
    // Empties the thread's error slot, so that a description found afterwards comes from this call
    // and not from an earlier one.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(m_browser->NavigateTo(1, u"C:\\Drawings\\a.dxf"), DISP_E_EXCEPTION);
    const std::u16string expected = ResourceText(VrCtContentBrowser::kTabNotCurrentText);
    // Without this check, a string that failed to load could match an equally empty description
    // and the comparison below would pass for nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(TakeErrorDescription(), expected);
    EXPECT_EQ(m_frame->CurrentTab(), CVrCtContentFrame::kFoldersView);
}

TEST_F(BrowserTest, ViewModeGoesThroughTheFrame) {
    // Runs through the accepted modes 3, 2, 1 and 0, the range whose neighbours -1 and 4 are
    // refused. Each mode differs from the one before it, so a call that did nothing would show in
    // the view's answer.
    for (LONG mode = 3; mode >= 0; --mode) {
        EXPECT_EQ(m_browser->SetPaletteViewMode(mode), S_OK);
        EXPECT_EQ(m_frame->CurrentView()->GetPaletteViewMode(), mode);
    }
}

TEST_F(BrowserTest, FrameWindowIndexAndPaneSizes) {
    VARIANT window = Empty();
    ASSERT_EQ(m_browser->GetFrameWindow(&window), S_OK);
    EXPECT_EQ(window.llVal,
              static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(m_frame->GetSafeHwnd())));
    VrCtContentView* view = m_frame->CurrentView();
    // The array index is the pane number of the contract: 0 is the preview, 1 the description, 2
    // the tree.
    CWnd* panes[] = {view->GetPreview(), view->GetDescription(), view->GetTree()};
    for (ULONG pane = 0; pane < 3; ++pane) {
        // Fresh variants for each pane, so that a size left from the previous round cannot pass
        // for this one.
        VARIANT width = Empty();
        VARIANT height = Empty();
        ASSERT_EQ(m_browser->GetPaneSize(pane, &width, &height), S_OK) << pane;
        // The sizes reported are those of the client area, without the window's borders.
        CRect client;
        panes[pane]->GetClientRect(&client);
        EXPECT_EQ(width.vt, VT_I4);
        EXPECT_EQ(width.lVal, client.Width()) << pane;
        EXPECT_EQ(height.lVal, client.Height()) << pane;
    }
}

// The extension side: the test extension, created through its registration, fills the tree
// and the palette through the browser.
TEST_F(BrowserTest, AnExtensionFillsThePanesThroughTheBrowser) {
    IVrCtContentView* extension = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, false, &extension), S_OK);
    ASSERT_NE(extension, nullptr);
    // The record lives in the extension module and is shared with the test. Nothing has been asked
    // of the extension since GetExtension returned, so the calls found here were made while it was
    // being set up.
    const TestBrowserCall* window = m_record->Browser(u"GetFrameWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->value,
              static_cast<long long>(reinterpret_cast<std::uintptr_t>(m_frame->GetSafeHwnd())));
    EXPECT_EQ(m_record->Browser(u"GetCurrentViewIndex")->value, 0);
    EXPECT_EQ(m_record->Browser(u"GetStatusBarWindow")->result, S_OK);

    VrCtContentView* view = m_frame->CurrentView();
    CVrCtTreeCtrl* tree = view->GetTree();
    VARIANT root = Empty();
    ASSERT_EQ(
        m_browser->AddNavigatorNode(Empty(), 1, u"Catalogue", Long(0), Long(0), Long(1), &root),
        S_OK);
    // One string serves both the expanding and the selected call, so it is freed after the second.
    BSTR path = SysAllocString(u"Catalogue");
    ASSERT_EQ(extension->NavigatorNodeExpanding(root, path), S_OK);
    for (int added = 0; added < 3; ++added)
        EXPECT_EQ(m_record->Browser(u"AddNavigatorNode", added)->result, S_OK) << added;
    // The extension's fourth attempt is refused, which is why the walk below must find three
    // children and no more.
    EXPECT_EQ(m_record->Browser(u"AddNavigatorNode", 3)->result, E_INVALIDARG);
    auto* root_item = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(root.llVal));
    std::vector<std::u16string> children;
    // Following the siblings checks the place each node took as well as its text.
    for (HTREEITEM child = tree->GetChildItem(root_item); child;
         child = tree->GetNextSiblingItem(child))
        children.push_back(tree->GetItemText(child).str());
    EXPECT_EQ(children, (std::vector<std::u16string>{u"First", u"Last", u"Middle"}));

    // GetSelectedNodePath reports the tree's selection, so the node has to be selected before the
    // extension is told about it and asks.
    ASSERT_TRUE(tree->SelectItem(root_item));
    ASSERT_EQ(extension->NavigatorNodeSelected(root, path), S_OK);
    SysFreeString(path);
    CVrCtListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    // The extension's own order: data descending.
    EXPECT_EQ(list->GetItemText(0, 0).str(), u"Beta");
    // The larger value comes first: 102 for Beta, then 101. The column text checked below
    // therefore belongs to the item with data 101, now at index 1.
    EXPECT_EQ(list->GetItemData(0), 102u);
    EXPECT_EQ(list->GetItemData(1), 101u);
    EXPECT_EQ(m_record->Browser(u"InsertPaletteColumn")->result, S_OK);
    EXPECT_EQ(m_record->Browser(u"SetPaletteItemText")->result, S_OK);
    EXPECT_EQ(list->GetItemText(1, 1).str(), u"12 KB");
    CString description;
    view->GetDescription()->GetWindowText(description);
    EXPECT_EQ(description.str(), u"Catalogue");
    // The same bit that SetMultipleSelection leaves set when it is given 0.
    EXPECT_TRUE(list->GetStyle() & 0x0004);
    EXPECT_EQ(m_record->Browser(u"SelectRememberedItem")->result, E_FAIL);  // none remembered
    // A node added with an empty parent still has a parent in the tree, so the expected path
    // starts with that parent's text.
    EXPECT_EQ(m_record->Browser(u"GetSelectedNodePath")->text,
              tree->GetItemText(tree->GetParentItem(root_item)).str() + u"\\Catalogue");
    for (int pane = 0; pane < 3; ++pane)
        EXPECT_EQ(m_record->Browser(u"GetPaneSize", pane)->result, S_OK) << pane;

    ASSERT_EQ(extension->Refresh(), S_OK);
    EXPECT_EQ(view->GetPaletteViewMode(), VrCtContentView::kDetails);

    // Here the record works the other way: the test writes the tab and path that the extension
    // passes to NavigateTo when an item is activated. The activation itself returns S_OK, so the
    // refusal is visible only in the record and in the thread's error slot.
    m_record->navigate_tab = 1;
    m_record->navigate_path = u"C:\\Drawings\\a.dxf";
    BSTR item = SysAllocString(u"Catalogue\\Beta");
    EXPECT_EQ(extension->PaletteItemActivated(item), S_OK);
    SysFreeString(item);
    EXPECT_EQ(m_record->Browser(u"NavigateTo")->result, DISP_E_EXCEPTION);
    EXPECT_EQ(TakeErrorDescription(), ResourceText(VrCtContentBrowser::kTabNotCurrentText));
}

TEST_F(BrowserTest, AnExtensionMergesAndSetsImageLists) {
    IVrCtContentView* extension = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, false, &extension), S_OK);
    CImageList own;
    ASSERT_TRUE(own.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 2));
    for (int image = 0; image < 2; ++image) {
        // The extracted icon belongs to the caller and Add copies its image, so it is destroyed in
        // each round.
        HICON icon = m_frame->SmallImages()->ExtractIcon(image);
        ASSERT_NE(icon, nullptr);
        EXPECT_GE(own.Add(icon), 0);
        DestroyIcon(icon);
    }
    VrCtContentView* view = m_frame->CurrentView();
    CImageList* tree_images = view->GetTree()->GetImageList(TVSIL_NORMAL);
    ASSERT_NE(tree_images, nullptr);
    // Merged images go to the end of the tree's list, so the index reported for the first one
    // equals the old count. With 10 images before, the first new one is 10 and the count becomes
    // 12.
    const int before = tree_images->GetImageCount();
    m_record->image_list =
        static_cast<long long>(reinterpret_cast<std::uintptr_t>(own.GetSafeHandle()));
    BSTR item = SysAllocString(u"Catalogue\\Alpha");
    EXPECT_EQ(extension->PaletteItemSelected(item), S_OK);
    SysFreeString(item);
    ASSERT_EQ(m_record->Browser(u"MergeImageList")->result, S_OK);
    EXPECT_EQ(m_record->Browser(u"MergeImageList")->value, before);
    EXPECT_EQ(tree_images->GetImageCount(), before + 2);
    EXPECT_EQ(m_record->Browser(u"SetPaletteImageList")->result, S_OK);
    // The palette uses the extension's list by its handle and not a copy, whereas merging copies
    // the images.
    EXPECT_EQ(view->GetList()->GetImageListHandle(LVSIL_SMALL), own.GetSafeHandle());
    // The palette must not keep using the list once it is gone.
    view->SetPaletteImageList(m_frame->SmallImages(), FALSE);
}

// ClearPalette works on the view cached by the last method that read the frame's view.
TEST_F(BrowserTest, ClearPaletteUsesTheCachedView) {
    VrCtContentView* folders = m_frame->CurrentView();
    VARIANT index = Empty();
    // Adding the item makes the browser cache the folders view. The tab is then changed through
    // the frame and the next item inserted directly into the list, because a browser method that
    // reads the current view would move the cache.
    ASSERT_EQ(m_browser->AddPaletteItem(u"Kept elsewhere", Long(0), 1, &index), S_OK);
    ASSERT_TRUE(m_frame->SelectView(CVrCtContentFrame::kOpenDrawingsView));
    VrCtContentView* drawings = m_frame->CurrentView();
    ASSERT_NE(drawings, folders);
    drawings->GetList()->InsertItem(0, u"Open drawing", 0);
    EXPECT_EQ(m_browser->ClearPalette(), S_OK);
    EXPECT_EQ(folders->GetList()->GetItemCount(), 0);
    EXPECT_EQ(drawings->GetList()->GetItemCount(), 1);
    // A method that reads the frame's view again moves the cache.
    LONG tab = -1;
    ASSERT_EQ(m_browser->GetCurrentViewIndex(&tab), S_OK);
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(m_browser->ClearPalette(), S_OK);
    EXPECT_EQ(drawings->GetList()->GetItemCount(), 0);
}

TEST_F(BrowserTest, MultipleSelectionClearsTheStyleBitsAndSetsSingleSelection) {
    CVrCtListCtrl* list = m_frame->CurrentView()->GetList();
    // Both bits lie within the 0xfc00 mask checked below, so there is something for the call to
    // clear.
    list->ModifyStyle(0, 0x0400 | 0x8000);
    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    ASSERT_EQ(m_browser->SetMultipleSelection(yes), S_OK);
    EXPECT_EQ(list->GetStyle() & (0xfc00 | 0x0004), 0u);
    // Also passes the flag as VT_I4 after VT_BOOL. The result must be 0x0004 alone: going back to
    // single selection does not restore the bits cleared before.
    ASSERT_EQ(m_browser->SetMultipleSelection(Long(0)), S_OK);
    EXPECT_EQ(list->GetStyle() & (0xfc00 | 0x0004), 0x0004u);
}

TEST_F(BrowserTest, PublishingReleasesTheEarlierObject) {
    VrCtContentBrowser* second = VrCtContentBrowser::Create(m_frame);
    // Release returns the references that remain, so an AddRef and Release pair reads the count
    // without changing it. If the test and the publication hold one each, the pair goes to 3 and
    // back to 2, and after the second object is published it reads 1.
    m_browser->AddRef();
    const ULONG before = m_browser->Release();
    content::PublishBrowser(second);
    m_browser->AddRef();
    EXPECT_EQ(m_browser->Release(), before - 1);
    EXPECT_EQ(content::PublishedBrowser(), second);
    // The publication still holds the second object here. Publishing m_browser again drops that
    // last reference and restores the state that SetUp made.
    second->Release();
    content::PublishBrowser(m_browser);
}

}  // namespace
}  // namespace content::testing
