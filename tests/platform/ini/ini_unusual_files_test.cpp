// What is not a regular file reads as empty without waiting and is never written; the
// temporary files of killed writers are cleared away by the next writer.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/core/table_helpers.h"

namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process; its exit code, or -1 when it did not end within ten
// seconds (it was blocked, and is killed).
int InChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 10000);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

struct SpecialRow {
    const char* rule;
    std::function<void(const std::string& path)> make;
};

class IniSpecialFile : public ::testing::TestWithParam<SpecialRow> {
protected:
    QTemporaryDir m_dir;
    std::string m_path = m_dir.path().toStdString() + "/config.ini";
};

TEST_P(IniSpecialFile, ReadsAsEmptyAtOnceAndIsNotWritten)
{
    GetParam().make(m_path);
    const fs::file_type type = fs::status(m_path).type();
    EXPECT_EQ(InChild([&] {
                  const IniFile ini(m_path);
                  if (ini.ReadString("s", "k", "def") != "def" || ini.SectionExists("s"))
                      return 1;
                  try {
                      IniFile(m_path).WriteString("s", "k", "v");
                      return 2;
                  } catch (const IniWriteError&) {
                  }
                  try {
                      IniFile writer(m_path);
                      IniTransaction transaction(writer, IniIsolation::Exclusive);
                      writer.WriteString("s", "k", "v");
                      transaction.Commit();
                      return 3;
                  } catch (const IniWriteError&) {
                  }
                  return 0;
              }),
              0);
    EXPECT_EQ(fs::status(m_path).type(), type) << "the path still names what it named";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IniSpecialFile,
    ::testing::Values(
        SpecialRow{"a FIFO nobody writes", [](const std::string& p) { mkfifo(p.c_str(), 0666); }},
        SpecialRow{"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
        SpecialRow{"a link to a terminal device", [](const std::string& p) { fs::create_symlink("/dev/tty", p); }},
        SpecialRow{"a folder", [](const std::string& p) { fs::create_directory(p); }}),
    [](const auto& info) { return RowName(info.param.rule); });

class IniAbandonedTemporaries : public ::testing::Test {
protected:
    std::string In(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }

    void Put(const std::string& name, int ageSeconds) const
    {
        std::ofstream(In(name), std::ios::binary) << "[s]\r\nk=half";
        const timespec times[2] = {{time(nullptr) - ageSeconds, 0}, {time(nullptr) - ageSeconds, 0}};
        utimensat(AT_FDCWD, In(name).c_str(), times, 0);
    }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path().toStdString()))
            names.insert(entry.path().filename().string());
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(IniAbandonedTemporaries, TheNextWriterRemovesOnlyItsFilesOldTemporaries)
{
    std::ofstream(In("config.ini"), std::ios::binary) << "[s]\r\nk=1\r\n";
    Put(".config.ini.4711-1.tmp", 120);                 // a killed writer's: removed
    Put(".config.ini.4711-2.tmp", 5);                   // may still be written: kept
    Put(".config.ini.notes.tmp", 120);                  // not a name the engine gives: kept
    Put(".other.ini.4711-3.tmp", 120);                  // another file's: kept
    Put("config.ini.4711-4.tmp", 120);                  // not hidden, so not the engine's: kept
    fs::create_directory(In(".config.ini.4711-5.tmp")); // not a file: kept
    fs::last_write_time(In(".config.ini.4711-5.tmp"), fs::file_time_type::clock::now() - std::chrono::hours(1));

    IniFile(In("config.ini")).WriteString("s", "k", "2");
    EXPECT_EQ(Names(),
              (std::set<std::string>{"config.ini", ".config.ini.4711-2.tmp", ".config.ini.notes.tmp",
                                     ".other.ini.4711-3.tmp", "config.ini.4711-4.tmp", ".config.ini.4711-5.tmp"}));
}

} // namespace
