// A library that several users share through a group stays writable for all of them,
// and nothing one user (root included) leaves behind stops another. Runs as real users
// of one group, so it needs root.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/core/lock_in_other_process.h"
#include "support/core/root_only.h"
#include "support/core/table_helpers.h"

namespace {

constexpr gid_t kGroup = 61000;
const TestUser kAnna{61001, 61001, {kGroup}};
const TestUser kBernd{61002, 61002, {kGroup}};

std::string Bytes(const std::string& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

struct stat StatusOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
}

// 0 when the user's write succeeded, 1 when it raised IniWriteError.
int WriteAs(const TestUser& user, mode_t mask, const std::string& path, const std::string& key)
{
    return RunAs(user, mask, [&] {
        try {
            IniFile(path).WriteString("s", key, std::to_string(user.uid));
            return 0;
        } catch (const IniWriteError&) {
            return 1;
        }
    });
}

class IniSharedFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_ROOT();
        chmod(m_dir.path().toStdString().c_str(), 0711); // the users may pass through
        ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    }

    // The folder belongs to `owner` and the shared group, with `mode`.
    void Share(uid_t owner, mode_t mode) const
    {
        ASSERT_EQ(chown(m_folder.c_str(), owner, kGroup), 0);
        ASSERT_EQ(chmod(m_folder.c_str(), mode), 0);
    }

    QTemporaryDir m_dir;
    std::string m_folder = m_dir.path().toStdString() + "/shared";
    std::string m_path = m_folder + "/config.ini";
};

struct SetUpRow {
    const char* rule;
    mode_t folderMode;
    mode_t umask;
    bool libraryExists; // made by root beforehand as root:group 0660
};

class IniSharedSetUp : public IniSharedFolder, public ::testing::WithParamInterface<SetUpRow> {};

TEST_P(IniSharedSetUp, EveryMemberWritesAfterEveryOther)
{
    const SetUpRow& row = GetParam();
    Share(0, row.folderMode);
    if (row.libraryExists) {
        std::ofstream(m_path, std::ios::binary) << "[s]\r\nroot=0\r\n";
        ASSERT_EQ(chown(m_path.c_str(), 0, kGroup), 0);
        ASSERT_EQ(chmod(m_path.c_str(), 0660), 0);
    }
    const mode_t firstMode = StatusOf(m_path).st_mode & 07777;
    for (int round = 0; round < 2; ++round) {
        for (const TestUser* user : {&kAnna, &kBernd}) {
            const std::string key = "k" + std::to_string(user->uid) + "r" + std::to_string(round);
            ASSERT_EQ(WriteAs(*user, row.umask, m_path, key), 0) << "user " << user->uid << " round " << round;
            const struct stat now = StatusOf(m_path);
            EXPECT_EQ(now.st_gid, kGroup) << "the library keeps the shared group";
            EXPECT_EQ(now.st_mode & 0060, 0060u) << "the group may read and write";
            if (row.libraryExists) {
                EXPECT_EQ(now.st_mode & 07777, firstMode) << "the mode stays";
            }
        }
    }
    const std::string bytes = Bytes(m_path);
    for (const char* key : {"k61001r0=", "k61002r0=", "k61001r1=", "k61002r1="})
        EXPECT_NE(bytes.find(key), std::string::npos) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IniSharedSetUp,
    ::testing::Values(SetUpRow{"a plain group folder keeps the library's group and mode", 0770, 022, true},
                      SetUpRow{"a setgid folder with umask 002 shares a library a member creates", 02770, 002, false}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST_F(IniSharedFolder, WhatRootLeavesBehindDoesNotStopTheOwner)
{
    Share(kAnna.uid, 0755);
    ASSERT_EQ(chown(m_folder.c_str(), kAnna.uid, kAnna.primaryGroup), 0);
    ASSERT_EQ(WriteAs(kAnna, 022, m_path, "anna"), 0);
    // A run with sudo, and the lock file an older version left as root.
    IniFile(m_path).WriteString("s", "root", "0");
    std::ofstream(m_folder + "/.config.ini.lock") << "";
    chmod((m_folder + "/.config.ini.lock").c_str(), 0600);
    EXPECT_EQ(StatusOf(m_path).st_uid, kAnna.uid) << "root gives the library back to its owner";

    EXPECT_EQ(WriteAs(kAnna, 022, m_path, "again"), 0);
    EXPECT_EQ(Bytes(m_path), "[s]\r\nanna=61001\r\nroot=0\r\nagain=61001\r\n");
}

TEST_F(IniSharedFolder, AMemberWithoutWriteRightsIsRefusedAndChangesNothing)
{
    Share(0, 0775);
    std::ofstream(m_path, std::ios::binary) << "[s]\r\nk=1\r\n";
    ASSERT_EQ(chown(m_path.c_str(), kAnna.uid, kGroup), 0);
    ASSERT_EQ(chmod(m_path.c_str(), 0644), 0);
    EXPECT_EQ(WriteAs(kBernd, 022, m_path, "k"), 1);
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=1\r\n");
}

// A user who may read the library but not write it takes every lock he can, on the
// library, its folder and the lock file: the owner's save still goes ahead at once
// (no wait is allowed at all here).
TEST_F(IniSharedFolder, AReaderHoldingEveryLockHeCanTakeDelaysNoWriter)
{
    Share(kAnna.uid, 0755);
    std::ofstream(m_path, std::ios::binary) << "[s]\r\nk=1\r\n";
    ASSERT_EQ(chown(m_path.c_str(), kAnna.uid, kGroup), 0);
    ASSERT_EQ(chmod(m_path.c_str(), 0644), 0);
    ASSERT_EQ(WriteAs(kAnna, 022, m_path, "first"), 0); // leaves no lock file behind, yet take an old one too
    std::ofstream(m_folder + "/.config.ini.lock") << "";
    ASSERT_EQ(chmod((m_folder + "/.config.ini.lock").c_str(), 0644), 0); // as an older version made it
    EveryLockHeldElsewhere reader({m_path, m_folder, m_folder + "/.config.ini.lock"}, kBernd.uid, kBernd.uid);
    ASSERT_GT(reader.Count(), 0) << "the reader took no lock, so this shows nothing";

    SetIniLockWait(std::chrono::milliseconds(0));
    const int anna = WriteAs(kAnna, 022, m_path, "anna");
    IniFile(m_path).WriteString("s", "root", "0"); // a run with sudo
    SetIniLockWait(std::chrono::seconds(5));
    EXPECT_EQ(anna, 0);
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=1\r\nfirst=61001\r\nanna=61001\r\nroot=0\r\n");
}

// A member who may write holds the lock: another member's save waits for the bound,
// then fails with the message and writes nothing.
TEST_F(IniSharedFolder, AWriterHoldingTheLockMakesOthersWaitBoundedWithTheMessage)
{
    Share(0, 02775);
    std::ofstream(m_path, std::ios::binary) << "[s]\r\nk=1\r\n";
    ASSERT_EQ(chown(m_path.c_str(), kAnna.uid, kGroup), 0);
    ASSERT_EQ(chmod(m_path.c_str(), 0664), 0);
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t bernd = fork();
    if (bernd == 0) {
        close(ready[0]);
        close(release[1]); // Bernd holds on until the test closes its end
        _exit(RunAs(kBernd, 002, [&] {
            IniFile ini(m_path);
            IniTransaction holding(ini, IniIsolation::Exclusive);
            char byte = 1;
            (void)!write(ready[1], &byte, 1);
            (void)!read(release[0], &byte, 1);
            return 0;
        }));
    }
    close(ready[1]);
    close(release[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    const int anna = RunAs(kAnna, 002, [&] {
        SetIniLockWait(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        try {
            IniFile(m_path).WriteString("s", "anna", "1");
            return 1;
        } catch (const IniBusyError& error) {
            const bool waited = std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(300);
            const bool named = std::string(error.what()).find("config.ini") != std::string::npos;
            return waited && named ? 0 : 2;
        }
    });
    close(release[1]);
    waitpid(bernd, nullptr, 0);
    EXPECT_EQ(anna, 0) << "1: written while Bernd held the lock; 2: no wait or no message";
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=1\r\n");
}

} // namespace
