// How the INI engine keeps files whole: failed writes, permissions, links, locks, and
// the shared parsed copy that must never hide a change.
#include "platform/ini/ini_cache.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_lock.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/core/failing_writes.h"

namespace {

namespace fs = std::filesystem;

class IniSafety : public ::testing::Test {
protected:
    std::string In(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }

    static void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string Bytes(const std::string& path)
    {
        std::ostringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        return bytes.str();
    }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path().toStdString()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Runs `body` in a child process, as an unprivileged user when the test runs as
    // root (whom permissions do not stop); gives the child's exit code.
    static int AsUser(const std::function<int()>& body)
    {
        const pid_t child = fork();
        if (child == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(90);
            _exit(body());
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }

    // A write of this test's file by an unprivileged user; true when it raised IniWriteError.
    bool WriteRefusedAsUser() const
    {
        return AsUser([&] {
                   try {
                       IniFile(m_path).WriteString("s", "k", "2");
                       return 1;
                   } catch (const IniWriteError&) {
                       return 0;
                   }
               }) == 0;
    }

    QTemporaryDir m_dir;
    std::string m_path = In("config.ini");
};

TEST_F(IniSafety, AMissingFolderIsNotCreatedAndTheWriteFails)
{
    const std::string path = In("missing/config.ini");
    IniFile ini(path);
    try {
        ini.WriteString("s", "k", "v");
        FAIL() << "no error";
    } catch (const IniWriteError& error) {
        EXPECT_STREQ(error.what(), ("In " + path + " kann nicht geschrieben werden").c_str());
    }
    EXPECT_NO_THROW(ini.EraseSection("s"));
    EXPECT_NO_THROW(ini.DeleteKey("s", "k"));
    EXPECT_FALSE(fs::exists(In("missing")));
}

TEST_F(IniSafety, AFailedReplaceLeavesTheFileAsItWas)
{
    const std::string before = "[s]\r\nk=1\r\n[t]\r\nj=2\r\n";
    Put(m_path, before);
    IniFile ini(m_path);
    {
        const FailingWrites failing;
        EXPECT_THROW(ini.WriteString("s", "k", "2"), IniWriteError);
        EXPECT_THROW(ini.EraseSection("s"), IniWriteError);
        EXPECT_NO_THROW(ini.DeleteKey("s", "k")) << "a failed deletion is not reported";
    }
    EXPECT_EQ(Bytes(m_path), before);
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
    EXPECT_EQ(Names(), std::set<std::string>{"config.ini"}) << "no temporary file is left";
}

TEST_F(IniSafety, AReplaceLeavesNoTemporaryFile)
{
    IniFile ini(m_path);
    for (int i = 0; i < 5; ++i)
        ini.WriteInteger("s", "k" + std::to_string(i), i);
    ini.DeleteKey("s", "k0");
    EXPECT_EQ(Names(), std::set<std::string>{"config.ini"});
}

TEST_F(IniSafety, DeletingFromAMissingFileCreatesNothingAtAll)
{
    IniFile ini(m_path);
    ini.DeleteKey("s", "k");
    ini.EraseSection("s");
    EXPECT_TRUE(Names().empty());
}

TEST_F(IniSafety, DeletingWhatIsNotThereCreatesNoLockFile)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    IniFile ini(m_path);
    ini.DeleteKey("s", "j");
    ini.DeleteKey("t", "k");
    ini.EraseSection("t");
    EXPECT_EQ(Names(), std::set<std::string>{"config.ini"});
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=1\r\n");
}

TEST_F(IniSafety, TheFileKeepsItsPermissions)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    chmod(m_path.c_str(), 0640);
    IniFile(m_path).WriteString("s", "k", "2");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(0640));
}

TEST_F(IniSafety, ANewFileGetsTheUsualPermissions)
{
    Put(In("plain"), "");
    IniFile(m_path).WriteString("s", "k", "v");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::status(In("plain")).permissions());
}

TEST_F(IniSafety, ALinkIsFollowedAndStaysALink)
{
    Put(In("real.ini"), "[s]\r\nk=1\r\n");
    fs::create_symlink("real.ini", m_path);
    IniFile(m_path).WriteString("s", "k", "2");
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(Bytes(In("real.ini")), "[s]\r\nk=2\r\n");
}

TEST_F(IniSafety, ADanglingLinkGetsItsTargetCreated)
{
    fs::create_symlink(In("real.ini"), m_path);
    IniFile(m_path).WriteString("s", "k", "v");
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(Bytes(In("real.ini")), "[s]\r\nk=v\r\n");
}

TEST_F(IniSafety, AReadOnlyFileIsNotReplaced)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    chmod(m_path.c_str(), 0444);
    chmod(m_dir.path().toStdString().c_str(), 0777);
    EXPECT_TRUE(WriteRefusedAsUser());
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=1\r\n");
}

TEST_F(IniSafety, AFileThatCannotBeReadIsNotOverwritten)
{
    Put(m_path, "[s]\r\nother=keep\r\n");
    chmod(m_path.c_str(), 0222);
    chmod(m_dir.path().toStdString().c_str(), 0777);
    EXPECT_TRUE(WriteRefusedAsUser());
    EXPECT_EQ(Bytes(m_path), "[s]\r\nother=keep\r\n");
}

TEST_F(IniSafety, AFolderAtThePathReadsAsMissingAndCannotBeWritten)
{
    fs::create_directory(m_path);
    IniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("s", "k", "def"), "def");
    EXPECT_THROW(ini.WriteString("s", "k", "v"), IniWriteError);
    EXPECT_THROW(ini.EraseSection("s"), IniWriteError);
}

TEST_F(IniSafety, WritingTheValueTheFileHoldsDoesNotReplaceIt)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    struct stat before {};
    stat(m_path.c_str(), &before);
    IniFile(m_path).WriteString("S", "K", "1");
    struct stat after {};
    stat(m_path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(IniSafety, AChangeIsSeenByEveryOtherObjectAtOnce)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    IniFile writer(m_path);
    const IniFile reader(m_path);
    const IniFile otherSpelling(m_dir.path().toStdString() + "/./config.ini");
    EXPECT_EQ(reader.ReadString("s", "k", ""), "1");
    EXPECT_EQ(otherSpelling.ReadString("s", "k", ""), "1");
    writer.WriteString("s", "k", "2");
    EXPECT_EQ(reader.ReadString("s", "k", ""), "2");
    EXPECT_EQ(otherSpelling.ReadString("s", "k", ""), "2");
}

TEST_F(IniSafety, AnotherProgramsRewriteOfTheSameSizeIsSeen)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    const IniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
    std::fstream(m_path, std::ios::in | std::ios::out | std::ios::binary).seekp(7).put('2');
    EXPECT_EQ(ini.ReadString("s", "k", ""), "2");
}

// A copy whose stamp matches the file is trusted only when the file's time lay well
// before the moment it was read: a same-size rewrite within one step of the file
// system clock keeps size, times and inode. The stored copy here differs from the
// file under the same stamp, as after such a rewrite.
TEST_F(IniSafety, ACopyReadWithinOneClockStepOfTheFileTimeIsReadAgain)
{
    Put(m_path, "[s]\r\nk=real\r\n");
    IniSnapshot stale = IniSnapshot::Read(m_path, nullptr);
    stale.trusted = false; // read within the step
    stale.bytes = std::make_shared<const std::string>("[s]\r\nk=past\r\n");
    stale.document = std::make_shared<const IniDocument>(stale.bytes);
    IniCache::Instance().Remember(m_path, std::make_shared<const IniSnapshot>(stale));
    EXPECT_EQ(IniFile(m_path).ReadString("s", "k", ""), "real");

    stale.trusted = true; // what a cache without the rule would do
    IniCache::Instance().Remember(m_path, std::make_shared<const IniSnapshot>(stale));
    EXPECT_EQ(IniFile(m_path).ReadString("s", "k", ""), "past") << "the stamp alone decides for a settled copy";
}

TEST_F(IniSafety, ACopyOfAFileWhoseTimeIsNotPastIsNotTrusted)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + 10, 0}}; // as a skewed file server might set it
    ASSERT_EQ(utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
    EXPECT_FALSE(IniSnapshot::Read(m_path, nullptr).trusted);
}

TEST_F(IniSafety, ACopyOfASettledFileIsTrusted)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    bool trusted = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!trusted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        trusted = IniSnapshot::Read(m_path, nullptr).trusted;
    }
    EXPECT_TRUE(trusted);
}

TEST_F(IniSafety, AWriterWaitsForTheLock)
{
    Put(m_path, "[s]\r\nk=1\r\n");
    IniFile(m_path).WriteString("s", "k", "2");
    FolderLock other; // as another instance's write holds it
    ASSERT_EQ(other.TryLock(IniFileLock::LockFileOf(m_path), m_path), FolderLock::Attempt::Taken);

    std::thread writer([&] { IniFile(m_path).WriteString("s", "k", "3"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=2\r\n") << "written while another holds the lock";
    other.UnlockAndRemove(IniFileLock::LockFileOf(m_path));
    writer.join();
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=3\r\n");
}

} // namespace
