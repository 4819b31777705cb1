/*
 * Takes the lock on a temporary data directory, tries again while it is held, then ends the first
 * hold and expects the next attempt to succeed. One case ends the hold by dropping the lock
 * object, the other by killing a forked child, and both compare the reported holder with the real
 * process id.
 */
#include "runtime/data_directory_lock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ka {
namespace {

TEST(DataDirectoryLockTest, OneHolderAtATimeAndTheSecondIsToldWho) {
    test::TempDir dir;
    std::string error;
    auto first = DataDirectoryLock::Acquire(dir / "data", error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(first->Held());

    long holder = 0;
    EXPECT_FALSE(DataDirectoryLock::Acquire(dir / "data", error, &holder));
    EXPECT_EQ(holder, static_cast<long>(getpid()));
    EXPECT_NE(error.find("is in use by process " + std::to_string(getpid())), std::string::npos)
        << error;

    first.reset();
    EXPECT_TRUE(DataDirectoryLock::Acquire(dir / "data", error)) << error;
}

// The lock goes with its process however it ends: a game killed mid-level
// leaves no lock that keeps the next one out.
TEST(DataDirectoryLockTest, AKilledHolderLeavesNoStaleLock) {
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto lock = DataDirectoryLock::Acquire(dir.Path(), error);
        const char ok = lock ? 'y' : 'n';
        // Sent after the attempt has finished, so the parent's read blocks until the child either
        // holds the lock or has failed to get it.
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        // _exit skips the exit handlers and buffered output that fork copied from the test
        // process.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    std::string error;
    long holder = 0;
    EXPECT_FALSE(DataDirectoryLock::Acquire(dir.Path(), error, &holder));
    EXPECT_EQ(holder, static_cast<long>(child));

    kill(child, SIGKILL);
    int status = 0;
    // kill merely sends the signal. Waiting for the child makes sure it has ended before the
    // directory is tried again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(DataDirectoryLock::Acquire(dir.Path(), error)) << error;
}

} // namespace
} // namespace ka
