// Several processes writing one file at the same time lose nothing.
#include "platform/ini/ini_file.h"
#include "support/core/ini_writer_tasks.h"

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Forks a group of processes that write one INI file at the same moment, then reads the file back
// in the parent to see whether anything was lost. RunTogether starts the processes and collects
// their exit codes, the fixture owns the path and the check of the result, and each test supplies
// the body to run: plain writes, batches in transactions, or a counter. The exit codes are
// compared before the contents, so a writer that threw is reported apart from a lost key.
constexpr int kWriters = 4;
constexpr int kKeys = 40;

// Starts one process per writer; all begin together when the start pipe closes.
// Gives the exit codes.
std::vector<int> RunTogether(const std::function<void(int writer)>& body)
{
    // Nothing is ever written to this pipe. A child's read returns, with end of file, once the
    // last write end is closed.
    int start[2];
    // An empty result differs from the expected four zeros, so a failed pipe fails the test.
    if (pipe(start) != 0)
        return {};
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        if (child == 0) {
            // The child inherits a write end too. If it kept it open, its own read would never see
            // end of file.
            close(start[1]);
            char byte;
            (void)read(start[0], &byte, 1);
            try {
                body(writer);
            } catch (const std::exception&) {
                // _exit skips destructors: the child has a copy of the fixture, and its
                // QTemporaryDir would delete the folder the others still use.
                _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    std::vector<int> codes;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    return codes;
}

class IniConcurrency : public ::testing::Test {
protected:
    void ExpectEveryKey() const
    {
        const IniFile ini(m_path);
        for (int writer = 0; writer < kWriters; ++writer) {
            for (int i = 0; i < kKeys; ++i) {
                EXPECT_EQ(ini.ReadString("shared", WriterKey(writer, i), "<lost>"), WriterValue(writer, i));
                EXPECT_EQ(ini.ReadString("own" + std::to_string(writer), WriterKey(writer, i), "<lost>"),
                          WriterValue(writer, i));
            }
        }
        // ReadString gives the first of duplicate keys and so cannot show a second copy. The count
        // can: 4 writers with 40 keys make exactly 160 lines.
        EXPECT_EQ(ini.ReadSectionValues("shared").size(), std::size_t{kWriters * kKeys});
    }

    QTemporaryDir m_dir;
    std::string m_path = m_dir.path().toStdString() + "/config.ini";
};

TEST_F(IniConcurrency, WritersOfDistinctKeysLoseNoneStartingWithoutAFile)
{
    const std::vector<int> codes = RunTogether([&](int writer) {
        IniFile ini(m_path);
        for (int i = 0; i < kKeys; ++i) {
            ini.WriteString("shared", WriterKey(writer, i), WriterValue(writer, i));
            ini.WriteString("own" + std::to_string(writer), WriterKey(writer, i), WriterValue(writer, i));
        }
    });
    EXPECT_EQ(codes, std::vector<int>(kWriters, 0));
    ExpectEveryKey();
}

TEST_F(IniConcurrency, TransactionsOfDistinctKeysLoseNone)
{
    std::ofstream(m_path, std::ios::binary) << "; kept\r\n[shared]\r\nold=1\r\n";
    const std::vector<int> codes = RunTogether([&](int writer) {
        IniFile ini(m_path);
        // Ten transactions of four keys per writer. All of them delete "old", so after the first
        // commit the key is already gone and the delete must not fail.
        for (int i = 0; i < kKeys; i += 4) {
            IniTransaction transaction(ini);
            for (int j = i; j < i + 4; ++j) {
                ini.WriteString("shared", WriterKey(writer, j), WriterValue(writer, j));
                ini.WriteString("own" + std::to_string(writer), WriterKey(writer, j), WriterValue(writer, j));
            }
            ini.DeleteKey("shared", "old");
            transaction.Commit();
        }
    });
    EXPECT_EQ(codes, std::vector<int>(kWriters, 0));
    ExpectEveryKey();
    EXPECT_EQ(IniFile(m_path).ReadString("shared", "old", "<gone>"), "<gone>");
}

// A read that decides a write (a free number, a counter) must see the file as the write
// finds it: an exclusive transaction holds the lock from its first read to its commit.
TEST_F(IniConcurrency, ExclusiveTransactionsReadWhatTheyWriteOver)
{
    constexpr int kRounds = 60;
    const std::vector<int> codes = RunTogether([&](int) { CountUp(m_path, kRounds); });
    EXPECT_EQ(codes, std::vector<int>(kWriters, 0));
    const IniFile ini(m_path);
    // Had two processes read the same number, the total would end below 4 * 60 = 240.
    EXPECT_EQ(ini.ReadInteger("count", "n", 0), kWriters * kRounds) << "no increment lost";
    EXPECT_EQ(ini.ReadSectionValues("taken").size(), std::size_t{kWriters * kRounds});
}

} // namespace
