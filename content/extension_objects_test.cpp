// Extension objects of the real content frame: creation through the test extension's
// registration, one Start per class, the shut-down with the frame, and the failure reports.
#include "content/extension_objects.h"

#include "content/content_browser_test_support.h"
#include "content/content_view.h"
#include "palette/status_bar.h"
#include "vrelion/ap_document.h"
#include "vrelion/rx_dynamic_linker.h"

namespace content::testing {
namespace {

using ExtensionObjectsTest = ContractTest;

constexpr CLSID kUnregisteredClass = base::MakeGuid("{0D6A91F2-7E3C-4B58-9A14-C5E2F8B36D70}");

ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

TEST_F(ExtensionObjectsTest, StartRunsOncePerClassAcrossTabs) {
    IVrCtContentView* first = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &first), S_OK);
    ASSERT_TRUE(m_frame->SelectView(CVrCtContentFrame::kOpenDrawingsView));
    IVrCtContentView* again = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &again), S_OK);
    EXPECT_EQ(again, first);
    IVrCtContentView* other = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionB, false, true, &other), S_OK);
    EXPECT_NE(other, first);
    EXPECT_EQ(m_record->Count(u"Start"), 1);
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionB, true, true, &other), S_OK);
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionB, true, true, &other), S_OK);
    EXPECT_EQ(m_record->Count(u"Start"), 2);
    EXPECT_EQ(m_record->Count(u"Initialize"), 2);
    EXPECT_EQ(m_record->created, 2);
    EXPECT_EQ(m_frame->ExtensionObjects().size(), 2u);
    // The second Start went to B.
    EXPECT_EQ(m_record->calls.back().object, u"B");
    EXPECT_TRUE(controls::ModalLog().empty());
}

// What the frame does when it goes: Uninitialize on each object, then its list releases them;
// the browser references taken on the objects' behalf are given back.
TEST_F(ExtensionObjectsTest, FrameDestructionUninitializesAndReleasesEveryObject) {
    const ULONG browser_before = References(m_browser);
    IVrCtContentView* extension = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &extension), S_OK);
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionB, false, true, &extension), S_OK);
    // Each object holds one reference of its own and the palette one on its behalf.
    EXPECT_EQ(References(m_browser), browser_before + 4);
    DeleteBar();  // the frame uninitializes and releases its extension objects
    m_frame = nullptr;
    EXPECT_EQ(m_record->Count(u"Uninitialize"), 2);
    EXPECT_EQ(m_record->created, 2);
    EXPECT_EQ(m_record->destroyed, 2);
    EXPECT_EQ(References(m_browser), browser_before);
}

TEST_F(ExtensionObjectsTest, FailedInitializeIsReportedAndNotCached) {
    m_record->failing_method = u"Initialize";
    m_record->fail_result = E_ACCESSDENIED;
    IVrCtContentView* extension = nullptr;
    EXPECT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &extension), E_ACCESSDENIED);
    EXPECT_EQ(extension, nullptr);
    EXPECT_EQ(m_record->destroyed, 1);
    EXPECT_TRUE(m_frame->ExtensionObjects().empty());
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].kind, controls::ModalKind::kMessageBox);
    EXPECT_EQ(controls::ModalLog()[0].text,
              base::SystemMessageText(static_cast<DWORD>(E_ACCESSDENIED)));
    EXPECT_EQ(controls::ModalLog()[0].icon, static_cast<UINT>(MB_ICONINFORMATION));

    m_record->failing_method.clear();
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &extension), S_OK);
    EXPECT_EQ(m_record->created, 2);
    EXPECT_EQ(m_record->Count(u"Start"), 1);
}

TEST_F(ExtensionObjectsTest, StartFailureAnswersNoObjectAndNotImplementedIsFine) {
    IVrCtContentView* extension = nullptr;
    m_record->failing_method = u"Start";
    m_record->fail_result = E_NOTIMPL;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &extension), S_OK);
    EXPECT_NE(extension, nullptr);

    m_record->fail_result = E_UNEXPECTED;
    extension = nullptr;
    EXPECT_EQ(GetExtension(m_frame, kClsidTestExtensionB, true, false, &extension), E_UNEXPECTED);
    EXPECT_EQ(extension, nullptr);
    EXPECT_TRUE(controls::ModalLog().empty());  // not reporting
    // Created and kept; it counts as started and is answered from now on.
    EXPECT_EQ(m_frame->ExtensionObjects().size(), 2u);
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionB, true, true, &extension), S_OK);
    EXPECT_EQ(m_record->Count(u"Start"), 2);
}

TEST_F(ExtensionObjectsTest, UnregisteredClassFailsWithItsMessage) {
    IVrCtContentView* extension = nullptr;
    EXPECT_EQ(GetExtension(m_frame, kUnregisteredClass, true, true, &extension), E_FAIL);
    EXPECT_EQ(extension, nullptr);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].text, ResourceText(kExtensionNotRegisteredText));
    EXPECT_EQ(controls::ModalLog()[0].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(m_record->created, 0);
}

// A host plug-in module is loaded by the host first; one the host cannot load is reported
// with its path and no object is created.
TEST_F(ExtensionObjectsTest, HostPlugInThatCannotBeLoadedFailsWithItsPath) {
    Import(R"([HKEY_CLASSES_ROOT\CLSID\{0D6A91F2-7E3C-4B58-9A14-C5E2F8B36D70}\InprocServer32]
@="C:\\Missing\\Catalogue.VRX"
)");
    IVrCtContentView* extension = nullptr;
    EXPECT_EQ(GetExtension(m_frame, kUnregisteredClass, true, true, &extension), E_FAIL);
    EXPECT_EQ(extension, nullptr);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    const std::u16string& text = controls::ModalLog()[0].text;
    const std::u16string context = u"[C:\\Missing\\Catalogue.VRX]";
    ASSERT_GE(text.size(), context.size());
    EXPECT_EQ(text.substr(text.size() - context.size()), context);
    EXPECT_EQ(controls::ModalLog()[0].icon, static_cast<UINT>(MB_ICONINFORMATION));
}

// A host plug-in that loads is loaded by the host (its entry point runs), and its path goes to
// the asking view's list; the plain host module serves no COM class, so creation then fails
// with the COM runtime's code.
TEST_F(ExtensionObjectsTest, HostPlugInIsLoadedByTheHostFirst) {
    const std::u16string module = fs::HostPathToWindows(PLAIN_HOST_MODULE_PATH).value_or(u"");
    Import(ServerRegistration("{0D6A91F2-7E3C-4B58-9A14-C5E2F8B36D70}", module));
    m_host->GetCommandLine().ClearOutput();
    std::vector<CString> loaded;
    IVrCtContentView* extension = nullptr;
    const HRESULT hr = GetExtension(m_frame, kUnregisteredClass, true, false, &extension, &loaded);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_NE(hr, E_FAIL);
    EXPECT_NE(m_host->GetCommandLine().Output().find(u"[PlainApp] message"), std::u16string::npos);
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(module.c_str()));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].str(), module);
}

// While the current drawing is locked for writing the host is not asked to load a plug-in.
TEST_F(ExtensionObjectsTest, HostPlugInIsNotLoadedWhileTheDrawingIsLockedForWriting) {
    const std::u16string module = fs::HostPathToWindows(PLAIN_HOST_MODULE_PATH).value_or(u"");
    Import(ServerRegistration("{0D6A91F2-7E3C-4B58-9A14-C5E2F8B36D70}", module));
    VrApDocManager* documents = vrDocManagerPtr();
    ASSERT_NE(documents, nullptr);
    VrApDocument* drawing = documents->newDocument();
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(documents->curDocument(), drawing);
    ASSERT_EQ(documents->lockDocument(drawing, VrAp::kWrite), Vr::eOk);
    ASSERT_EQ(drawing->lockMode(true), VrAp::kWrite);
    m_host->GetCommandLine().ClearOutput();
    std::vector<CString> loaded;
    IVrCtContentView* extension = nullptr;
    EXPECT_EQ(GetExtension(m_frame, kUnregisteredClass, true, true, &extension, &loaded), E_FAIL);
    EXPECT_FALSE(vrrxDynamicLinker()->isModuleLoaded(module.c_str()));
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(controls::ModalLog().empty());
    documents->unlockDocument(drawing);
}

// The error object's help context decides where the description goes.
TEST_F(ExtensionObjectsTest, FailuresAreShownByTheirHelpContextFlags) {
    IVrCtContentView* extension = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &extension), S_OK);
    VrCtContentView* view = m_frame->CurrentView();
    const std::u16string description = u"The catalogue server is offline.";
    struct Case {
        DWORD help_context;
        bool command_line;
        bool status;
        bool message_box;
    };
    const Case cases[] = {
        {1, false, false, true}, {2, true, false, false}, {4, false, true, false},
        {6, true, true, false},  {0, false, false, true}, {3, true, false, true},
    };
    // Message boxes are declined (they take their default answer) after their owner is noted.
    std::vector<HWND> owners;
    const controls::ModalAnswerer previous =
        controls::SetModalAnswerer([&owners](controls::ModalContext& context) {
            owners.push_back(context.owner());
            return false;
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help_context);
        m_host->GetCommandLine().ClearOutput();
        m_frame->SetStatusText(CString(), CString(u"Ready"));
        controls::ClearModalLog();
        owners.clear();
        m_record->failing_method = u"PaletteContextMenu";
        m_record->fail_result = E_FAIL;
        m_record->fail_description = description;
        m_record->fail_help_context = c.help_context;
        const HRESULT hr = extension->PaletteContextMenu(Long(2), Empty(), Long(1), Long(1));
        ASSERT_EQ(hr, E_FAIL);
        ReportExtensionFailure(m_frame, view, hr, extension);

        const std::u16string& output = m_host->GetCommandLine().Output();
        EXPECT_EQ(output.find(u"\n" + description + u"\n") != std::u16string::npos, c.command_line)
            << base::Utf16ToUtf8(output);
        CString status;
        m_frame->StatusBar()->GetWindowText(status);
        EXPECT_EQ(status.str().rfind(description, 0) == 0, c.status);
        EXPECT_EQ(controls::ModalLog().size(), c.message_box ? 1u : 0u);
        if (c.message_box) {
            ASSERT_EQ(owners.size(), 1u);
            // Owned by the frame: a top-level window's owner is the frame's top-level window.
            EXPECT_EQ(owners[0], ::GetAncestor(m_frame->GetSafeHwnd(), GA_ROOT));
            EXPECT_NE(owners[0], m_mainFrame->GetSafeHwnd());
        }
        if (c.message_box && !controls::ModalLog().empty()) {
            EXPECT_EQ(controls::ModalLog()[0].text, description);
            EXPECT_EQ(controls::ModalLog()[0].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
        }
    }
    controls::SetModalAnswerer(previous);
}

TEST_F(ExtensionObjectsTest, NotImplementedIsNeverReported) {
    IVrCtContentView* extension = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &extension), S_OK);
    m_host->GetCommandLine().ClearOutput();
    // Even with an error object asking for every kind of report.
    m_record->failing_method = u"QueryContextMenu";
    m_record->fail_result = E_NOTIMPL;
    m_record->fail_description = u"Not here.";
    m_record->fail_help_context = 7;
    const HRESULT hr =
        extension->QueryContextMenu(LongLong(0), Long(0), Long(40401), Long(40425), Empty());
    ASSERT_EQ(hr, E_NOTIMPL);
    ReportExtensionFailure(m_frame, m_frame->CurrentView(), hr, extension);
    EXPECT_TRUE(controls::ModalLog().empty());
    EXPECT_EQ(m_host->GetCommandLine().Output().find(u"Not here."), std::u16string::npos);
}

// A failure without an error object is shown with the system's text for the code.
TEST_F(ExtensionObjectsTest, FailureWithoutADescriptionShowsTheSystemError) {
    IVrCtContentView* extension = nullptr;
    ASSERT_EQ(GetExtension(m_frame, kClsidTestExtensionA, true, true, &extension), S_OK);
    SetErrorInfo(0, nullptr);
    m_record->failing_method = u"DrawPreview";
    m_record->fail_result = E_OUTOFMEMORY;
    BSTR path = SysAllocString(u"Catalogue\\Beta");
    const HRESULT hr = extension->DrawPreview(path, LongLong(0));
    SysFreeString(path);
    ReportExtensionFailure(m_frame, m_frame->CurrentView(), hr, extension);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].text,
              base::SystemMessageText(static_cast<DWORD>(E_OUTOFMEMORY)));
}

}  // namespace
}  // namespace content::testing
