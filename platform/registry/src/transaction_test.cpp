// registry::Transaction: all of its writes or none of them.

#include "registry/transaction.h"

#include <gtest/gtest.h>

#include "registry/registry.h"
#include "test_support.h"

namespace registry {
namespace {

using testing::Dump;
using testing::HiveTest;
using testing::ReadString;
using testing::SetDword;
using testing::SetString;

constexpr char16_t kHistory[] = u"Software\\P\\History";

// The tests check Transaction through the registry calls made while one is alive, not through its
// own state. SetUp writes two values and keeps a text dump of the tree. A test that expects a
// rollback compares a fresh dump with that text, so a leftover key or value shows up as well as a
// changed one.
class TransactionTest : public HiveTest {
protected:
    void SetUp() override {
        HiveTest::SetUp();
        ASSERT_EQ(
            SetString(HKEY_CURRENT_USER, u"Software\\P\\History\\History", u"History1", u"old one"),
            ERROR_SUCCESS);
        ASSERT_EQ(
            SetString(HKEY_CURRENT_USER, u"Software\\P\\History\\History", u"History2", u"old two"),
            ERROR_SUCCESS);
        // Taken after both writes, so the reference text holds History1 and History2.
        m_before = Dump(HKEY_CURRENT_USER, kHistory);
    }

    // Deletes the history and writes it again, as the palette saves it.
    static void Rewrite() {
        // Both values go, but only History1 is written back: a missing History2 proves the delete
        // and "new" proves the write. A failing ASSERT here leaves only this function, and the
        // calling test runs on.
        ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\P\\History\\History"),
                  ERROR_SUCCESS);
        ASSERT_EQ(
            SetString(HKEY_CURRENT_USER, u"Software\\P\\History\\History", u"History1", u"new"),
            ERROR_SUCCESS);
    }

    std::string m_before;
};

TEST_F(TransactionTest, WithoutCommitNothingHappened) {
    {
        // The inner block matters: its end destroys the uncommitted transaction, and that rolls
        // the writes back before the dump below is taken.
        Transaction transaction;
        Rewrite();
        // Inside, the transaction sees its own writes.
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\P\\History\\History", u"History2"),
                  u"<error 2>");
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\P\\History\\History", u"History1"),
                  u"new");
    }
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, kHistory), m_before);
    // And the hive is as usable as before.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, kHistory, u"Length", 20), ERROR_SUCCESS);
}

TEST_F(TransactionTest, CommitKeepsEverything) {
    Transaction transaction;
    Rewrite();
    // The other hive takes part too, so one Commit has to cover both.
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, u"Software\\P", u"Both", u"hives"), ERROR_SUCCESS);
    EXPECT_EQ(transaction.Commit(), ERROR_SUCCESS);
    // The first Commit set m_finished, so this one returns before it touches the level count.
    EXPECT_EQ(transaction.Commit(), ERROR_INVALID_HANDLE);
    // History2 is absent. The data is "new" as little-endian UTF-16 with its terminator: 6e00,
    // 6500, 7700, 0000.
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, kHistory),
              "[Software\\P\\History]\n"
              "[Software\\P\\History\\History]\n"
              "  \"History1\" 1 6e00650077000000\n");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, u"Software\\P", u"Both"), u"hives");
}

TEST_F(TransactionTest, AnInnerTransactionUndoesOnlyItsOwnWrites) {
    {
        // This is level 1, and each inner transaction is level 2 in turn. An inner one has to end
        // before outer.Commit(), which refuses while the current level is not its own.
        Transaction outer;
        ASSERT_EQ(SetString(HKEY_CURRENT_USER, kHistory, u"Outer", u"kept"), ERROR_SUCCESS);
        {
            Transaction inner;
            Rewrite();
            ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, u"Software\\P", u"Inner", u"gone"),
                      ERROR_SUCCESS);
        }
        {
            Transaction inner;
            ASSERT_EQ(SetString(HKEY_CURRENT_USER, kHistory, u"Inner", u"kept too"), ERROR_SUCCESS);
            EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
        }
        EXPECT_EQ(outer.Commit(), ERROR_SUCCESS);
    }
    // The first inner transaction deleted this value, and its rollback brought it back although
    // the outer one committed.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\P\\History\\History", u"History2"),
              u"old two");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kHistory, u"Outer"), u"kept");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kHistory, u"Inner"), u"kept too");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, u"Software\\P", u"Inner"), u"<error 2>");
}

TEST_F(TransactionTest, AFailedCallUndoesOnlyItselfAndTheRestCommits) {
    Transaction transaction;
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, kHistory, u"Before", u"1"), ERROR_SUCCESS);
    // Refused: the key has subkeys. Nothing of it happens, and the transaction goes on.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\P"), ERROR_ACCESS_DENIED);
    // Written after the refused call, to show that the transaction still accepts writes.
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, kHistory, u"After", u"2"), ERROR_SUCCESS);
    EXPECT_EQ(transaction.Commit(), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kHistory, u"Before"), u"1");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kHistory, u"After"), u"2");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\P\\History\\History", u"History1"),
              u"old one");
}

TEST_F(TransactionTest, ReconfiguringUnderATransactionRollsItBack) {
    Transaction transaction;
    Rewrite();
    ConfigureHives(MachinePath(), UserPath());
    // This is the first Commit, so the error comes from the transaction having been broken, not
    // from a repeated call.
    EXPECT_EQ(transaction.Commit(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, kHistory), m_before);
}

}  // namespace
}  // namespace registry
