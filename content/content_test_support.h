// Shared by the content tests: a temporary folder with hives of its own per test, a running
// host (for the product paths), the real resource module, and .reg fixtures written with
// $P for the machine product path and $U for the per-user (profile) path.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "fs/module.h"
#include "fs/paths.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"
#include "testing/text.h"
#include "vrelion/core/host.h"
#include "vrelion/db_host_services.h"
#include "vrelion/testing/host_fixture.h"

namespace content::testing {

using contora::testing::U16;
using contora::testing::U8;

// Hives of the test's own; a host started on them (without start-up modules) so that the
// product paths are the host's.
class ContentTest : public vrelion::testing::HostFixture {
protected:
    ContentTest() : HostFixture("content") {}

    void SetUp() override {
        HostFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartHost(ProgramFolder(), false).IsRunning());
        m_productPath = vrdbHostApplicationServices()->getMachineRegistryProductRootKey();
        m_userPath = vrdbHostApplicationServices()->getCurrentProfileRegistryKey();
    }
    void TearDown() override {
        if (m_resources)
            FreeLibrary(m_resources);
        HostFixture::TearDown();
    }

    // Imports .reg text, $P and $U replaced by the product paths.
    void Import(std::string text) {
        Replace(&text, "$P", U8(m_productPath));
        Replace(&text, "$U", U8(m_userPath));
        const registry::RegFileStatus status =
            registry::ImportRegText(U16("Windows Registry Editor Version 5.00\n\n" + text));
        ASSERT_TRUE(status.ok()) << status.message;
    }

    // The palette's resource module.
    HINSTANCE Resources() {
        if (!m_resources) {
            const std::string path = std::string(VRELION_PROGRAM_DIR) + "/VrCtFrameRes.dll";
            m_resources = LoadLibraryW(fs::HostPathToWindows(path).value_or(u"").c_str());
            EXPECT_NE(m_resources, nullptr) << path;
        }
        return m_resources;
    }

    // An open key below a root, for reading back what was written; null when missing.
    static HKEY OpenKey(HKEY root, const std::u16string& path, registry::ScopedKey* key) {
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key->Receive()) != ERROR_SUCCESS)
            return nullptr;
        return key->get();
    }

    static bool KeyExists(HKEY root, const std::u16string& path) {
        registry::ScopedKey key;
        return OpenKey(root, path, &key) != nullptr;
    }

    // A value's type and raw bytes; nothing when missing.
    struct RawValue {
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    static std::optional<RawValue> ReadRaw(HKEY root, const std::u16string& path,
                                           const std::u16string& name) {
        registry::ScopedKey key;
        if (!OpenKey(root, path, &key))
            return std::nullopt;
        RawValue value;
        DWORD size = 0;
        if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &value.type, nullptr, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        value.data.resize(size);
        RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, value.data.data(), &size);
        return value;
    }

    // The names of a key's values in the registry's order (the order they were created).
    static std::vector<std::string> ValueNames(HKEY root, const std::u16string& path) {
        std::vector<std::string> names;
        registry::ScopedKey key;
        if (!OpenKey(root, path, &key))
            return names;
        for (DWORD index = 0;; ++index) {
            WCHAR name[256];
            DWORD length = 256;
            if (RegEnumValueW(key.get(), index, name, &length, nullptr, nullptr, nullptr,
                              nullptr) != ERROR_SUCCESS)
                break;
            names.push_back(U8(std::u16string_view(name, length)));
        }
        return names;
    }

    // A string value as stored: its bytes as UTF-16, nothing dropped.
    static std::optional<std::u16string> StoredText(HKEY root, const std::u16string& path,
                                                    const std::u16string& name) {
        std::optional<RawValue> raw = ReadRaw(root, path, name);
        if (!raw)
            return std::nullopt;
        std::u16string text(raw->data.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(raw->data[2 * i] | raw->data[2 * i + 1] << 8);
        return text;
    }

    std::u16string m_productPath;
    std::u16string m_userPath;

private:
    static void Replace(std::string* text, const std::string& from, const std::string& to) {
        for (std::size_t at = text->find(from); at != std::string::npos;
             at = text->find(from, at + to.size()))
            text->replace(at, from.size(), to);
    }

    HINSTANCE m_resources = nullptr;
};

}  // namespace content::testing
