// Several processes writing one file at the same time lose nothing on Windows too: the
// lock (LockFileEx on the hidden lock file) and the replace hold between processes, not
// only between handles of one process, and the file's name never goes missing meanwhile.
//
// The writers are this test program again, started with a filter that runs only
// WindowsIniWriter.Run and with its task in the environment.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "support/core/ini_writer_tasks.h"

namespace {

constexpr int kWriters = 4;
constexpr int kKeys = 30;
constexpr int kRounds = 30;
const char* const kTaskVariable = "TAVOLIN_INI_WRITER_TASK";

enum class Task { DistinctKeys, Counter };

// Each writer deletes its own keys of "old" (a delete never creates the file) and
// writes its keys into "shared" and a section of its own.
void WriteDistinctKeys(const std::string& path, int writer)
{
    IniFile ini(path);
    for (int i = 0; i < kKeys; ++i) {
        ini.DeleteKey("old", WriterKey(writer, i));
        ini.WriteString("shared", WriterKey(writer, i), WriterValue(writer, i));
        ini.WriteString("own" + std::to_string(writer), WriterKey(writer, i), WriterValue(writer, i));
    }
}

struct WritersRun {
    std::vector<int> codes; // a writer that did not end in two minutes counts as 99
    int vanished = 0;       // times the file, once there, was looked for and missing
};

// Starts the writers, lets them begin together (they wait for the start file) and
// looks for the file all the while they run.
WritersRun RunWriters(const QString& path, Task task)
{
    const QString startFile = path + QStringLiteral(".start");
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kTaskVariable),
                           QStringLiteral("%1|%2|%3").arg(static_cast<int>(task)).arg(writer).arg(path));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=WindowsIniWriter.Run"), QStringLiteral("--gtest_brief=1")});
        writers.push_back(std::move(process));
    }
    QFile(startFile).open(QIODevice::WriteOnly);
    WritersRun run;
    QElapsedTimer clock;
    clock.start();
    bool existed = QFile::exists(path);
    for (const auto& process : writers) {
        while (process->state() != QProcess::NotRunning && !clock.hasExpired(120000)) {
            const bool exists = QFile::exists(path);
            run.vanished += existed && !exists ? 1 : 0;
            existed = existed || exists;
            process->waitForFinished(1);
        }
        const bool ended = process->state() == QProcess::NotRunning && process->exitStatus() == QProcess::NormalExit;
        run.codes.push_back(ended ? process->exitCode() : 99);
        process->kill();
    }
    return run;
}

class WindowsIniProcesses : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    QString m_path = m_dir.path() + QStringLiteral("/config.ini");
    std::string m_file = m_path.toStdString();
};

TEST_F(WindowsIniProcesses, WritersOfDistinctKeysLoseNone)
{
    {
        IniFile ini(m_file);
        IniTransaction filling(ini);
        for (int writer = 0; writer < kWriters; ++writer)
            for (int i = 0; i < kKeys; ++i)
                ini.WriteString("old", WriterKey(writer, i), "x");
        filling.Commit();
    }
    const WritersRun run = RunWriters(m_path, Task::DistinctKeys);
    ASSERT_EQ(run.codes, std::vector<int>(kWriters, 0));
    EXPECT_EQ(run.vanished, 0) << "a reader took the library for missing while it was replaced";
    const IniFile ini(m_file);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int i = 0; i < kKeys; ++i) {
            EXPECT_EQ(ini.ReadString("shared", WriterKey(writer, i), "<lost>"), WriterValue(writer, i));
            EXPECT_EQ(ini.ReadString("own" + std::to_string(writer), WriterKey(writer, i), "<lost>"),
                      WriterValue(writer, i));
        }
    }
    EXPECT_TRUE(ini.ReadSectionValues("old").empty()) << "no delete lost";
}

TEST_F(WindowsIniProcesses, ExclusiveTransactionsLoseNoIncrement)
{
    const WritersRun run = RunWriters(m_path, Task::Counter);
    ASSERT_EQ(run.codes, std::vector<int>(kWriters, 0));
    EXPECT_EQ(run.vanished, 0) << "a reader took the library for missing while it was replaced";
    const IniFile ini(m_file);
    EXPECT_EQ(ini.ReadInteger("count", "n", 0), kWriters * kRounds);
    EXPECT_EQ(ini.ReadSectionValues("taken").size(), std::size_t{kWriters * kRounds});
}

// The writer's side: runs only in a process started by RunWriters.
TEST(WindowsIniWriter, Run)
{
    const QStringList task = qEnvironmentVariable(kTaskVariable).split(u'|');
    if (task.size() != 3)
        GTEST_SKIP() << "runs only as a writer process";
    const QString path = task[2];
    while (!QFile::exists(path + QStringLiteral(".start")))
        QThread::msleep(1);
    if (task[0].toInt() == static_cast<int>(Task::Counter))
        CountUp(path.toStdString(), kRounds);
    else
        WriteDistinctKeys(path.toStdString(), task[1].toInt());
}

} // namespace
