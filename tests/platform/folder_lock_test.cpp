#include "platform/folder_lock.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(SharedFolder, AnUnwritableLockFileThatIsHeldIsBusy)
{
    makeFile(0644);
    const int fd = open(lockPath().c_str(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(fd, F_SETLK, &whole), 0);
    EXPECT_EQ(TryLockElsewhere(lockPath(), kUserA, kGroup), Attempt::Busy);
    close(fd);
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
