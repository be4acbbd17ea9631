// The host's drawing component, created through COM as the palette creates it.
#include <gtest/gtest.h>

#include "com/activation.h"
#include "com/bstr.h"
#include "com/com_ptr.h"
#include "com/safearray.h"
#include "test_support.h"

namespace vrelion {
namespace {

using testing::HostTest;
using testing::U8;
using testing::WindowsPathOf;

const std::filesystem::path kSamples =
    std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora";

// paths as the palette passes them: a SAFEARRAY of BSTRs tagged VT_ARRAY alone.
com::Variant PathArray(const std::vector<std::u16string>& paths, VARTYPE tag = VT_ARRAY) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(paths.size()));
    for (LONG i = 0; i < static_cast<LONG>(paths.size()); ++i) {
        // SafeArrayPutElement stores its own copy of a BSTR, so this one is freed right after.
        BSTR text = SysAllocString(paths[i].c_str());
        SafeArrayPutElement(array, &i, text);
        SysFreeString(text);
    }
    com::Variant value;
    VARIANT* raw = value.Put();
    // VT_ARRAY alone does not say what the elements are. The component then has to learn from the
    // array itself that it holds strings.
    raw->vt = tag;
    raw->parray = array;
    return value;
}

// Creates the component anew for each test through its class id, which works only because the host
// was started with its registration.
class HostDocumentOpenerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartHost(true);  // the .reg file registers the component
        com::ComPtr<IUnknown> object;
        ASSERT_EQ(CoCreateInstance(CLSID_VrelDocumentOpener, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IUnknown, object.PutVoid()),
                  S_OK);
        ASSERT_EQ(object->QueryInterface(com::IidOf<IVrelDocumentOpener>(), m_opener.PutVoid()),
                  S_OK);
    }
    void TearDown() override {
        // The interface is released first, so that the component is gone before the host it
        // belongs to is torn down.
        m_opener = nullptr;
        HostTest::TearDown();
    }
    com::ComPtr<IVrelDocumentOpener> m_opener;
};

TEST_F(HostDocumentOpenerTest, ADrawingPathOpensADocument) {
    com::Variant paths = PathArray({WindowsPathOf(kSamples / "Furniture.dxf")});
    EXPECT_EQ(m_opener->OpenDocuments(*paths.Get()), S_OK);
    ASSERT_EQ(vrDocManagerPtr()->documentCount(), 1);
    EXPECT_EQ(std::u16string(vrDocManagerPtr()->curDocument()->docTitle()), u"Furniture.dxf");
    // The same again makes it current and opens nothing new.
    com::Variant tagged =
        PathArray({WindowsPathOf(kSamples / "FURNITURE.dxf")}, VT_ARRAY | VT_BSTR);
    // The second path differs in letter case and its array carries the full type tag. It must lead
    // to the same document, so the count stays 1.
    EXPECT_EQ(m_opener->OpenDocuments(*tagged.Get()), S_OK);
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 1);
}

// The path ends in a backslash and names a folder. The documents are expected in name order, which
// the iterator shows because it keeps the order of opening.
TEST_F(HostDocumentOpenerTest, AFolderPathOpensItsDrawingsInNameOrder) {
    com::Variant paths = PathArray({WindowsPathOf(kSamples) + u"\\"});
    EXPECT_EQ(m_opener->OpenDocuments(*paths.Get()), S_OK);
    std::vector<std::string> titles;
    // The caller owns the iterator, hence the unique_ptr.
    std::unique_ptr<VrApDocumentIterator> it(vrDocManagerPtr()->newVrApDocumentIterator());
    for (; !it->done(); it->step())
        titles.push_back(U8(it->document()->docTitle()));
    EXPECT_EQ(titles, (std::vector<std::string>{"Architecture.dxf", "Electrical.dxf",
                                                "Fasteners.dxf", "Furniture.dxf", "Plumbing.dxf"}));
}

TEST_F(HostDocumentOpenerTest, WhatCannotOpenIsSaidAndTheRestOpens) {
    testing::WriteFile(m_folder.File("bad.dwg"), "AC1027 binary, not DXF");
    com::Variant paths = PathArray({m_folder.Windows("bad.dwg"), m_folder.Windows("gone.dxf"),
                                    WindowsPathOf(kSamples / "Plumbing.dxf")});
    // One path out of three opens. S_FALSE reports that something failed, while the count of 1
    // shows that the two failures before it did not stop the last path.
    EXPECT_EQ(m_opener->OpenDocuments(*paths.Get()), S_FALSE);
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 1);
    const std::string output = Output();
    EXPECT_NE(output.find("bad.dwg: it is not a readable DXF drawing"), std::string::npos);
    EXPECT_NE(output.find("gone.dxf: The system cannot find the file specified"),
              std::string::npos);
    com::Variant empty_folder = PathArray({m_folder.Windows()});
    // Takes away the one file the test wrote, so the folder is empty when it is opened. That also
    // gives S_FALSE, with a message of its own.
    std::filesystem::remove(m_folder.File("bad.dwg"));
    EXPECT_EQ(m_opener->OpenDocuments(*empty_folder.Get()), S_FALSE);
    EXPECT_NE(Output().find("holds no drawings."), std::string::npos);
}

// Tries a plain string and then an array of integers. Both are refused as invalid arguments, and
// no document is opened.
TEST_F(HostDocumentOpenerTest, AValueThatIsNoArrayOfStringsIsRefused) {
    com::Variant text = com::Variant::String(u"C:\\x.dxf");
    EXPECT_EQ(m_opener->OpenDocuments(*text.Get()), E_INVALIDARG);
    com::Variant numbers = com::Variant::Array(SafeArrayCreateVector(VT_I4, 0, 2), VT_I4);
    EXPECT_EQ(m_opener->OpenDocuments(*numbers.Get()), E_INVALIDARG);
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 0);
}

}  // namespace
}  // namespace vrelion
