#include "platform/folder_lock.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/core/lock_in_other_process.h"

namespace {

using Attempt = FolderLock::Attempt;

// Two users of one group, made up for the test (ids need no entry in /etc/passwd).
constexpr uid_t kUserA = 47101;
constexpr uid_t kUserB = 47102;
constexpr gid_t kGroup = 47100;

// A folder shared by the group: root's, group-writable, setgid, inside a folder
// everybody may pass through.
class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as two users";
        chmod(temp.path().toLocal8Bit().constData(), 0755);
        mkdir(folder().c_str(), 0770);
        ASSERT_EQ(chown(folder().c_str(), 0, kGroup), 0);
        chmod(folder().c_str(), 02770);
    }
    std::string folder() const { return temp.path().toStdString() + "/shared"; }
    std::string lockPath() const { return folder() + "/.lock"; }
    void makeFile(mode_t mode) const
    {
        const int fd = open(lockPath().c_str(), O_CREAT | O_WRONLY, mode);
        fchmod(fd, mode);
        close(fd);
    }
    QTemporaryDir temp;
};

// Holders that remove the lock file when they release it, as the library's writers do:
// a taker only ever waits (never finds the folder unwritable or the lock failed), and
// no two hold it at once. Each process counts its rounds and exits with what went wrong.
TEST(LockFileRemovedOnRelease, TakersOnlyWaitAndNeverOverlap)
{
    constexpr int kProcesses = 4;
    constexpr int kRounds = 300;
    enum Code { kDone = 0, kNotTaken = 2, kOverlap = 3 };
    QTemporaryDir dir;
    const std::string lockPath = dir.path().toStdString() + "/.lock";
    const std::string inside = dir.path().toStdString() + "/inside";
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t child = fork();
        if (child == 0) {
            int code = kDone;
            for (int round = 0; round < kRounds && code == kDone;) {
                FolderLock lock;
                const Attempt attempt = lock.TryLock(lockPath);
                if (attempt == Attempt::Busy)
                    continue;
                if (attempt != Attempt::Taken) {
                    code = kNotTaken;
                    break;
                }
                const int mark = open(inside.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                code = mark < 0 ? kOverlap : kDone;
                close(mark);
                unlink(inside.c_str());
                lock.UnlockAndRemove(lockPath);
                ++round;
            }
            _exit(code);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "a taker was killed";
        EXPECT_EQ(WEXITSTATUS(status), kDone) << "2: not taken, 3: two holders at once";
    }
}

TEST_F(SharedFolder, TwoProcessesTakeTurns)
{
    FolderLock lock;
    ASSERT_EQ(lock.TryLock(lockPath()), Attempt::Taken);
    EXPECT_EQ(TryLockElsewhere(lockPath()), Attempt::Busy);
    lock.Unlock();
    EXPECT_EQ(TryLockElsewhere(lockPath()), Attempt::Taken);
}

TEST_F(SharedFolder, MembersOfTheGroupTakeTurns)
{
    {
        LockHeldElsewhere byA(lockPath(), kUserA, kGroup);
        ASSERT_TRUE(byA.Taken());
        EXPECT_EQ(TryLockElsewhere(lockPath(), kUserB, kGroup), Attempt::Busy);
    }
    EXPECT_EQ(TryLockElsewhere(lockPath(), kUserB, kGroup), Attempt::Taken);
    LockHeldElsewhere byB(lockPath(), kUserB, kGroup);
    EXPECT_EQ(TryLockElsewhere(lockPath(), kUserA, kGroup), Attempt::Busy);
}

TEST_F(SharedFolder, ALockFileMadeByRootIsTakenByAMemberAndStillExcludesRoot)
{
    {
        FolderLock lock;
        ASSERT_EQ(lock.TryLock(lockPath()), Attempt::Taken);
    }
    LockHeldElsewhere byA(lockPath(), kUserA, kGroup);
    ASSERT_TRUE(byA.Taken());
    FolderLock lock;
    EXPECT_EQ(lock.TryLock(lockPath()), Attempt::Busy);
}

TEST_F(SharedFolder, AnUnwritableLockFileNobodyHoldsIsReplaced)
{
    for (const mode_t mode : {0600, 0644}) { // root's, as another tool or a changed umask might leave it
        makeFile(mode);
        EXPECT_EQ(TryLockElsewhere(lockPath(), kUserA, kGroup), Attempt::Taken) << std::oct << mode;
        unlink(lockPath().c_str());
    }
}

TEST_F(SharedFolder, ALockFileOnlyWritersCanOpenHeldByAWriterIsBusy)
{
    makeFile(0660);
    ASSERT_EQ(chown(lockPath().c_str(), 0, kGroup), 0);
    LockHeldElsewhere byA(lockPath(), kUserA, kGroup);
    ASSERT_TRUE(byA.Taken());
    EXPECT_EQ(TryLockElsewhere(lockPath(), kUserB, kGroup), Attempt::Busy);
}

TEST_F(SharedFolder, ANewLockFileCanBeOpenedOnlyByThoseWhoMayWriteTheFolder)
{
    FolderLock lock;
    ASSERT_EQ(lock.TryLock(lockPath()), Attempt::Taken);
    struct stat status {};
    ASSERT_EQ(stat(lockPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
    EXPECT_EQ(status.st_gid, kGroup);
}

// A reader of the folder who may not write it holds every lock he can take: on a lock
// file that he could open (as an older version made them) and on the folder's files.
// The writers' runs go ahead at once all the same.
TEST_F(SharedFolder, AUserWhoMayOnlyReadTheFolderCannotHoldUpItsWriters)
{
    chmod(folder().c_str(), 02775);
    makeFile(0644);
    constexpr uid_t kReader = 47103; // in no group of the folder
    EveryLockHeldElsewhere reader({lockPath(), folder()}, kReader, kReader);
    ASSERT_GT(reader.Count(), 0) << "the reader took no lock, so this shows nothing";
    EXPECT_EQ(TryLockElsewhere(lockPath(), kUserA, kGroup), Attempt::Taken);
    FolderLock byRoot;
    EXPECT_EQ(byRoot.TryLock(lockPath()), Attempt::Taken);
}

TEST_F(SharedFolder, AStartedProgramInheritingTheLockKeepsItAfterItsStarterHasEnded)
{
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t starter = fork();
    if (starter == 0) {
        FolderLock lock;
        if (lock.TryLock(lockPath()) != Attempt::Taken)
            _exit(1);
        if (fork() == 0) { // the started program: holds the inherited open file until its input closes
            close(toChild[1]);
            char byte;
            (void)!read(toChild[0], &byte, 1);
            _exit(0);
        }
        _exit(0); // the starter ends at once
    }
    close(toChild[0]);
    int status = 0;
    ASSERT_EQ(waitpid(starter, &status, 0), starter);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(TryLockElsewhere(lockPath()), Attempt::Busy) << "the program still runs";
    close(toChild[1]); // the program ends
    EXPECT_TRUE(QTest::qWaitFor([&] { return TryLockElsewhere(lockPath()) == Attempt::Taken; }, 5000));
}

TEST_F(SharedFolder, ALinkIsNotFollowed)
{
    const std::string target = temp.path().toStdString() + "/elsewhere";
    ASSERT_EQ(symlink(target.c_str(), lockPath().c_str()), 0);
    FolderLock lock;
    EXPECT_EQ(lock.TryLock(lockPath()), Attempt::Failed);
    struct stat status {};
    EXPECT_NE(lstat(target.c_str(), &status), 0) << "the link's target was created";
}

TEST_F(SharedFolder, AFifoIsRefusedWithoutHanging)
{
    ASSERT_EQ(mkfifo(lockPath().c_str(), 0666), 0);
    FolderLock lock;
    EXPECT_EQ(lock.TryLock(lockPath()), Attempt::Failed);
}

TEST_F(SharedFolder, AUserWhoMayNotWriteTheFolderTakesNoLock)
{
    EXPECT_EQ(TryLockElsewhere(lockPath(), kUserA, kUserA), Attempt::ReadOnly); // not in the group
    FolderLock lock;
    EXPECT_EQ(lock.TryLock(folder() + "/missing/.lock"), Attempt::ReadOnly);
}

} // namespace
