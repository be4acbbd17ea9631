/*
 * Tests the error objects and the thread's error slot through the public functions. Objects are
 * built through ICreateErrorInfo, set into the slot, fetched back and read through IErrorInfo. The
 * cases cover a full round trip, unset strings, replacing and clearing, argument checks, and the
 * separation of slots between threads. The fixture clears the slot of the test's main thread after
 * each case, so cases do not see each other's errors.
 */
#include "com/error_info.h"

#include <thread>

#include <gtest/gtest.h>

#include "com/com_ptr.h"

namespace {

constexpr IID kSomeInterface = base::MakeGuid("{43A7913A-5AFE-4773-B4AD-EF6B282C39C1}");

// A thread's error slot starts empty in each test; whatever a test leaves is cleared.
class ErrorInfoTest : public testing::Test {
protected:
    void TearDown() override { SetErrorInfo(0, nullptr); }
};

// Builds an error with just a description and a help context. Callers pass the temporary's Get()
// straight to SetErrorInfo, which works because the slot takes its own reference before the
// temporary dies at the end of the statement.
com::ComPtr<IErrorInfo> MakeError(const char16_t* description, DWORD help_context) {
    com::ComPtr<ICreateErrorInfo> create;
    EXPECT_EQ(CreateErrorInfo(create.Put()), S_OK);
    // The cast only satisfies the non-const parameter; the setter copies the text and does not
    // write to it.
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetHelpContext(help_context);
    com::ComPtr<IErrorInfo> info;
    EXPECT_EQ(create.As(&info), S_OK);
    return info;
}

TEST_F(ErrorInfoTest, RoundTripThroughTheThreadSlot) {
    com::ComPtr<ICreateErrorInfo> create;
    ASSERT_EQ(CreateErrorInfo(create.Put()), S_OK);
    ASSERT_EQ(create->SetGUID(kSomeInterface), S_OK);
    ASSERT_EQ(create->SetSource(const_cast<LPOLESTR>(u"Drawings.Extension")), S_OK);
    ASSERT_EQ(create->SetDescription(const_cast<LPOLESTR>(u"The drawing is locked.")), S_OK);
    ASSERT_EQ(create->SetHelpFile(const_cast<LPOLESTR>(u"C:\\help.chm")), S_OK);
    ASSERT_EQ(create->SetHelpContext(2 | 4), S_OK);
    com::ComPtr<IErrorInfo> set;
    ASSERT_EQ(create.As(&set), S_OK);
    ASSERT_EQ(SetErrorInfo(0, set.Get()), S_OK);
    // Kept to compare identity after both smart pointers have let go. It holds no reference of its
    // own.
    IErrorInfo* expected = set.Get();
    set.Reset();
    create.Reset();  // the slot keeps the object alive

    com::ComPtr<IErrorInfo> got;
    ASSERT_EQ(GetErrorInfo(0, got.Put()), S_OK);
    ASSERT_EQ(got.Get(), expected);
    GUID guid;
    ASSERT_EQ(got->GetGUID(&guid), S_OK);
    EXPECT_EQ(guid, kSomeInterface);
    com::Bstr text;
    ASSERT_EQ(got->GetDescription(text.Put()), S_OK);
    EXPECT_EQ(text.View(), u"The drawing is locked.");
    ASSERT_EQ(got->GetSource(text.Put()), S_OK);
    EXPECT_EQ(text.View(), u"Drawings.Extension");
    ASSERT_EQ(got->GetHelpFile(text.Put()), S_OK);
    EXPECT_EQ(text.View(), u"C:\\help.chm");
    DWORD context = 0;
    ASSERT_EQ(got->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 6u);

    // Taking the object empties the slot.
    com::ComPtr<IErrorInfo> again;
    EXPECT_EQ(GetErrorInfo(0, again.Put()), S_FALSE);
    EXPECT_EQ(again.Get(), nullptr);
}

TEST_F(ErrorInfoTest, UnsetStringsAreNull) {
    com::ComPtr<IErrorInfo> info = MakeError(nullptr, 0);
    // A non-null start value proves that GetDescription itself wrote the null.
    BSTR description = reinterpret_cast<BSTR>(1);
    ASSERT_EQ(info->GetDescription(&description), S_OK);
    EXPECT_EQ(description, nullptr);
    EXPECT_EQ(info->GetDescription(nullptr), E_INVALIDARG);
    com::ComPtr<ISupportErrorInfo> no;
    EXPECT_EQ(info.As(&no), E_NOINTERFACE);
    EXPECT_EQ(no.Get(), nullptr);
}

TEST_F(ErrorInfoTest, SetReplacesAndNullClears) {
    ASSERT_EQ(SetErrorInfo(0, MakeError(u"first", 1).Get()), S_OK);
    ASSERT_EQ(SetErrorInfo(0, MakeError(u"second", 2).Get()), S_OK);  // first is released
    com::ComPtr<IErrorInfo> got;
    ASSERT_EQ(GetErrorInfo(0, got.Put()), S_OK);
    com::Bstr text;
    got->GetDescription(text.Put());
    EXPECT_EQ(text.View(), u"second");

    // The object fetched above goes back into the slot, so the null set next has something to
    // clear.
    ASSERT_EQ(SetErrorInfo(0, got.Get()), S_OK);
    ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);
    EXPECT_EQ(GetErrorInfo(0, got.Put()), S_FALSE);

    EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
    EXPECT_EQ(GetErrorInfo(0, nullptr), E_INVALIDARG);
}

TEST_F(ErrorInfoTest, EachThreadHasItsOwnSlot) {
    ASSERT_EQ(SetErrorInfo(0, MakeError(u"main", 1).Get()), S_OK);
    // E_FAIL is neither expected result, so the checks after the join fail if the thread did not
    // store its own values.
    HRESULT other_before = E_FAIL;
    HRESULT other_after = E_FAIL;
    std::thread other([&] {
        IErrorInfo* info = nullptr;
        // The main thread's error is already set here, yet this thread finds its slot empty and
        // gets S_FALSE.
        other_before = GetErrorInfo(0, &info);
        SetErrorInfo(0, MakeError(u"other", 2).Get());
        other_after = GetErrorInfo(0, &info);
        if (info)
            info->Release();
        // What a thread leaves in its slot is released when it ends (LeakSanitizer checks).
        SetErrorInfo(0, MakeError(u"left behind", 3).Get());
    });
    // The join must come before the results are read. It also waits for the thread's thread_local
    // destructors, and so for the release of the error left behind.
    other.join();
    EXPECT_EQ(other_before, S_FALSE);
    EXPECT_EQ(other_after, S_OK);

    com::ComPtr<IErrorInfo> got;
    ASSERT_EQ(GetErrorInfo(0, got.Put()), S_OK);
    com::Bstr text;
    got->GetDescription(text.Put());
    EXPECT_EQ(text.View(), u"main");
}

}  // namespace
