/*
 * Drives COM activation end to end against a real shared object. A test writes a class id into its
 * own registry hive, CoCreateInstance or CoGetClassObject finds the module through that entry, and
 * the test checks the result together with whether the dynamic linker still has the module mapped.
 * The fixture registers the server and initialises COM once per test, and its teardown expects
 * exactly that one initialisation to be left, so a test that uses it up must initialise again. The
 * last test does without the fixture and runs on a thread of its own, because the initialisation
 * count belongs to a thread.
 */
#include "com/activation.h"

#include <dlfcn.h>

#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "com/com_ptr.h"
#include "com/error_info.h"
#include "com/safearray.h"
#include "fs/environment.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/registry.h"
#include "test_calculator.h"
#include "testing/temp_folder.h"

namespace {

// No test writes this id to the registry, so looking it up finds no class key at all.
constexpr CLSID kClsidUnregistered = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F11}");
constexpr CLSID kClsidLocalOnly = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F12}");
constexpr CLSID kClsidEmptyPath = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F13}");
constexpr CLSID kClsidNumberPath = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F14}");
constexpr CLSID kClsidMissingModule = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F15}");
constexpr CLSID kClsidNotAModule = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F16}");
constexpr CLSID kClsidNoExport = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F17}");
// Registered twice within one test with the same text, first as REG_EXPAND_SZ and then as REG_SZ.
constexpr CLSID kClsidExpanded = base::MakeGuid("{0F3C1B52-7E0A-4E55-9D6B-5A1C0C2B9F18}");

// A path on no drive fails the test but does not stop it: the caller goes on with an empty string.
std::u16string WindowsPath(const std::filesystem::path& host_path) {
    std::optional<std::u16string> path = fs::HostPathToWindows(host_path.string());
    EXPECT_TRUE(path) << host_path << " is on no drive";
    return path.value_or(u"");
}

// The path is relative to HKEY_LOCAL_MACHINE; callers append the server subkey, such as
// InprocServer32.
std::u16string ClassKey(REFCLSID clsid) {
    return u"Software\\Classes\\CLSID\\" + base::GuidToString(clsid);
}

// Creates the key if needed and writes one value; a null name means the key's default value. A
// failed ASSERT leaves just this function, so the calling test carries on without the value.
void SetValue(const std::u16string& key_path, LPCWSTR name, DWORD type, const void* data,
              DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The size is in bytes and includes the terminating null: a value of 3 characters is stored as (3
// + 1) * 2 = 8 bytes, and an empty one as 2.
void SetString(const std::u16string& key_path, LPCWSTR name, const std::u16string& value,
               DWORD type = REG_SZ) {
    SetValue(key_path, name, type, value.c_str(),
             static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
}

// Registers clsid as an installer registers an in-process server: the module path as the
// default value of InprocServer32 in the machine hive, with its threading model.
void RegisterServer(REFCLSID clsid, const std::u16string& module_path, DWORD type = REG_SZ) {
    const std::u16string key = ClassKey(clsid) + u"\\InprocServer32";
    SetString(key, nullptr, module_path, type);
    // The type argument covers just the module path; the threading model is a plain string in
    // either case.
    SetString(key, u"ThreadingModel", u"Apartment");
}

// Whether the dynamic linker still has the shared object at host_path mapped.
bool IsMapped(const char* host_path) {
    // RTLD_NOLOAD yields a handle only if the module is already mapped, but that handle still
    // counts as a reference. Without the dlclose below, the probe itself would keep the module
    // mapped and spoil later checks.
    void* handle = dlopen(host_path, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// The server module's own answer, asked directly (the module must be mapped).
HRESULT ServerCanUnloadNow() {
    // E_UNEXPECTED stands for both an unmapped module and a missing export, so neither can pass
    // for the S_OK or S_FALSE the tests compare with.
    void* handle = dlopen(CONTORA_COM_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return E_UNEXPECTED;
    auto can_unload = reinterpret_cast<HRESULT (*)()>(dlsym(handle, "DllCanUnloadNow"));
    const HRESULT hr = can_unload ? can_unload() : E_UNEXPECTED;
    dlclose(handle);
    return hr;
}

// Number of objects the server module counts as alive, or -1 if it is not mapped or lacks the
// export, which keeps that case apart from a true count of zero.
long ServerLiveObjects() {
    void* handle = dlopen(CONTORA_COM_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1;
    auto live = reinterpret_cast<long (*)()>(dlsym(handle, "ComTestServerLiveObjects"));
    const long count = live ? live() : -1;
    dlclose(handle);
    return count;
}

// Each test has its own machine hive in its own folder, with the test server registered
// for its two classes and for one it does not serve; COM is initialised on the test thread.
class ActivationTest : public testing::Test {
protected:
    // The hives must be in place before the registrations, which are written into them. S_OK from
    // CoInitialize, rather than S_FALSE, also shows that no earlier test left this thread
    // initialised.
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty()) << "no temporary folder";
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
        m_server_path = WindowsPath(CONTORA_COM_TEST_SERVER);
        RegisterServer(kClsidTestCalculator, m_server_path);
        RegisterServer(kClsidTestPlainCalculator, m_server_path);
        RegisterServer(kClsidTestNotServed, m_server_path);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    // The test body's local pointers are already released here, so this CoUninitialize should be
    // the thread's last and unmap the server. A test that leaves an extra initialisation behind
    // fails the check that follows.
    void TearDown() override {
        CoUninitialize();
        EXPECT_FALSE(IsMapped(CONTORA_COM_TEST_SERVER));
        registry::ConfigureHives("", "");
    }

    // Destroyed with the fixture, after TearDown has pointed the registry away from the files
    // inside it.
    contora::testing::TempFolder m_folder{"com"};
    // The exact text written to the registry, kept so that a test can compare it with what a
    // loader receives.
    std::u16string m_server_path;
};

TEST_F(ActivationTest, CreatesObjectsOfARegisteredServer) {
    com::ComPtr<ITestCalculator> calculator;
    ASSERT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(calculator.Put())),
              S_OK);
    LONG sum = 0;
    ASSERT_EQ(calculator->Add(40, 2, &sum), S_OK);
    EXPECT_EQ(sum, 42);

    // An out-string allocated by the module is freed here.
    com::Bstr name;
    ASSERT_EQ(calculator->GetName(name.Put()), S_OK);
    EXPECT_EQ(name.View(), u"Calculator");

    // An array made here is read by the module through the process's runtime.
    SAFEARRAY* values = SafeArrayCreateVector(VT_I8, 0, 3);
    // The elements are 2^33, 2^33 + 1 and 2^33 + 2. None fits in 32 bits, so narrowing anywhere on
    // the way to the module or back would change the sum.
    for (LONG i = 0; i < 3; ++i) {
        LONGLONG value = (1ll << 33) + i;
        ASSERT_EQ(SafeArrayPutElement(values, &i, &value), S_OK);
    }
    com::Variant array = com::Variant::Array(values, VT_I8);
    com::Variant total;
    ASSERT_EQ(calculator->Sum(array.Get(), total.Put()), S_OK);
    EXPECT_EQ(total.Type(), VT_I8);
    // Three times 2^33 plus 0 + 1 + 2.
    EXPECT_EQ(total->llVal, 3 * (1ll << 33) + 3);

    com::ComPtr<ITestCalculator> plain;
    ASSERT_EQ(
        CoCreateInstance(kClsidTestPlainCalculator, nullptr, CLSCTX_ALL, IID_PPV_ARGS(plain.Put())),
        S_OK);
    // Put frees the name held from the first object before the module writes the second one.
    ASSERT_EQ(plain->GetName(name.Put()), S_OK);
    EXPECT_EQ(name.View(), u"Plain calculator");
    EXPECT_EQ(ServerLiveObjects(), 2);  // one module serves both classes

    com::ComPtr<ISupportErrorInfo> support;
    // The two classes differ here: the plain one does not offer ISupportErrorInfo, which the
    // failure table further down relies on for its unsupported interface.
    EXPECT_EQ(plain.As(&support), E_NOINTERFACE);
    EXPECT_EQ(calculator.As(&support), S_OK);
}

TEST_F(ActivationTest, ErrorObjectsCrossTheModuleBoundary) {
    com::ComPtr<ITestCalculator> calculator;
    ASSERT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(calculator.Put())),
              S_OK);
    // The second argument comes back as the help context: 2 | 4 is 6, checked below.
    EXPECT_EQ(calculator->Fail(u"The drawing is locked.", 2 | 4), DISP_E_EXCEPTION);

    // How the palette reports an extension's failure: ISupportErrorInfo first, then the
    // error object's description and help context.
    com::ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(calculator.As(&support), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(com::IidOf<ITestCalculator>()), S_OK);
    // S_FALSE is a success code, so a caller must compare with S_OK; SUCCEEDED would accept an
    // interface that reports no errors.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IClassFactory), S_FALSE);
    com::ComPtr<IErrorInfo> info;
    // Reading the error object also empties the thread's slot, so it can be fetched just once per
    // failure.
    ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
    com::Bstr description;
    ASSERT_EQ(info->GetDescription(description.Put()), S_OK);
    EXPECT_EQ(description.View(), u"The drawing is locked.");
    DWORD help_context = 0;
    ASSERT_EQ(info->GetHelpContext(&help_context), S_OK);
    EXPECT_EQ(help_context, 6u);
    com::Bstr source;
    ASSERT_EQ(info->GetSource(source.Put()), S_OK);
    EXPECT_EQ(source.View(), u"Calculator");
    GUID guid;
    ASSERT_EQ(info->GetGUID(&guid), S_OK);
    // The error names the interface whose method failed, not the class.
    EXPECT_EQ(guid, com::IidOf<ITestCalculator>());
}

TEST_F(ActivationTest, UnusedServerIsFreedOnceItsLastObjectIsGone) {
    com::ComPtr<ITestCalculator> calculator;
    ASSERT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(calculator.Put())),
              S_OK);
    ASSERT_TRUE(IsMapped(CONTORA_COM_TEST_SERVER));
    // With an object alive the module refuses to go, and the sweep on the next line must respect
    // that answer.
    EXPECT_EQ(ServerCanUnloadNow(), S_FALSE);
    CoFreeUnusedLibraries();
    ASSERT_TRUE(IsMapped(CONTORA_COM_TEST_SERVER));  // its object is alive

    calculator.Reset();
    // The module's consent alone unmaps nothing; the sweep has to come and ask for it.
    EXPECT_EQ(ServerCanUnloadNow(), S_OK);
    EXPECT_TRUE(IsMapped(CONTORA_COM_TEST_SERVER));  // kept until asked
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsMapped(CONTORA_COM_TEST_SERVER));

    // The next request loads it again.
    ASSERT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(calculator.Put())),
              S_OK);
    // A call through the new object shows that the module works after being unmapped and mapped
    // again. This object lives until the test body ends, and TearDown then expects the module
    // gone.
    LONG sum = 0;
    EXPECT_EQ(calculator->Add(1, 1, &sum), S_OK);
    EXPECT_EQ(sum, 2);
}

TEST_F(ActivationTest, LockedServerStaysLoaded) {
    com::ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kClsidTestCalculator, CLSCTX_INPROC_SERVER, nullptr,
                               IID_PPV_ARGS(factory.Put())),
              S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    // A raw pointer with its own reference keeps the factory alive past the Reset, so that the
    // Release below is the one that gives up the test's last reference.
    IClassFactory* kept = factory.Get();
    kept->AddRef();
    factory.Reset();

    // Locked, with no object alive: the factory is gone but the lock holds the module.
    kept->Release();
    CoFreeUnusedLibraries();
    ASSERT_TRUE(IsMapped(CONTORA_COM_TEST_SERVER));

    // The lock taken through the first pointer is undone through a factory fetched later: it
    // counts for the module, not for the pointer it was taken with.
    ASSERT_EQ(CoGetClassObject(kClsidTestCalculator, CLSCTX_INPROC_SERVER, nullptr,
                               IID_PPV_ARGS(factory.Put())),
              S_OK);
    com::ComPtr<ITestCalculator> calculator;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(calculator.Put())), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    // With the lock undone, these two references are what the test still holds on the module; both
    // go before the sweep.
    factory.Reset();
    calculator.Reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsMapped(CONTORA_COM_TEST_SERVER));
}

TEST_F(ActivationTest, LastCoUninitializeFreesTheServers) {
    com::ComPtr<ITestCalculator> calculator;
    ASSERT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(calculator.Put())),
              S_OK);
    // Leaves an error object in the thread's slot and does not read it, so the final
    // CoUninitialize has something to empty.
    EXPECT_EQ(calculator->Fail(u"left in the slot", 1), DISP_E_EXCEPTION);
    calculator.Reset();

    // The count is 1 from SetUp and becomes 2 here. The first CoUninitialize takes it to 1 and the
    // module stays; the second takes it to 0 and the module goes, without any call to
    // CoFreeUnusedLibraries.
    ASSERT_EQ(CoInitialize(nullptr), S_FALSE);  // nested: counted
    CoUninitialize();
    EXPECT_TRUE(IsMapped(CONTORA_COM_TEST_SERVER));
    CoUninitialize();
    EXPECT_FALSE(IsMapped(CONTORA_COM_TEST_SERVER));
    IErrorInfo* info = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);  // emptied before the modules went

    ASSERT_EQ(CoInitialize(nullptr), S_OK);  // for TearDown
}

// One activation request and the result it must give; what labels the row in a failure message.
struct FailureCase {
    const char* what;
    CLSID clsid;
    DWORD context;
    const IID* iid;
    HRESULT expected;
    // When set, the request passes an outer object. It comes last with a default so that the other
    // rows can leave it out.
    bool aggregate = false;
};

TEST_F(ActivationTest, FailuresAnswerTheirResults) {
    // Registrations that go wrong, each as a third party could leave them.
    SetString(ClassKey(kClsidLocalOnly) + u"\\LocalServer32", nullptr, u"C:\\server.exe");
    // The key and its default value both exist here, but the path is empty, which must count as no
    // registration.
    SetString(ClassKey(kClsidEmptyPath) + u"\\InprocServer32", nullptr, u"");
    const DWORD number = 7;
    // A number sits where the module path belongs, so the value's type has to be checked before
    // its bytes are used as text.
    SetValue(ClassKey(kClsidNumberPath) + u"\\InprocServer32", nullptr, REG_DWORD, &number,
             sizeof number);
    // Nothing creates this file; only the folder around it exists.
    RegisterServer(kClsidMissingModule, WindowsPath(m_folder.Path() / "Missing.dll"));
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before activation tries to load it.
    std::ofstream(m_folder.Path() / "Broken.dll") << "This is a text file, not a module.\n";
    RegisterServer(kClsidNotAModule, WindowsPath(m_folder.Path() / "Broken.dll"));
    RegisterServer(kClsidNoExport, WindowsPath(CONTORA_COM_NO_EXPORT_SERVER));

    const IID& calculator = com::IidOf<ITestCalculator>();
    // The results follow how far a request gets. Without a usable registration it is
    // REGDB_E_CLASSNOTREG; a failed load gives the loader's error as an HRESULT, for instance
    // ERROR_MOD_NOT_FOUND (126) as 0x8007007E; after a successful load, a missing export gives
    // CO_E_ERRORINDLL, and otherwise the server's own refusal comes through.
    const FailureCase cases[] = {
        {"no class key", kClsidUnregistered, CLSCTX_INPROC_SERVER, &calculator,
         REGDB_E_CLASSNOTREG},
        {"no InprocServer32 key", kClsidLocalOnly, CLSCTX_ALL, &calculator, REGDB_E_CLASSNOTREG},
        {"empty module path", kClsidEmptyPath, CLSCTX_INPROC_SERVER, &calculator,
         REGDB_E_CLASSNOTREG},
        {"module path not a string", kClsidNumberPath, CLSCTX_INPROC_SERVER, &calculator,
         REGDB_E_CLASSNOTREG},
        {"only a local server asked for", kClsidTestCalculator, CLSCTX_LOCAL_SERVER, &calculator,
         REGDB_E_CLASSNOTREG},
        {"missing module", kClsidMissingModule, CLSCTX_INPROC_SERVER, &calculator,
         HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
        {"not a shared object", kClsidNotAModule, CLSCTX_INPROC_SERVER, &calculator,
         HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT)},
        {"no DllGetClassObject", kClsidNoExport, CLSCTX_INPROC_SERVER, &calculator,
         CO_E_ERRORINDLL},
        {"class not served", kClsidTestNotServed, CLSCTX_INPROC_SERVER, &calculator,
         CLASS_E_CLASSNOTAVAILABLE},
        {"interface not supported", kClsidTestPlainCalculator, CLSCTX_INPROC_SERVER,
         &IID_ISupportErrorInfo, E_NOINTERFACE},
        {"aggregation", kClsidTestCalculator, CLSCTX_INPROC_SERVER, &IID_IUnknown,
         CLASS_E_NOAGGREGATION, true},
        {"no context", kClsidTestCalculator, 0, &calculator, E_INVALIDARG},
    };
    // A real object to act as the outer one in the aggregation row. That row asks for
    // IID_IUnknown, the interface COM requires when aggregating, so the refusal cannot be blamed
    // on the interface.
    com::ComPtr<ITestCalculator> outer;
    ASSERT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(outer.Put())),
              S_OK);
    for (const FailureCase& c : cases) {
        // Starts out pointing at itself, hence not null, so the check below proves that the
        // failing call cleared it.
        void* object = &object;
        EXPECT_EQ(CoCreateInstance(c.clsid, c.aggregate ? outer.Get() : nullptr, c.context, *c.iid,
                                   &object),
                  c.expected)
            << c.what;
        EXPECT_EQ(object, nullptr) << c.what;
    }
    // With no place to put the object, the request is refused even though class and interface are
    // good.
    EXPECT_EQ(
        CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER, calculator, nullptr),
        E_POINTER);
    EXPECT_FALSE(IsMapped(CONTORA_COM_NO_EXPORT_SERVER));  // not kept: it serves nothing
}

TEST_F(ActivationTest, ExpandsEnvironmentVariablesInTheModulePath) {
    const std::u16string folder =
        WindowsPath(std::filesystem::path(CONTORA_COM_TEST_SERVER).parent_path());
    // The variable holds the folder in drive form, so the registered text expands to the full path
    // of the test server.
    ASSERT_TRUE(SetEnvironmentVariableW(u"CONTORA_COM_SERVERS", folder.c_str()));
    RegisterServer(kClsidExpanded, u"%CONTORA_COM_SERVERS%\\ComTestServer.dll", REG_EXPAND_SZ);
    void* object = nullptr;
    // The module does not serve this class id: reaching its class table proves the path.
    EXPECT_EQ(
        CoCreateInstance(kClsidExpanded, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        CLASS_E_CLASSNOTAVAILABLE);

    // Unexpanded, the same text names no file.
    RegisterServer(kClsidExpanded, u"%CONTORA_COM_SERVERS%\\ComTestServer.dll", REG_SZ);
    // The second registration overwrote the same default value, so the value type is the one thing
    // that changed between the two requests.
    EXPECT_EQ(
        CoCreateInstance(kClsidExpanded, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    // A null value removes the variable. The environment belongs to the whole process, so it would
    // otherwise stay set for later tests.
    SetEnvironmentVariableW(u"CONTORA_COM_SERVERS", nullptr);
}

// A host loader that records what it was asked to load.
std::u16string g_loaded_path;
// Anything but ERROR_SUCCESS makes the loader below fail with that code instead of loading.
DWORD g_loader_error = ERROR_SUCCESS;

// Follows the LoadLibrary convention: null means failure and the reason is in the thread's last
// error, which the request is expected to return as an HRESULT.
HMODULE RecordingLoader(LPCWSTR path) {
    g_loaded_path = path;
    if (g_loader_error != ERROR_SUCCESS) {
        SetLastError(g_loader_error);
        return nullptr;
    }
    // The handle carries a reference which passes to the caller, and activation has to give it
    // back when it frees the server.
    return LoadLibraryExW(path, nullptr, 0);
}

TEST_F(ActivationTest, TheHostCanLoadServerModulesItself) {
    // The replaced loader is kept and put back at the end. The checks in this test are all EXPECT,
    // which do not leave the function, so a failed one does not skip that step.
    com::ModuleLoader previous = com::SetModuleLoader(RecordingLoader);
    com::ComPtr<ITestCalculator> calculator;
    EXPECT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(calculator.Put())),
              S_OK);
    EXPECT_EQ(g_loaded_path, m_server_path);
    calculator.Reset();
    // The module has to be gone before the second half: a server still loaded could answer the
    // next request without the loader being called.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsMapped(CONTORA_COM_TEST_SERVER));  // the loader's reference went back

    g_loader_error = ERROR_ACCESS_DENIED;
    EXPECT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(calculator.Put())),
              HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    // The variable is global, so the failure is switched off again before the test ends.
    g_loader_error = ERROR_SUCCESS;
    // The call returns the loader it replaces, which shows that the recording one was installed
    // until now.
    EXPECT_EQ(com::SetModuleLoader(previous), RecordingLoader);
}

TEST(Activation, NeedsCoInitializeOnTheCallingThread) {
    // A thread of its own, so that nothing else has initialised it.
    std::thread([] {
        void* object = &object;
        EXPECT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IUnknown, &object),
                  CO_E_NOTINITIALIZED);
        EXPECT_EQ(object, nullptr);
        // The previous call cleared the pointer, so it is made non-null again for this check.
        object = &object;
        EXPECT_EQ(CoGetClassObject(kClsidTestCalculator, CLSCTX_INPROC_SERVER, nullptr,
                                   IID_IClassFactory, &object),
                  CO_E_NOTINITIALIZED);
        EXPECT_EQ(object, nullptr);

        // The reserved argument must be null. This refusal adds nothing to the count, which starts
        // with the next call.
        EXPECT_EQ(CoInitializeEx(reinterpret_cast<void*>(1), COINIT_MULTITHREADED), E_INVALIDARG);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        // CoInitialize asks for a single-threaded apartment, which conflicts with the
        // multithreaded one this thread has already entered.
        EXPECT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);  // not counted
        // Two calls balance the two that succeeded. Had the refused one been counted, one
        // initialisation would be left and the request below would not answer CO_E_NOTINITIALIZED.
        CoUninitialize();
        CoUninitialize();
        EXPECT_EQ(CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IUnknown, &object),
                  CO_E_NOTINITIALIZED);
        CoUninitialize();  // one too many does nothing
    }).join();
}

}  // namespace
