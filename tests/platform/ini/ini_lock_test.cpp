// Waiting for a lock that another program holds: bounded, the window kept painted, and
// a clear message with nothing written when the bound is reached.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Bytes(const std::string& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Another instance of the program in an exclusive transaction on the file, in a child
// process. It writes `key` and ends its transaction when Release() is called.
class Holder {
public:
    Holder(const std::string& path, const std::string& key)
    {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            throw std::runtime_error("pipe");
        m_child = fork();
        if (m_child == 0) {
            close(ready[0]);
            close(release[1]);
            IniFile ini(path);
            IniTransaction transaction(ini, IniIsolation::Exclusive);
            ini.WriteString("s", key, "held");
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1 || read(release[0], &byte, 1) < 0)
                _exit(2);
            transaction.Commit();
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char byte = 0;
        m_holding = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }

    ~Holder() { Release(); }

    bool Holding() const { return m_holding; }

    // Lets the holder commit and end; true when it did so cleanly.
    bool Release()
    {
        if (m_child <= 0)
            return false;
        close(m_release);
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_holding = false;
};

class IniLockWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(m_path, std::ios::binary) << "[s]\r\nk=1\r\n";
        SetIniLockWait(std::chrono::milliseconds(300));
        SetIniLockWaitHook([this] { ++m_hookCalls; });
    }

    void TearDown() override
    {
        SetIniLockWait(std::chrono::seconds(5));
        SetIniLockWaitHook({});
    }

    QTemporaryDir m_dir;
    std::string m_path = m_dir.path().toStdString() + "/config.ini";
    std::atomic<int> m_hookCalls{0};
};

TEST_F(IniLockWait, TheBoundEndsTheWaitWithAMessageAndNothingWritten)
{
    Holder holder(m_path, "other");
    ASSERT_TRUE(holder.Holding());
    IniFile ini(m_path);
    const std::string message = "Ein anderes Programm hält " + m_path + " gesperrt. Es wurde nichts geschrieben";
    try {
        ini.WriteString("s", "k", "2");
        FAIL() << "no error";
    } catch (const IniBusyError& error) {
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_THROW(IniTransaction(ini, IniIsolation::Exclusive), IniWriteError) << "a busy lock is a write error";
    EXPECT_THROW(ini.EraseSection("s"), IniBusyError);
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=1\r\n");
    EXPECT_GT(m_hookCalls.load(), 0) << "the window is repainted while waiting";

    ASSERT_TRUE(holder.Release());
    ini.WriteString("s", "k", "2");
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=2\r\nother=held\r\n") << "the holder's key is kept";
}

// The holder replaces the file, so the waiter first waits on a file that no longer has
// the name; it must lock and write the new one, keeping the holder's key.
TEST_F(IniLockWait, AWaiterLocksTheFileThatReplacedTheOneItWaitedFor)
{
    SetIniLockWait(std::chrono::seconds(30));
    Holder holder(m_path, "other");
    ASSERT_TRUE(holder.Holding());
    std::atomic<bool> waiting{false};
    SetIniLockWaitHook([&] { waiting = true; });
    std::thread writer([&] { IniFile(m_path).WriteString("s", "mine", "1"); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting.load(); }, 10000));
    EXPECT_TRUE(holder.Release());
    writer.join();
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=1\r\nother=held\r\nmine=1\r\n");
}

TEST_F(IniLockWait, ALockTakenAgainByItsHolderWaitsForNothing)
{
    IniFile ini(m_path);
    IniTransaction outer(ini, IniIsolation::Exclusive);
    IniFile(m_path).WriteString("s", "k", "2"); // another object of the same thread
    ini.WriteString("s", "j", "3");
    outer.Commit();
    EXPECT_EQ(Bytes(m_path), "[s]\r\nk=2\r\nj=3\r\n");
    EXPECT_EQ(m_hookCalls.load(), 0);
}

TEST_F(IniLockWait, AnExclusiveTransactionOnAMissingFileLeavesNoEmptyFile)
{
    const std::string path = m_dir.path().toStdString() + "/new.ini";
    IniFile ini(path);
    {
        IniTransaction reading(ini, IniIsolation::Exclusive);
        EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");
        reading.Commit();
    }
    EXPECT_FALSE(std::ifstream(path).good()) << "nothing written, nothing created";
    {
        IniTransaction writing(ini, IniIsolation::Exclusive);
        ini.WriteString("s", "k", "v");
        writing.Commit();
    }
    EXPECT_EQ(Bytes(path), "[s]\r\nk=v\r\n");
}

} // namespace
