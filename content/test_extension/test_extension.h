// The test extension module (TestExtension.dll): three classes implementing IVrCtContentView,
// registered like any extension and created through HKEY_CLASSES_ROOT. Each method records
// its call, runs its part of the contract against the browser object it was given, and keeps
// every browser result, so that tests check both directions. What a method answers is set
// through the module's exported TestExtensionRecord(). The third class ("C") also takes
// paths sent to it (the host's opener interface, IVrelDocumentOpener) and records each path.
#pragma once

#include <string>
#include <vector>

#include "content/contract/vrct_contract.h"

inline constexpr CLSID kClsidTestExtensionA =
    base::MakeGuid("{5E2C7A14-93B1-4C6F-8D20-1A7F3E9B6C41}");
inline constexpr CLSID kClsidTestExtensionB =
    base::MakeGuid("{C83F1D26-4A7E-4B95-A6C3-2E9D8F71B05A}");
inline constexpr CLSID kClsidTestExtensionC =
    base::MakeGuid("{7D41B9E3-5C2A-4E18-9F6B-3A8C0D27E514}");

// One call of a browser method from the extension side and its result.
struct TestBrowserCall {
    std::u16string method;
    HRESULT result = S_OK;
    // The VT_I4 or VT_I8 value the call answered (index, node, window, size...), else 0.
    long long value = 0;
    std::u16string text;  // a BSTR answered (GetSelectedNodePath)
};

// One call into an extension object.
struct TestExtensionCall {
    std::u16string object;  // "A", "B" or "C"
    std::u16string method;  // OpenDocuments: one call per path, node = the array's type
    std::u16string path;
    long long node = 0;
};

// What the module's objects were asked and answered; one per module, reset by the tests.
struct TestExtensionState {
    int created = 0;
    int destroyed = 0;
    std::vector<TestExtensionCall> calls;
    std::vector<TestBrowserCall> browser_calls;

    // The answer of one method (by name) of both classes: `fail_result` when it is that
    // method; with a description, an error object with that description and help context is
    // left first.
    std::u16string failing_method;
    HRESULT fail_result = S_OK;
    std::u16string fail_description;
    DWORD fail_help_context = 0;

    // An image list handle (HIMAGELIST) that PaletteItemSelected merges into the panes' lists
    // and then sets as the palette's small image list; 0 for none.
    long long image_list = 0;

    // IsExpandable's answer: whether the item opens as a navigator node.
    bool expandable = false;

    // NavigateTo's arguments when PaletteItemActivated runs.
    LONG navigate_tab = 0;
    std::u16string navigate_path;

    int Count(const std::u16string& method) const {
        int count = 0;
        for (const TestExtensionCall& call : calls)
            count += call.method == method;
        return count;
    }
    const TestBrowserCall* Browser(const std::u16string& method, int occurrence = 0) const {
        for (const TestBrowserCall& call : browser_calls)
            if (call.method == method && occurrence-- == 0)
                return &call;
        return nullptr;
    }
};

// The module's export: its state, for the tests that load it.
using TestExtensionRecordFunction = TestExtensionState* (*)();
inline constexpr char kTestExtensionRecordExport[] = "TestExtensionRecord";
