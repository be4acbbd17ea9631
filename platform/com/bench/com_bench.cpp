// What activation and the value types cost: creating an object of a loaded server (a hive
// lookup, DllGetClassObject, CreateInstance), loading and freeing the server each time,
// parsing a number out of a BSTR variant, and filling and reading a SAFEARRAY of paths.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "com/activation.h"
#include "com/com_ptr.h"
#include "com/safearray.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/registry.h"
#include "test_calculator.h"
#include "testing/temp_folder.h"

namespace {

// A machine hive in a temporary folder with the test server registered.
class RegisteredServer {
public:
    // Order matters: the hives must point at the temporary folder before the key is written, and
    // activation needs CoInitialize on this thread.
    RegisteredServer() {
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
        const std::u16string key = u"Software\\Classes\\CLSID\\" +
                                   base::GuidToString(kClsidTestCalculator) + u"\\InprocServer32";
        const std::u16string path = fs::HostPathToWindows(CONTORA_COM_TEST_SERVER).value();
        HKEY handle;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr);
        // A null value name sets the key's default value, where activation looks for the module
        // path. The size is in bytes and counts the terminating null.
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(handle);
        CoInitialize(nullptr);
    }
    ~RegisteredServer() {
        // The last CoUninitialize frees the loaded server, so objects from it must be released
        // before this runs. m_folder is destroyed after this body, once the hives no longer point
        // into it.
        CoUninitialize();
        registry::ConfigureHives("", "");
    }

private:
    contora::testing::TempFolder m_folder{"com-bench"};
};

bool Create(com::ComPtr<ITestCalculator>* calculator) {
    return CoCreateInstance(kClsidTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                            IID_PPV_ARGS(calculator->Put())) == S_OK;
}

void BM_CoCreateInstanceOfALoadedServer(benchmark::State& state) {
    RegisteredServer server;
    // Declared after server, so it is released before CoUninitialize.
    com::ComPtr<ITestCalculator> keep;  // keeps the module loaded
    if (!Create(&keep))
        state.SkipWithError("CoCreateInstance failed");
    for (auto _ : state) {
        com::ComPtr<ITestCalculator> calculator;
        benchmark::DoNotOptimize(Create(&calculator));
    }
}
BENCHMARK(BM_CoCreateInstanceOfALoadedServer);

void BM_CoCreateInstanceLoadingTheServer(benchmark::State& state) {
    RegisteredServer server;
    for (auto _ : state) {
        {
            // The inner scope releases the object first; a server with a live object would
            // normally refuse to unload.
            com::ComPtr<ITestCalculator> calculator;
            benchmark::DoNotOptimize(Create(&calculator));
        }
        CoFreeUnusedLibraries();  // unloads it again
    }
}
BENCHMARK(BM_CoCreateInstanceLoadingTheServer);

void BM_VariantChangeTypeBstrToI8(benchmark::State& state) {
    // The smallest 64-bit value, with spaces around it, makes the parser handle blanks, a sign and
    // the full range.
    com::Variant text = com::Variant::String(u" -9223372036854775808 ");
    for (auto _ : state) {
        com::Variant number;
        benchmark::DoNotOptimize(VariantChangeType(number.Get(), text.Get(), 0, VT_I8));
    }
}
BENCHMARK(BM_VariantChangeTypeBstrToI8);

void BM_SafeArrayOfPaths(benchmark::State& state) {
    const LONG count = static_cast<LONG>(state.range(0));
    com::Bstr path(u"C:\\Drawings\\Site plan.dwg\\Blocks\\North arrow");
    for (auto _ : state) {
        SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(count));
        // The array stores its own copy of the string, so one path serves every element.
        for (LONG i = 0; i < count; ++i)
            SafeArrayPutElement(array, &i, path.Get());
        for (LONG i = 0; i < count; ++i) {
            // SafeArrayGetElement returns another copy, which the caller must free;
            // SafeArrayDestroy frees the ones in the array.
            BSTR out;
            SafeArrayGetElement(array, &i, &out);
            SysFreeString(out);
        }
        SafeArrayDestroy(array);
    }
    // An item is one string put in and read back: 1000 per iteration with the argument below.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SafeArrayOfPaths)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
