// Run as root, the engine still leaves read-only files alone and writes nowhere a
// planted link points to. Needs root.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

#include "support/core/root_only.h"
#include "support/core/table_helpers.h"

namespace {

namespace fs = std::filesystem;

// Runs the engine as root, whom the permission bits do not stop from writing, and checks what it
// refuses by its own rules. One table takes away a file's write bits and expects IniWriteError
// from single writes, an erase and a commit, with bytes and mode unchanged. The other puts a
// symbolic link into a folder that group or others may write and expects nothing to arrive behind
// it. The last test is the counterpart, a link that is followed because only the owner may write
// the folder.
std::string Bytes(const std::string& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

class IniAsRoot : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_ROOT(); }

    // The order matters: m_folder is built from m_dir, and m_path from m_folder.
    QTemporaryDir m_dir;
    std::string m_folder = m_dir.path().toStdString();
    std::string m_path = m_folder + "/config.ini";
};

struct ReadOnlyRow {
    const char* rule;
    mode_t mode;
};

class IniReadOnlyForRoot : public IniAsRoot, public ::testing::WithParamInterface<ReadOnlyRow> {};

TEST_P(IniReadOnlyForRoot, IsRefusedWithTheWriteErrorAndStaysAsItIs)
{
    const std::string before = "[s]\r\nk=1\r\n";
    std::ofstream(m_path, std::ios::binary) << before;
    ASSERT_EQ(chmod(m_path.c_str(), GetParam().mode), 0);
    IniFile ini(m_path);
    EXPECT_THROW(ini.WriteString("s", "k", "2"), IniWriteError);
    EXPECT_THROW(ini.EraseSection("s"), IniWriteError);
    {
        // In a transaction the refusal comes at the commit: taking the lock and the WriteString
        // before it are expected to pass on the same file.
        IniTransaction transaction(ini, IniIsolation::Exclusive);
        ini.WriteString("t", "j", "3");
        EXPECT_THROW(transaction.Commit(), IniWriteError);
    }
    EXPECT_EQ(Bytes(m_path), before);
    // A replacement file with fresh permissions, or a write bit set for the moment and left there,
    // would show here.
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(GetParam().mode));
}

// Mode 0000 lacks even the read bits, but root can still read the file, so the byte comparison
// works for this row too.
INSTANTIATE_TEST_SUITE_P(Rows, IniReadOnlyForRoot,
                         ::testing::Values(ReadOnlyRow{"readable by all", 0444}, ReadOnlyRow{"owner only", 0400},
                                           ReadOnlyRow{"executable bits are no write bits", 0555},
                                           ReadOnlyRow{"no bit at all", 0000}),
                         [](const auto& info) { return RowName(info.param.rule); });

struct PlantedLinkRow {
    const char* rule;
    mode_t folderMode;
    bool targetExists;
};

class IniPlantedLink : public IniAsRoot, public ::testing::WithParamInterface<PlantedLinkRow> {};

TEST_P(IniPlantedLink, InAFolderOthersMayWriteRootWritesNothingThrough)
{
    const PlantedLinkRow& row = GetParam();
    const std::string outside = m_folder + "/outside";
    fs::create_directory(outside);
    const std::string victim = outside + "/victim";
    if (row.targetExists)
        std::ofstream(victim, std::ios::binary) << "secret\n";
    const std::string shared = m_folder + "/shared";
    fs::create_directory(shared);
    // create_directory applies the umask, which usually takes away the group and other write bits.
    // chmod sets the exact mode, including the sticky bit.
    ASSERT_EQ(chmod(shared.c_str(), row.folderMode), 0);
    const std::string path = shared + "/config.ini";
    fs::create_symlink(victim, path);

    EXPECT_THROW(IniFile(path).WriteString("s", "k", "v"), IniWriteError);
    // This looks at the target, not the link: in the dangling row the file must still be absent.
    EXPECT_EQ(fs::exists(victim), row.targetExists) << "nothing created through the link";
    if (row.targetExists) {
        EXPECT_EQ(Bytes(victim), "secret\n");
    }
    // Replacing the link by a regular file would leave the target untouched too, so the link is
    // checked by itself.
    EXPECT_TRUE(fs::is_symlink(path));
}

INSTANTIATE_TEST_SUITE_P(Rows, IniPlantedLink,
                         ::testing::Values(PlantedLinkRow{"a folder all may write", 0777, true},
                                           PlantedLinkRow{"a sticky folder all may write", 01777, true},
                                           PlantedLinkRow{"a folder the group may write", 0775, true},
                                           PlantedLinkRow{"a dangling link in a folder all may write", 0777, false}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST_F(IniAsRoot, ALinkInAFolderOnlyRootMayWriteIsFollowed)
{
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    std::ofstream(m_folder + "/real.ini", std::ios::binary) << "[s]\r\nk=1\r\n";
    // The target is relative and is resolved from the folder of the link, not from the working
    // directory.
    fs::create_symlink("real.ini", m_path);
    IniFile(m_path).WriteString("s", "k", "2");
    EXPECT_EQ(Bytes(m_folder + "/real.ini"), "[s]\r\nk=2\r\n");
}

} // namespace
