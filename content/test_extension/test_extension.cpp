// A content extension built on its own as any third party's is: it includes the contract
// header only and links the COM server helpers. Its methods drive the browser object the way
// an extension fills the palette.
#include "content/test_extension/test_extension.h"

#include <cstdint>

#include "com/safearray.h"
#include "com/server.h"
#include "vrelion/document_opener.h"

namespace {

// Shared by every object of the three classes, so it outlives them: calls and browser_calls grow
// in call order, while the fail_ fields, failing_method, expandable, image_list and the navigate_
// fields steer the answers. TestExtensionRecord hands out its address.
TestExtensionState g_state;

VARIANT Long(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT LongLong(LONGLONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I8;
    v.llVal = value;
    return v;
}

VARIANT Bool(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// Types other than the two integers give 0, so a recorded 0 can also stand for an empty or a
// Boolean value.
long long ValueOf(const VARIANT& v) {
    if (v.vt == VT_I4)
        return v.lVal;
    if (v.vt == VT_I8)
        return v.llVal;
    return 0;
}

// The length comes from the BSTR itself, so embedded nulls survive, and a null BSTR reads as
// empty. The caller still has to free the string.
std::u16string Text(BSTR text) {
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// Orders palette items by their data values, descending (the extension's own order); the
// shape of the list's compare callback (three LPARAMs).
int CompareDataDescending(std::intptr_t first, std::intptr_t second, std::intptr_t) {
    return first < second ? 1 : (first > second ? -1 : 0);
}

// Common body of the test classes: Derived supplies kName, which labels its records, and Extra
// adds further interfaces. A typical method records its call, talks to the browser object where it
// needs to, and returns Answer for its own name. Methods that use m_browser rely on an earlier
// successful Initialize.
template <typename Derived, typename... Extra>
class TestExtension : public com::Object<Derived, IVrCtContentView, ISupportErrorInfo, Extra...> {
public:
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override {
        // The same interface that Answer names when it reports an error, so a caller that asks
        // here first will accept the error description.
        return iid == IID_IVrCtContentView ? S_OK : S_FALSE;
    }

    HRESULT Initialize(VARIANT browser, VARIANT reserved) override {
        Record(u"Initialize", u"", reserved.vt);
        // A configured failure leaves before the browser is stored, so m_browser stays as it was.
        if (HRESULT hr = Answer(u"Initialize"); hr != S_OK)
            return hr;
        if (browser.vt != VT_UNKNOWN || !browser.punkVal)
            return E_INVALIDARG;
        IVrCtContentBrowser* found = nullptr;
        if (HRESULT hr = browser.punkVal->QueryInterface(IID_PPV_ARGS(&found)); FAILED(hr))
            return hr;
        // The old reference goes only after the new one is held, so a second Initialize with the
        // same browser cannot drop its last reference in between.
        if (m_browser)
            m_browser->Release();
        m_browser = found;
        VARIANT window;
        Keep(u"GetFrameWindow", m_browser->GetFrameWindow(&window), window);
        LONG tab = -1;
        // Called on its own line because Long(tab) copies the number: as arguments of one call,
        // the copy could be made before tab is filled.
        const HRESULT index_result = m_browser->GetCurrentViewIndex(&tab);
        Keep(u"GetCurrentViewIndex", index_result, Long(tab));
        VARIANT status;
        VariantInit(&status);
        Keep(u"GetStatusBarWindow", m_browser->GetStatusBarWindow(&status), status);
        return S_OK;
    }
    HRESULT Start() override {
        Record(u"Start");
        return Answer(u"Start");
    }
    // Shows the palette in details.
    HRESULT Refresh() override {
        Record(u"Refresh");
        Keep(u"SetPaletteViewMode", m_browser->SetPaletteViewMode(3));
        return Answer(u"Refresh");
    }
    // Adds a first, a last and a sorted child, and tries a position that does not exist.
    HRESULT NavigatorNodeExpanding(VARIANT node, BSTR path) override {
        Record(u"NavigatorNodeExpanding", Text(path), ValueOf(node));
        const char16_t* names[] = {u"First", u"Last", u"Middle", u"Nowhere"};
        // The index is both the position passed and the place in names, so "Nowhere" goes with
        // position 3. A refusal is only recorded and does not change this method's result.
        for (ULONG position = 0; position < 4; ++position) {
            VARIANT added;
            // Cleared for each child, so a call that leaves it untouched is recorded with 0 and
            // not with the previous child's value.
            VariantInit(&added);
            Keep(u"AddNavigatorNode",
                 m_browser->AddNavigatorNode(node, position, names[position], Long(0), Long(0),
                                             Long(position == 1 ? 1 : 0), &added),
                 added);
        }
        return Answer(u"NavigatorNodeExpanding");
    }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    // Fills the palette: two items with data, a column with texts, single selection, the
    // extension's own order, the remembered item and the description; then asks for the node's
    // path and the pane sizes.
    HRESULT NavigatorNodeSelected(VARIANT node, BSTR path) override {
        Record(u"NavigatorNodeSelected", Text(path), ValueOf(node));
        // A configured failure, S_FALSE included, returns before the palette is touched.
        if (HRESULT hr = Answer(u"NavigatorNodeSelected"); hr != S_OK)
            return hr;
        Keep(u"ClearPalette", m_browser->ClearPalette());
        const struct {
            const char16_t* name;
            LONG image;
            LONGLONG data;
        } items[] = {{u"Alpha", 0, 101}, {u"Beta", 1, 102}};
        for (const auto& item : items) {
            VARIANT index;
            VariantInit(&index);
            Keep(u"AddPaletteItem",
                 m_browser->AddPaletteItem(item.name, Long(item.image), item.data, &index), index);
        }
        Keep(u"InsertPaletteColumn", m_browser->InsertPaletteColumn(Long(1), u"Size", 1));
        Keep(u"SetPaletteItemText", m_browser->SetPaletteItemText(Long(0), Long(1), u"12 KB"));
        Keep(u"SetMultipleSelection", m_browser->SetMultipleSelection(Bool(false)));
        // The callback travels as a plain 64-bit address, so it works only within this process and
        // while this module stays loaded. For the data values 101 and 102 it returns 1, which
        // places Beta ahead of Alpha.
        Keep(u"SortPaletteItems",
             m_browser->SortPaletteItems(
                 LongLong(static_cast<LONGLONG>(
                     reinterpret_cast<std::uintptr_t>(&CompareDataDescending))),
                 Long(0)));
        Keep(u"SelectRememberedItem", m_browser->SelectRememberedItem());
        Keep(u"SetDescription", m_browser->SetDescription(Text(path).c_str()));
        BSTR selected = nullptr;
        // Built by hand because Keep stores a number and no text. The string is copied into the
        // record before it is freed; a null one, left by a failed call, is harmless to both steps.
        TestBrowserCall call{
            u"GetSelectedNodePath", m_browser->GetSelectedNodePath(&selected), 0, {}};
        call.text = Text(selected);
        SysFreeString(selected);
        g_state.browser_calls.push_back(call);
        // Only the width is recorded; the height is requested because the call takes both.
        for (ULONG pane = 0; pane < 3; ++pane) {
            VARIANT width, height;
            VariantInit(&width);
            VariantInit(&height);
            Keep(u"GetPaneSize", m_browser->GetPaneSize(pane, &width, &height), width);
        }
        return S_OK;
    }
    HRESULT NavigatorNodeContextMenu(VARIANT node, BSTR path, VARIANT, VARIANT) override {
        Record(u"NavigatorNodeContextMenu", Text(path), ValueOf(node));
        return Answer(u"NavigatorNodeContextMenu", E_NOTIMPL);
    }
    // Merges and sets the configured image list.
    HRESULT PaletteItemSelected(BSTR path) override {
        Record(u"PaletteItemSelected", Text(path));
        // With no image list configured the browser is not called at all. Otherwise the same
        // handle goes to both calls as a 64-bit number, and the value returned in first is
        // recorded with the merge.
        if (g_state.image_list) {
            VARIANT first;
            VariantInit(&first);
            Keep(u"MergeImageList", m_browser->MergeImageList(LongLong(g_state.image_list), &first),
                 first);
            Keep(u"SetPaletteImageList",
                 m_browser->SetPaletteImageList(LongLong(g_state.image_list), Bool(false)));
        }
        return Answer(u"PaletteItemSelected");
    }
    // Opens the configured path in the configured tab.
    HRESULT PaletteItemActivated(BSTR path) override {
        Record(u"PaletteItemActivated", Text(path));
        // The outcome of the navigation is only recorded: a refused one still lets this method
        // return its usual answer.
        Keep(u"NavigateTo",
             m_browser->NavigateTo(g_state.navigate_tab, g_state.navigate_path.c_str()));
        return Answer(u"PaletteItemActivated");
    }
    HRESULT PaletteColumnClicked(VARIANT column) override {
        Record(u"PaletteColumnClicked", u"", ValueOf(column));
        return Answer(u"PaletteColumnClicked");
    }
    HRESULT PaletteContextMenu(VARIANT button, VARIANT, VARIANT, VARIANT) override {
        Record(u"PaletteContextMenu", u"", ValueOf(button));
        return Answer(u"PaletteContextMenu");
    }
    HRESULT Reserved12() override { return E_NOTIMPL; }
    HRESULT DrawPreview(BSTR path, VARIANT window) override {
        Record(u"DrawPreview", Text(path), ValueOf(window));
        return Answer(u"DrawPreview");
    }
    HRESULT PreviewMouseUp(VARIANT button, VARIANT, VARIANT) override {
        Record(u"PreviewMouseUp", u"", ValueOf(button));
        return Answer(u"PreviewMouseUp", E_NOTIMPL);
    }
    HRESULT PaletteBeginDrag(VARIANT selection, VARIANT, VARIANT) override {
        // Records the type of the selection, since ValueOf would turn anything but an integer into
        // 0.
        Record(u"PaletteBeginDrag", u"", selection.vt);
        return Answer(u"PaletteBeginDrag");
    }
    HRESULT Uninitialize() override {
        Record(u"Uninitialize");
        // Clearing the pointer keeps the destructor from releasing the browser a second time. This
        // method returns S_OK even when failing_method names it.
        if (m_browser) {
            m_browser->Release();
            m_browser = nullptr;
        }
        return S_OK;
    }
    HRESULT QueryContextMenu(VARIANT menu, VARIANT, VARIANT, VARIANT, VARIANT) override {
        Record(u"QueryContextMenu", u"", ValueOf(menu));
        return Answer(u"QueryContextMenu", E_NOTIMPL);
    }
    HRESULT InvokeContextMenuCommand(VARIANT command) override {
        Record(u"InvokeContextMenuCommand", u"", ValueOf(command));
        return Answer(u"InvokeContextMenuCommand");
    }
    HRESULT IsExpandable(BSTR path, VARIANT* result) override {
        Record(u"IsExpandable", Text(path));
        // Tested after the record is made, so a call with a null result still shows up in calls.
        // The result is written before Answer, so it is set even when a failure is configured.
        if (!result)
            return E_POINTER;
        *result = Bool(g_state.expandable);
        return Answer(u"IsExpandable");
    }
    HRESULT GetItemBitmap(BSTR path, VARIANT*) override {
        Record(u"GetItemBitmap", Text(path));
        // S_FALSE is the usual answer here, and the output argument is left untouched.
        return Answer(u"GetItemBitmap", S_FALSE);
    }
    HRESULT Reserved21() override { return E_NOTIMPL; }
    HRESULT Reserved22() override { return E_NOTIMPL; }
    HRESULT Reserved23() override { return E_NOTIMPL; }
    HRESULT ReleasePaletteItems(LONG kind, VARIANT items) override {
        Record(u"ReleasePaletteItems", u"", kind);
        (void)items;
        return Answer(u"ReleasePaletteItems");
    }

protected:
    // Counted for all three classes together; created minus destroyed is the number of objects
    // still alive.
    TestExtension() { ++g_state.created; }

    static void Record(const char16_t* method, std::u16string path = {}, long long node = 0) {
        // Stored before Answer is asked, so calls that are made to fail are listed too.
        g_state.calls.push_back({Derived::kName, method, std::move(path), node});
    }
    // The configured failure for this method, else the method's usual answer.
    static HRESULT Answer(const char16_t* method, HRESULT usual = S_OK) {
        // Only the method name is compared, not the class, so one configured name fails that
        // method in A, B and C alike.
        if (g_state.failing_method != method)
            return usual;
        // Without a description the bare result is returned and no error information is set.
        if (g_state.fail_description.empty())
            return g_state.fail_result;
        return com::ReportError(IID_IVrCtContentView, g_state.fail_description.c_str(),
                                g_state.fail_help_context, g_state.fail_result, Derived::kName);
    }
    ~TestExtension() override {
        // Covers an object that is destroyed without Uninitialize having been called.
        if (m_browser)
            m_browser->Release();
        ++g_state.destroyed;
    }

private:
    static void Keep(const char16_t* method, HRESULT result, const VARIANT& value = VARIANT{}) {
        // value is a reference, so it is read here, after the browser call in the argument list
        // has filled it, whatever order the arguments were evaluated in. The default is an empty
        // VARIANT, recorded as 0.
        g_state.browser_calls.push_back({method, result, ValueOf(value), {}});
    }
    IVrCtContentBrowser* m_browser = nullptr;
};

// Differs from TestExtensionB only in the name under which its calls are recorded, which lets a
// test tell the two apart.
class TestExtensionA final : public TestExtension<TestExtensionA> {
public:
    static constexpr const char16_t* kName = u"A";
};

class TestExtensionB final : public TestExtension<TestExtensionB> {
public:
    static constexpr const char16_t* kName = u"B";
};

// A handler that takes the paths sent to it: records each one (an array of another shape
// is refused as the host's opener refuses it).
class TestExtensionC final : public TestExtension<TestExtensionC, IVrelDocumentOpener> {
public:
    static constexpr const char16_t* kName = u"C";

    HRESULT OpenDocuments(VARIANT paths) override {
        // Clearing the VT_BSTR bit accepts two types: an array marked as strings (0x2008) and one
        // with no element type (0x2000). An array of VARIANTs (0x200C) leaves 0x2004 and is
        // refused, as is anything passed by reference.
        if ((paths.vt & ~VT_BSTR) != VT_ARRAY || !paths.parray)
            return E_INVALIDARG;
        LONG lower = 0;
        LONG upper = -1;
        if (FAILED(SafeArrayGetLBound(paths.parray, 1, &lower)) ||
            FAILED(SafeArrayGetUBound(paths.parray, 1, &upper)))
            return E_INVALIDARG;
        // Both bounds are inclusive and the lower one need not be 0. An empty array has an upper
        // bound one below the lower, so nothing is recorded and Answer still decides the result.
        for (LONG index = lower; index <= upper; ++index) {
            BSTR path = nullptr;
            // For strings SafeArrayGetElement returns a copy, which is why each one is freed
            // below. If an element fails, the paths before it stay recorded.
            if (FAILED(SafeArrayGetElement(paths.parray, &index, &path)))
                return E_INVALIDARG;
            Record(u"OpenDocuments", Text(path), paths.vt);
            SysFreeString(path);
        }
        return Answer(u"OpenDocuments");
    }
};

// Pairs each class identifier with the function that creates its object; a class missing here
// cannot be created through DllGetClassObject.
constexpr com::ClassEntry kClasses[] = {
    {kClsidTestExtensionA, com::CreateObject<TestExtensionA>},
    {kClsidTestExtensionB, com::CreateObject<TestExtensionB>},
    {kClsidTestExtensionC, com::CreateObject<TestExtensionC>},
};

}  // namespace

COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return com::GetClassObject(kClasses, clsid, iid, object);
}

COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::CanUnloadNow();
}

// Gives the live state and not a copy: changes made through the pointer affect the next call, and
// the pointer is valid only while this module is loaded.
COM_EXPORT TestExtensionState* TestExtensionRecord() {
    return &g_state;
}
