// The registry's speed on real hive files: reading the values of 1,000 keys, and writing
// them in one transaction and one call at a time. Each key holds five strings and a dword,
// as the palette's registrations and state do. The hives live in a fresh folder under
// $CONTORA_TEST_TMP (or /tmp), whose file system the figures depend on.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "registry/hives.h"
#include "registry/registry.h"
#include "registry/transaction.h"
#include "testing/temp_folder.h"

namespace {

constexpr int kKeys = 1000;
constexpr int kStrings = 5;
constexpr char16_t kRoot[] = u"Software\\Bench";

// Hives of their own for one benchmark, removed afterwards.
class BenchHives {
public:
    BenchHives() {
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }
    ~BenchHives() {
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }

private:
    contora::testing::TempFolder m_folder{"registry-bench"};
};

struct Names {
    std::vector<std::u16string> keys;
    std::vector<std::u16string> strings;
    std::vector<BYTE> text;  // the data of every string value

    Names() {
        for (int k = 0; k < kKeys; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "\\Key%04d", k);
            keys.push_back(kRoot + base::Utf8ToUtf16(name));
        }
        for (int s = 0; s < kStrings; ++s)
            strings.push_back(u"String" + base::Utf8ToUtf16(std::to_string(s)));
        for (char16_t c : std::u16string(u"C:\\Program Files\\Vendor\\Content\\file.dwg")) {
            text.push_back(static_cast<BYTE>(c & 0xFF));
            text.push_back(static_cast<BYTE>(c >> 8));
        }
        text.push_back(0);
        text.push_back(0);
    }
};

const Names& TheNames() {
    static const Names names;
    return names;
}

// Writes every key and its six values; each call is its own transaction unless the caller
// has one open.
bool WriteAll() {
    const Names& names = TheNames();
    bool ok = true;
    for (int k = 0; k < kKeys; ++k) {
        HKEY key = nullptr;
        ok &= RegCreateKeyExW(HKEY_CURRENT_USER, names.keys[k].c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                              nullptr) == ERROR_SUCCESS;
        for (const std::u16string& name : names.strings) {
            ok &= RegSetValueExW(key, name.c_str(), 0, REG_SZ, names.text.data(),
                                 static_cast<DWORD>(names.text.size())) == ERROR_SUCCESS;
        }
        DWORD number = static_cast<DWORD>(k);
        ok &= RegSetValueExW(key, u"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                             4) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    return ok;
}

void WriteAllInOneTransaction() {
    registry::Transaction transaction;
    WriteAll();
    transaction.Commit();
}

// Each call is its own read transaction, unless in_transaction: then one registry
// transaction holds all of an iteration's calls, which shows what the per-call
// transactions (and their file locks) cost.
void ReadThousandKeys(benchmark::State& state, bool in_transaction) {
    BenchHives hives;
    WriteAllInOneTransaction();
    const Names& names = TheNames();
    BYTE buffer[2048];
    for (auto _ : state) {
        std::optional<registry::Transaction> transaction;
        if (in_transaction)
            transaction.emplace();
        for (int k = 0; k < kKeys; ++k) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, names.keys[k].c_str(), 0, KEY_READ, &key) !=
                ERROR_SUCCESS) {
                state.SkipWithError("a key is missing");
                return;
            }
            for (const std::u16string& name : names.strings) {
                DWORD size = sizeof buffer, type = 0;
                RegQueryValueExW(key, name.c_str(), nullptr, &type, buffer, &size);
            }
            DWORD number = 0, size = 4;
            RegQueryValueExW(key, u"Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&number),
                             &size);
            benchmark::DoNotOptimize(number);
            RegCloseKey(key);
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys * (kStrings + 1));
    state.counters["keys"] = kKeys;
}

// Each iteration writes the 1,000 keys into an empty tree.
template <void (*Write)()>
void WriteThousandKeys(benchmark::State& state) {
    BenchHives hives;
    for (auto _ : state) {
        state.PauseTiming();
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
        state.ResumeTiming();
        Write();
    }
    state.SetItemsProcessed(state.iterations() * kKeys * (kStrings + 1));
    state.counters["keys"] = kKeys;
}

void WriteAllCallByCall() {
    WriteAll();
}

// Listing the 1,000 subkeys by index, as RegEnumKeyExW callers do.
void EnumerateThousandSubkeys(benchmark::State& state) {
    BenchHives hives;
    WriteAllInOneTransaction();
    HKEY root = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &root);
    WCHAR name[256];
    for (auto _ : state) {
        for (DWORD index = 0;; ++index) {
            DWORD size = 256;
            if (RegEnumKeyExW(root, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
        }
    }
    RegCloseKey(root);
    state.SetItemsProcessed(state.iterations() * kKeys);
}

}  // namespace

BENCHMARK_CAPTURE(ReadThousandKeys, CallByCall, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadThousandKeys, InOneTransaction, true)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteThousandKeys<WriteAllInOneTransaction>)
    ->Name("WriteThousandKeysInOneTransaction")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteThousandKeys<WriteAllCallByCall>)
    ->Name("WriteThousandKeysCallByCall")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EnumerateThousandSubkeys)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
