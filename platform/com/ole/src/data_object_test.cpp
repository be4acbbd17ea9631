/*
 * Runs the data object made by ole::MakeDataObject through its IDataObject calls and checks who
 * owns each global block afterwards. Blocks go in through ole::SetGlobalData or SetData and come
 * back from GetData as new copies, or from GetDataHere in a block the caller supplies. Ownership
 * is checked by asking whether a handle can still be locked and by counting destroyed release
 * objects. The last test exercises ReleaseStgMedium without a data object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "com/server.h"
#include "ole/data_object_helpers.h"

namespace {

// A global block holding `text` with its terminator.
HGLOBAL Text(const char* text) {
    // The terminator is counted because Read finds the end of the text by it: "plan.dxf" takes 8 +
    // 1 = 9 bytes.
    const std::size_t size = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    return block;
}

std::string Read(HGLOBAL block) {
    std::string text(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return text;
}

bool IsLiveBlock(HGLOBAL block) {
    // A freed handle no longer locks, which is how the tests see that a block was released; a
    // successful lock is undone so that the probe changes nothing.
    if (!GlobalLock(block))
        return false;
    GlobalUnlock(block);
    return true;
}

class Owner final : public com::Object<Owner, IUnknown> {
public:
    explicit Owner(int* destroyed) : m_destroyed(destroyed) {}

private:
    // Private, so the object goes only through its last Release; the count then shows that the
    // reference in pUnkForRelease was given up.
    ~Owner() override { ++*m_destroyed; }
    int* m_destroyed;
};

TEST(DataObject, GetDataHandsOutACopyThatTheReceiverFrees) {
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    ASSERT_TRUE(data);
    HGLOBAL given = Text("plan.dxf");
    ASSERT_EQ(ole::SetGlobalData(data.Get(), CF_TEXT, given), S_OK);

    FORMATETC format = ole::GlobalFormat(CF_TEXT);
    STGMEDIUM first;
    STGMEDIUM second;
    ASSERT_EQ(data->GetData(&format, &first), S_OK);
    ASSERT_EQ(data->GetData(&format, &second), S_OK);
    EXPECT_EQ(first.tymed, TYMED_HGLOBAL);
    EXPECT_EQ(first.pUnkForRelease, nullptr);
    EXPECT_NE(first.hGlobal, given);
    EXPECT_NE(first.hGlobal, second.hGlobal);
    EXPECT_EQ(Read(first.hGlobal), "plan.dxf");
    HGLOBAL copy = first.hGlobal;
    ReleaseStgMedium(&first);
    EXPECT_EQ(first.tymed, TYMED_NULL);
    EXPECT_FALSE(IsLiveBlock(copy));
    EXPECT_EQ(Read(second.hGlobal), "plan.dxf");  // copies are independent
    ReleaseStgMedium(&second);

    // The object owns the block it was given and frees it when it goes.
    EXPECT_TRUE(IsLiveBlock(given));
    data = nullptr;
    EXPECT_FALSE(IsLiveBlock(given));
}

TEST(DataObject, QueryAnswersSayWhatDoesNotMatch) {
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    ASSERT_EQ(ole::SetGlobalData(data.Get(), CF_HDROP, Text("x")), S_OK);
    struct Case {
        FORMATETC format;
        HRESULT answer;
    };
    // Any non-null pointer will do: the row needs only a target device that differs from the null
    // one stored.
    DVTARGETDEVICE* device = reinterpret_cast<DVTARGETDEVICE*>(&data);
    // The object holds CF_HDROP with no device, DVASPECT_CONTENT, index -1 and TYMED_HGLOBAL. Each
    // refused row changes one field of that, so the answer tells which one failed. tymed is a
    // mask: HGLOBAL | ISTREAM matches because one bit is shared.
    const Case cases[] = {
        {ole::GlobalFormat(CF_HDROP), S_OK},
        {{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, S_OK},
        {ole::GlobalFormat(CF_TEXT), DV_E_FORMATETC},
        {{CF_HDROP, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
        {{CF_HDROP, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_LINDEX},
        {{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED},
        {{CF_HDROP, device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
    };
    for (const Case& c : cases) {
        FORMATETC format = c.format;
        EXPECT_EQ(data->QueryGetData(&format), c.answer) << format.cfFormat << " " << format.tymed;
        STGMEDIUM medium;
        EXPECT_EQ(data->GetData(&format, &medium), c.answer);
        ReleaseStgMedium(&medium);
    }
    EXPECT_EQ(data->QueryGetData(nullptr), E_INVALIDARG);
}

TEST(DataObject, SetDataReplacesAndCopiesWhatItDoesNotOwn) {
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    FORMATETC format = ole::GlobalFormat(CF_TEXT);

    // Not given away: the object copies, the caller keeps its block.
    STGMEDIUM kept;
    kept.tymed = TYMED_HGLOBAL;
    kept.hGlobal = Text("first");
    ASSERT_EQ(data->SetData(&format, &kept, FALSE), S_OK);
    EXPECT_EQ(Read(kept.hGlobal), "first");

    // Given away with a release object: copied, then the medium is released (the owner goes).
    int owner_gone = 0;
    STGMEDIUM owned;
    owned.tymed = TYMED_HGLOBAL;
    owned.hGlobal = Text("second");
    // The new object starts without a counted reference, so the AddRef below gives the medium its
    // one reference and a single Release destroys the owner.
    owned.pUnkForRelease = new Owner(&owner_gone);
    owned.pUnkForRelease->AddRef();
    ASSERT_EQ(data->SetData(&format, &owned, TRUE), S_OK);
    EXPECT_EQ(owner_gone, 1);
    EXPECT_EQ(owned.tymed, TYMED_NULL);

    STGMEDIUM out;
    ASSERT_EQ(data->GetData(&format, &out), S_OK);
    EXPECT_EQ(Read(out.hGlobal), "second");
    ReleaseStgMedium(&out);

    STGMEDIUM wrong;
    wrong.tymed = TYMED_FILE;
    EXPECT_EQ(data->SetData(&format, &wrong, FALSE), DV_E_TYMED);
    STGMEDIUM stale;
    stale.tymed = TYMED_HGLOBAL;
    stale.hGlobal = Text("gone");
    // Freed before the call, so the object is handed a dead handle and has to refuse it even
    // though ownership was offered.
    GlobalFree(stale.hGlobal);
    EXPECT_EQ(data->SetData(&format, &stale, TRUE), E_INVALIDARG);

    GlobalFree(kept.hGlobal);
    GlobalFree(owned.hGlobal);  // the owner's block was the owner's to free
}

TEST(DataObject, GetDataHereNeedsRoom) {
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    ASSERT_EQ(ole::SetGlobalData(data.Get(), CF_TEXT, Text("block")), S_OK);
    FORMATETC format = ole::GlobalFormat(CF_TEXT);
    STGMEDIUM medium;
    medium.tymed = TYMED_HGLOBAL;
    // The text needs 5 characters plus a terminator, 6 bytes, so 5 is one short and the 16 used
    // later is enough.
    medium.hGlobal = GlobalAlloc(GHND, 5);
    EXPECT_EQ(data->GetDataHere(&format, &medium), STG_E_MEDIUMFULL);
    GlobalFree(medium.hGlobal);
    medium.hGlobal = GlobalAlloc(GHND, 16);
    ASSERT_EQ(data->GetDataHere(&format, &medium), S_OK);
    EXPECT_EQ(Read(medium.hGlobal), "block");
    ReleaseStgMedium(&medium);
}

TEST(DataObject, EnumeratesItsFormatsInOrder) {
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    ASSERT_EQ(ole::SetGlobalData(data.Get(), CF_HDROP, Text("a")), S_OK);
    ASSERT_EQ(ole::SetGlobalData(data.Get(), CF_TEXT, Text("b")), S_OK);
    ASSERT_EQ(ole::SetGlobalData(data.Get(), CF_HDROP, Text("c")), S_OK);  // replaces

    com::ComPtr<IEnumFORMATETC> formats;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, formats.Put()), E_NOTIMPL);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Put()), S_OK);
    FORMATETC got[3];
    ULONG fetched = 99;
    // Three are asked for, but the second CF_HDROP replaced the first in its place, so two come
    // back and S_FALSE marks the short count.
    EXPECT_EQ(formats->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_HDROP);
    EXPECT_EQ(got[1].cfFormat, CF_TEXT);
    EXPECT_EQ(got[1].tymed, TYMED_HGLOBAL);
    EXPECT_EQ(got[1].lindex, -1);
    // Without a place for the count, more than one element may not be asked for; the
    // single-element call on the clone below passes null and succeeds.
    EXPECT_EQ(formats->Next(2, got, nullptr), E_INVALIDARG);

    ASSERT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK);
    com::ComPtr<IEnumFORMATETC> clone;
    ASSERT_EQ(formats->Clone(clone.Put()), S_OK);
    // Only CF_TEXT is left after the first skip, so skipping five runs off the end; the clone,
    // taken before, is not moved.
    EXPECT_EQ(formats->Skip(5), S_FALSE);
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);  // the clone kept the position
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);

    DWORD connection = 7;
    EXPECT_EQ(data->DAdvise(&got[0], 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(connection, 0u);
    FORMATETC canonical;
    EXPECT_EQ(data->GetCanonicalFormatEtc(&got[0], &canonical), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(canonical.cfFormat, CF_TEXT);
}

TEST(StgMedium, ReleaseObjectOwnsTheData) {
    int owner_gone = 0;
    STGMEDIUM medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = Text("owned");
    HGLOBAL block = medium.hGlobal;
    medium.pUnkForRelease = new Owner(&owner_gone);
    medium.pUnkForRelease->AddRef();
    ReleaseStgMedium(&medium);
    EXPECT_EQ(owner_gone, 1);
    // With a release object set, ReleaseStgMedium releases that object and leaves the block alone,
    // so the block is freed by hand below.
    EXPECT_TRUE(IsLiveBlock(block));
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    GlobalFree(block);

    ReleaseStgMedium(nullptr);  // ignored
    STGMEDIUM empty;
    ReleaseStgMedium(&empty);
    EXPECT_EQ(empty.tymed, TYMED_NULL);
}

}  // namespace
