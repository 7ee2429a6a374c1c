// On a file system that keeps file times in whole seconds, a reader in another process
// never sees an older value after the writer returned. Mounts a small ext4 image with
// 128-byte inodes (which have no room for sub-second times), so it needs root.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/core/root_only.h"

namespace {

constexpr int kWrites = 300;
constexpr int kFirstValue = 1000; // every value has four digits: each version the same size

bool Shell(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

struct Shared {
    std::atomic<int> returned{kFirstValue - 1}; // the last value whose write has returned
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> stale{0};
    std::atomic<int> worst{0}; // how many versions old the oldest stale read was
};

int Wait(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

class IniCoarseTimes : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_ROOT();
        const std::string image = m_dir.path().toStdString() + "/ext4.img";
        ASSERT_EQ(mkdir(m_mount.c_str(), 0755), 0);
        ASSERT_TRUE(Shell("truncate -s 8M " + image + " && mkfs.ext4 -q -F -I 128 " + image));
        if (!Shell("mount -o loop " + image + " " + m_mount)) {
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
                FAIL() << "CI=true: cannot mount a loop device";
            GTEST_SKIP() << "cannot mount a loop device";
        }
        m_mounted = true;
    }

    void TearDown() override
    {
        if (m_mounted)
            umount2(m_mount.c_str(), MNT_DETACH);
    }

    QTemporaryDir m_dir;
    std::string m_mount = m_dir.path().toStdString() + "/mnt";
    bool m_mounted = false;
};

TEST_F(IniCoarseTimes, AReaderNeverSeesAValueOlderThanTheLastReturnedWrite)
{
    const std::string path = m_mount + "/config.ini";
    struct stat probe {};
    IniFile(path).WriteInteger("s", "k", kFirstValue - 1);
    ASSERT_EQ(stat(path.c_str(), &probe), 0);
    ASSERT_EQ(probe.st_mtim.tv_nsec, 0) << "the image should keep whole seconds";

    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared;

    const pid_t reader = fork();
    if (reader == 0) {
        const IniFile ini(path);
        while (!shared->done) {
            const int returned = shared->returned.load();
            const int seen = ini.ReadInteger("s", "k", 0);
            ++shared->reads;
            if (seen < returned) {
                ++shared->stale;
                shared->worst = std::max(shared->worst.load(), returned - seen);
            }
            // Let the writer go on by zero, one or two versions: a replace reuses the
            // inode number of the version before, so two versions on, size, inode and
            // whole-second times can all be those of the copy this reader holds.
            const int next = returned + shared->reads % 3;
            while (!shared->done && shared->returned.load() < next)
                ;
        }
        _exit(0);
    }
    const pid_t writer = fork();
    if (writer == 0) {
        IniFile ini(path);
        for (int value = kFirstValue; value < kFirstValue + kWrites; ++value) {
            ini.WriteInteger("s", "k", value);
            shared->returned = value;
        }
        shared->done = true;
        _exit(0);
    }
    EXPECT_EQ(Wait(writer), 0);
    shared->done = true;
    EXPECT_EQ(Wait(reader), 0);
    EXPECT_GT(shared->reads.load(), 0);
    EXPECT_EQ(shared->stale.load(), 0) << "of " << shared->reads.load() << " reads, up to " << shared->worst.load()
                                       << " versions old";
    munmap(memory, sizeof(Shared));
}

} // namespace
