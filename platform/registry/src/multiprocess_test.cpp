// Several processes on the same hives: concurrent writers, a reader that sees another
// process's commits, and a writer killed in the middle of a transaction.
//
// GoogleTest runs no threads of its own, so forking from a test body is safe; children leave
// with _exit so that nothing of GoogleTest runs in them.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "registry/registry.h"
#include "registry/transaction.h"
#include "test_support.h"

namespace registry {
namespace {

using testing::HiveTest;
using testing::ReadValue;
using testing::SetDword;

std::u16string Name(const char* prefix, int i) {
    return base::Utf8ToUtf16(prefix + std::to_string(i));
}

// Answers 0xFFFFFFFF when the read failed or the data is not four bytes long. The tests store only
// small numbers, so this never equals an expected value.
DWORD AsDword(const testing::ReadResult& result) {
    if (result.error != ERROR_SUCCESS || result.data.size() != 4)
        return 0xFFFFFFFF;
    // The data is little-endian: 2B 01 00 00 gives 0x2B + 0x100 = 299. The last byte is cast
    // before the shift, because a promoted int would run into its sign bit.
    return result.data[0] | (result.data[1] << 8) | (result.data[2] << 16) |
           (static_cast<DWORD>(result.data[3]) << 24);
}

// Waits for the child and folds its end into one number: its exit code, 100 plus the signal if a
// signal killed it, or -1 if waiting failed. A child ended by SIGKILL gives 109, clear of the
// small codes that the children here use.
int ExitCode(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status)
                             : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

class MultiProcess : public HiveTest {};

// Each child makes 300 transactions that write one value to a key both share and one to a key of
// its own. A lost update would show as a missing value or a wrong number in the parent's checks.
TEST_F(MultiProcess, TwoWritersAtOnceLoseNothing) {
    constexpr int kValues = 300;
    pid_t children[2];
    const char* prefixes[2] = {"a", "b"};
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        // The child never leaves this block, so it neither forks again in the loop nor runs the
        // parent's checks.
        if (children[c] == 0) {
            int failures = 0;
            std::u16string own = u"Software\\Own" + Name(prefixes[c], 0);
            for (int i = 0; i < kValues; ++i) {
                // One transaction per round makes the processes compete for the user hive again
                // and again, instead of one simply running after the other.
                Transaction transaction;
                std::u16string name = Name(prefixes[c], i);
                // Failures are counted, not asserted: an assertion in the child would be recorded
                // only in the child's memory, while the exit code reaches the parent.
                failures += SetDword(HKEY_CURRENT_USER, u"Software\\Shared", name.c_str(),
                                     static_cast<DWORD>(i)) != ERROR_SUCCESS;
                failures += SetDword(HKEY_CURRENT_USER, own.c_str(), name.c_str(),
                                     static_cast<DWORD>(i)) != ERROR_SUCCESS;
                failures += transaction.Commit() != ERROR_SUCCESS;
            }
            _exit(failures == 0 ? 0 : 1);
        }
    }
    // Both writers must have ended before the values are counted, or the count could fall short.
    EXPECT_EQ(ExitCode(children[0]), 0);
    EXPECT_EQ(ExitCode(children[1]), 0);

    HKEY shared = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, &shared),
              ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(shared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // The prefixes keep the names apart, a0 to a299 and b0 to b299, so nothing is overwritten and
    // 600 values must remain.
    EXPECT_EQ(values, 2u * kValues);
    RegCloseKey(shared);
    for (int c = 0; c < 2; ++c) {
        std::u16string own = u"Software\\Own" + Name(prefixes[c], 0);
        for (int i = 0; i < kValues; ++i) {
            std::u16string name = Name(prefixes[c], i);
            ASSERT_EQ(AsDword(ReadValue(HKEY_CURRENT_USER, u"Software\\Shared", name.c_str())),
                      static_cast<DWORD>(i));
            ASSERT_EQ(AsDword(ReadValue(HKEY_CURRENT_USER, own.c_str(), name.c_str())),
                      static_cast<DWORD>(i));
        }
    }
}

// The processes move in lockstep over two pipes. The writer commits a round and sends a byte; the
// parent reads the value through the handle it opened before the fork and answers with a byte that
// starts the next round.
TEST_F(MultiProcess, AReaderSeesAnotherProcesssCommitsWithoutReopening) {
    // The reader has its hive open, and a handle, before the writer even exists.
    HKEY live = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Live", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &live, nullptr),
              ERROR_SUCCESS);
    int to_reader[2], to_writer[2];
    ASSERT_EQ(pipe(to_reader), 0);
    ASSERT_EQ(pipe(to_writer), 0);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // This process inherited the reader's open hive; the registry must not use it.
        char go = 0;
        for (DWORD round = 1; round <= 3; ++round) {
            if (SetDword(HKEY_CURRENT_USER, u"Software\\Live", u"Round", round) != ERROR_SUCCESS)
                _exit(1);
            // Waiting for the answer keeps the writer from committing round 2 before the parent
            // has checked round 1. Exit code 2 stands for a pipe failure, 1 for a failed registry
            // write.
            if (write(to_reader[1], "c", 1) != 1 || read(to_writer[0], &go, 1) != 1)
                _exit(2);
        }
        _exit(0);
    }
    for (DWORD round = 1; round <= 3; ++round) {
        char committed = 0;
        // Blocks until the round is committed, so the query below needs no retry or delay.
        ASSERT_EQ(read(to_reader[0], &committed, 1), 1);
        DWORD value = 0, size = 4;
        EXPECT_EQ(RegQueryValueExW(live, u"Round", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(value, round);
        // Sent after the third round too, since the writer waits for it before it exits with 0.
        ASSERT_EQ(write(to_writer[1], "g", 1), 1);
    }
    EXPECT_EQ(ExitCode(writer), 0);
    RegCloseKey(live);
    for (int fd : {to_reader[0], to_reader[1], to_writer[0], to_writer[1]})
        close(fd);
}

// The child commits 200 values in one transaction and 50 by single calls, then opens another
// transaction, deletes the key and writes 200 new values. It is killed at that point, so the first
// 250 values must be there afterwards and none of the later 200.
TEST_F(MultiProcess, AKilledWriterLosesNothingCommitted) {
    constexpr int kCommitted = 200, kSingles = 50, kUncommitted = 200;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        bool ok = true;
        {
            // The inner scope ends this transaction before the single writes, so that each of
            // those commits by itself.
            Transaction transaction;
            for (int i = 0; i < kCommitted; ++i) {
                std::u16string name = Name("committed", i);
                ok &= SetDword(HKEY_CURRENT_USER, u"Software\\Crash", name.c_str(), i) ==
                      ERROR_SUCCESS;
            }
            ok &= transaction.Commit() == ERROR_SUCCESS;
        }
        for (int i = 0; i < kSingles; ++i) {
            std::u16string name = Name("single", i);
            ok &= SetDword(HKEY_CURRENT_USER, u"Software\\Crash", name.c_str(), i) == ERROR_SUCCESS;
        }
        // Never committed: a delete-and-rewrite cut short, and new values.
        Transaction open;
        // Deletes the values committed above, so the test also shows that a deletion which was
        // never committed is undone.
        ok &= RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Crash") == ERROR_SUCCESS;
        for (int i = 0; i < kUncommitted; ++i) {
            std::u16string name = Name("uncommitted", i);
            ok &= SetDword(HKEY_CURRENT_USER, u"Software\\Crash", name.c_str(), i) == ERROR_SUCCESS;
        }
        // Sent only after the last write, so the parent kills the child at a known point, with the
        // transaction open and full of changes.
        char c = ok ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1)
            _exit(1);
        // Stays alive without returning, because leaving this block would end the open transaction
        // in an orderly way.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, the read below returns 0 instead of blocking
    // forever if the child exits early.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    EXPECT_EQ(c, 'y');
    // While the writer holds its transaction open, others see only what it committed.
    EXPECT_EQ(AsDword(ReadValue(HKEY_CURRENT_USER, u"Software\\Crash", u"committed7")), 7u);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, u"Software\\Crash", u"uncommitted7").error,
              ERROR_FILE_NOT_FOUND);

    // SIGKILL cannot be caught, so no destructor in the child gets to roll back; the hive has to
    // recover from what is on disk.
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    EXPECT_EQ(ExitCode(writer), 100 + SIGKILL);

    ConfigureHives(MachinePath(), UserPath());
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < kCommitted; ++i) {
        std::u16string name = Name("committed", i);
        ASSERT_EQ(AsDword(ReadValue(HKEY_CURRENT_USER, u"Software\\Crash", name.c_str())),
                  static_cast<DWORD>(i));
    }
    for (int i = 0; i < kSingles; ++i) {
        std::u16string name = Name("single", i);
        ASSERT_EQ(AsDword(ReadValue(HKEY_CURRENT_USER, u"Software\\Crash", name.c_str())),
                  static_cast<DWORD>(i));
    }
    // Every name is checked, since a partly applied transaction could leave only some of them.
    for (int i = 0; i < kUncommitted; ++i) {
        std::u16string name = Name("uncommitted", i);
        ASSERT_EQ(ReadValue(HKEY_CURRENT_USER, u"Software\\Crash", name.c_str()).error,
                  ERROR_FILE_NOT_FOUND);
    }
    // The hive opened cleanly and takes writes again.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, u"Software\\Crash", u"after", 1), ERROR_SUCCESS);
    // Any message printed since the capture began, for example about a damaged hive, fails the
    // test.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace registry
