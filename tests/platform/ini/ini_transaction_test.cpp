// Transactions: several changes read back at once through their IniFile and written
// as one replace of the file, applied to the file as it is at Commit().
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>

#include "support/core/failing_writes.h"

namespace {

class IniTransactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(m_watch, 0);
        ASSERT_GE(inotify_add_watch(m_watch, m_dir.path().toStdString().c_str(), IN_CREATE), 0);
    }
    void TearDown() override { close(m_watch); }

    void Put(const std::string& bytes)
    {
        std::ofstream(m_path, std::ios::binary) << bytes;
        Replaces(); // not counted
    }

    std::string Bytes() const
    {
        std::ostringstream bytes;
        bytes << std::ifstream(m_path, std::ios::binary).rdbuf();
        return bytes.str();
    }

    // How often config.ini was replaced since the last call: each replace writes a
    // temporary file of its own name first. (Renames onto the same name are no good
    // to count: inotify merges identical events in a row.)
    int Replaces() const
    {
        int count = 0;
        alignas(inotify_event) char buffer[8192];
        ssize_t got = 0;
        while ((got = read(m_watch, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::string(event->name).ends_with(".tmp"))
                    ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

    QTemporaryDir m_dir;
    std::string m_path = m_dir.path().toStdString() + "/config.ini";
    int m_watch = -1;
};

TEST_F(IniTransactions, ChangesAreReadBackBeforeCommitAndWrittenInOneReplace)
{
    Put("[A]\r\nRoot=a\r\n0Titel=x\r\n");
    IniFile ini(m_path);
    IniTransaction transaction(ini);
    ini.WriteString("A", "0Titel", "y");
    ini.WriteString("B", "Root", "b");
    ini.DeleteKey("A", "Root");
    EXPECT_EQ(ini.ReadString("A", "0Titel", ""), "y");
    EXPECT_EQ(ini.ReadString("B", "Root", ""), "b");
    EXPECT_EQ(ini.ReadString("A", "Root", "*"), "*");
    EXPECT_EQ(ini.ReadSectionValues("A"), std::vector<std::string>{"0Titel=y"});
    EXPECT_EQ(IniFile(m_path).ReadString("A", "0Titel", ""), "x") << "others see nothing before Commit";
    EXPECT_EQ(Replaces(), 0);
    transaction.Commit();
    EXPECT_EQ(Replaces(), 1);
    EXPECT_EQ(Bytes(), "[A]\r\n0Titel=y\r\n[B]\r\nRoot=b\r\n");
}

TEST_F(IniTransactions, WithoutATransactionEveryChangeIsItsOwnReplace)
{
    IniFile ini(m_path);
    ini.WriteString("A", "k", "1");
    ini.WriteString("A", "j", "2");
    EXPECT_EQ(Replaces(), 2);
}

TEST_F(IniTransactions, AnUncommittedTransactionIsDiscarded)
{
    Put("[A]\r\nk=1\r\n");
    IniFile ini(m_path);
    {
        IniTransaction transaction(ini);
        ini.WriteString("A", "k", "2");
        ini.EraseSection("A");
    }
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
    EXPECT_EQ(Bytes(), "[A]\r\nk=1\r\n");
    EXPECT_EQ(Replaces(), 0);
}

TEST_F(IniTransactions, CommitKeepsWhatOtherWritersChangedMeanwhile)
{
    Put("[A]\r\nk=1\r\nj=1\r\n");
    IniFile ini(m_path);
    IniTransaction transaction(ini);
    ini.WriteString("A", "k", "2");
    ini.WriteString("A", "j", "2");
    IniFile other(m_path);
    other.WriteString("A", "x", "other");
    other.WriteString("A", "j", "other");
    transaction.Commit();
    EXPECT_EQ(Bytes(), "[A]\r\nk=2\r\nj=2\r\nx=other\r\n");
}

TEST_F(IniTransactions, ANodeMovesInOneStep)
{
    Put("[A]\r\nRoot=a\r\n0Titel=x\r\n[B]\r\nRoot=b\r\n[C]\r\nRoot=c\r\n0Titel=z\r\n");
    IniFile ini(m_path);
    IniTransaction transaction(ini);
    ini.EraseSection("B");
    const std::vector<std::string> moved = ini.ReadSectionValues("C");
    ini.EraseSection("C");
    for (const std::string& line : moved)
        ini.WriteString("B", line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    transaction.Commit();
    EXPECT_EQ(Replaces(), 1);
    EXPECT_EQ(Bytes(), "[A]\r\nRoot=a\r\n0Titel=x\r\n[B]\r\nRoot=c\r\n0Titel=z\r\n");
}

TEST_F(IniTransactions, AStepDiscardsOnlyItsOwnChanges)
{
    IniFile ini(m_path);
    IniTransaction outer(ini);
    ini.WriteString("A", "k", "1");
    {
        IniTransaction step(ini);
        ini.WriteString("A", "k", "2");
        ini.WriteString("A", "j", "2");
        EXPECT_EQ(ini.ReadString("A", "k", ""), "2");
    }
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "j", "*"), "*");
    {
        IniTransaction step(ini);
        ini.WriteString("A", "i", "3");
        step.Commit();
    }
    EXPECT_EQ(Replaces(), 0) << "a step's Commit writes nothing";
    outer.Commit();
    EXPECT_EQ(Bytes(), "[A]\r\nk=1\r\ni=3\r\n");
}

TEST_F(IniTransactions, DiscardingTheOuterTransactionDropsCommittedSteps)
{
    IniFile ini(m_path);
    {
        IniTransaction outer(ini);
        IniTransaction step(ini);
        ini.WriteString("A", "k", "1");
        step.Commit();
    }
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(IniTransactions, AFailedCommitLeavesTheFileAndEndsTheTransaction)
{
    Put("[A]\r\nk=1\r\n");
    IniFile ini(m_path);
    IniTransaction transaction(ini);
    ini.WriteString("A", "k", "2");
    ini.WriteString("B", "j", "3");
    {
        const FailingWrites failing;
        EXPECT_THROW(transaction.Commit(), IniWriteError);
    }
    EXPECT_EQ(Bytes(), "[A]\r\nk=1\r\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
    EXPECT_NO_THROW(transaction.Commit()) << "nothing is left to write";
    EXPECT_EQ(Bytes(), "[A]\r\nk=1\r\n");
}

TEST_F(IniTransactions, ARefusedChangeLeavesTheOthers)
{
    IniFile ini(m_path);
    IniTransaction transaction(ini);
    ini.WriteString("A", "k", "1");
    EXPECT_THROW(ini.WriteString("A", "j", "a\nb"), IniWriteError);
    transaction.Commit();
    EXPECT_EQ(Bytes(), "[A]\r\nk=1\r\n");
}

TEST_F(IniTransactions, DeletionsFromAMissingFileCreateNothing)
{
    IniFile ini(m_path);
    IniTransaction transaction(ini);
    ini.DeleteKey("A", "k");
    ini.EraseSection("A");
    transaction.Commit();
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path().toStdString()));
}

TEST_F(IniTransactions, UpdateFileDoesNotCommit)
{
    Put("[A]\r\nk=1\r\n");
    IniFile ini(m_path);
    IniTransaction transaction(ini);
    ini.WriteString("A", "k", "2");
    ini.UpdateFile();
    EXPECT_EQ(Bytes(), "[A]\r\nk=1\r\n");
}

TEST_F(IniTransactions, ExclusiveTransactionReadsTheFileAsItIsWhenOpened)
{
    Put("[A]\r\nk=1\r\n");
    IniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
    Put("[A]\r\nk=2\r\n");
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    EXPECT_EQ(ini.ReadString("A", "k", ""), "2");
    ini.WriteString("A", "k", "3");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "3");
    transaction.Commit();
    EXPECT_EQ(Replaces(), 1);
    EXPECT_EQ(Bytes(), "[A]\r\nk=3\r\n");
}

TEST_F(IniTransactions, ExclusiveTransactionInAMissingFolderRaisesTheWriteError)
{
    IniFile ini(m_dir.path().toStdString() + "/missing/config.ini");
    EXPECT_THROW(IniTransaction(ini, IniIsolation::Exclusive), IniWriteError);
}

} // namespace
