// A writer killed at a random moment leaves the old file or the new one, never a torn one.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Kills a writing child with SIGKILL at random moments and compares the file with the versions
// that may then be there. The child announces each value through a pipe before and after writing
// it. After the kill the parent drains the pipe into a Progress, rebuilds the complete expected
// file for the finished and the begun value, and accepts either one. The value found is where the
// next round starts, so all rounds work on the same file.
constexpr int kRounds = 30;

// Values of very different lengths, so a torn file would show in its size too.
std::string ValueOf(int i)
{
    // For example 2 * 7919 % 3000 = 838, so value 2 is the digit 2 and 838 times x.
    return std::to_string(i) + std::string(static_cast<std::size_t>(i * 7919 % 3000), 'x');
}

// Adds about 37,000 bytes that no write changes, so a file cut short or mixed from two versions
// differs from both expected texts.
std::string Filler()
{
    std::string filler = "[fill]\r\n";
    for (int i = 0; i < 2000; ++i)
        filler += "f" + std::to_string(i) + "=filler text\r\n";
    return filler;
}

std::string FileWith(int i)
{
    return "; the key below is rewritten\r\n[s]\r\nk=" + ValueOf(i) + "\r\n" + Filler();
}

std::string Bytes(const std::string& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Tells the parent before and after each write which value it is (after: negated).
[[noreturn]] void WriteForever(const std::string& path, int first, int report)
{
    IniFile ini(path);
    for (int i = first; i < first + 100000; ++i) {
        // The sign tells the two messages apart, so values must be above zero; the first one
        // written is 2.
        const int done = -i;
        if (write(report, &i, sizeof i) != sizeof i)
            _exit(2);
        ini.WriteString("s", "k", ValueOf(i));
        if (write(report, &done, sizeof done) != sizeof done)
            _exit(2);
    }
    _exit(0);
}

struct Progress {
    int started = 0;
    int done = 0;
};

// Reads up to end of file, which comes only when the child is dead and the parent has closed its
// own write end; otherwise this would block.
Progress Drain(int report, Progress progress)
{
    int message = 0;
    while (read(report, &message, sizeof message) == sizeof message) {
        if (message > 0)
            progress.started = message;
        else
            progress.done = -message;
    }
    return progress;
}

TEST(IniCrash, AKilledWriterLeavesTheLastOrThePreviousValue)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/config.ini";
    std::ofstream(path, std::ios::binary) << FileWith(1);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int last = 1;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            WriteForever(path, last + 1, pipeFds[1]);
        }
        close(pipeFds[1]);
        // The kill comes at a random moment after the first write has begun.
        Progress progress{0, last};
        // Blocks until the child has announced its first value, so the time it takes to start does
        // not use up the delay.
        ASSERT_EQ(read(pipeFds[0], &progress.started, sizeof progress.started), sizeof progress.started);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        progress = Drain(pipeFds[0], progress);
        close(pipeFds[0]);

        const std::string bytes = Bytes(path);
        const bool previous = bytes == FileWith(progress.done);
        // After the messages 2, -2, 3 the file may hold 2 or 3. After 2, -2 no write was under
        // way, and only 2 is accepted.
        const bool next = progress.started > progress.done && bytes == FileWith(progress.started);
        ASSERT_TRUE(previous || next) << "round " << round << ": " << bytes.size() << " bytes after value "
                                      << progress.done << " (writing " << progress.started << ")";
        last = next ? progress.started : progress.done;
        ASSERT_EQ(IniFile(path).ReadString("s", "k", ""), ValueOf(last));
    }
    EXPECT_GT(last, 1) << "the writer never finished a write: nothing was tested";
}

} // namespace
