// The real executable started with arguments: it runs the command without a display,
// in the locale's character set, and ends with the command's status.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

#include "support/core/library_file.h"
#include "util/pc_name.h"

namespace {

struct Finished {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString built = qEnvironmentVariable("TAVOLIN_EXECUTABLE");
        ASSERT_FALSE(built.isEmpty()) << "TAVOLIN_EXECUTABLE is not set";
        program = folder.filePath(QStringLiteral("tavolin"));
        ASSERT_TRUE(QFile::copy(built, program));
        std::ofstream(folder.filePath(QStringLiteral("config.ini")).toStdString(), std::ios::binary)
            << LibraryFile::Crlf({"[A]", "Root=B\xfcro", "0Titel=Platz 1", "0IP=10.0.0.1"});
        std::ofstream(folder.filePath(QString::fromStdString(GetPCName() + ".ini")).toStdString(), std::ios::binary)
            << LibraryFile::Crlf({"[Adapter1]", "Beschreibung=K\xe4rtchen (eth9)"});
    }

    Finished Run(const QStringList& arguments, const QString& locale)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("LC_ALL"), locale);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QTemporaryDir folder;
    QString program;
};

TEST_F(Program, ListsWithoutADisplayInUtf8)
{
    const Finished run = Run({QStringLiteral("--list")}, QStringLiteral("C.UTF-8"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("IP-Konfigurationen:\n\"B\xc3\xbcro\"\n"
                                  "  \"Platz 1\" | IP-Adresse: 10.0.0.1 | Subnet-Mask:  | Gateway:  | DNS-Server:  | "
                                  "Hinweis: \n\nNetzwerk-Adapter:\n* 1: K\xc3\xa4rtchen (eth9)\n"));
}

TEST_F(Program, WritesTheCLocalesAscii)
{
    const Finished run = Run({QStringLiteral("--list")}, QStringLiteral("C"));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("\"B?ro\"\n")) << run.out.toStdString();
}

TEST_F(Program, EndsWithTheCommandsStatus)
{
    EXPECT_EQ(Run({QStringLiteral("--bogus")}, QStringLiteral("C.UTF-8")).status, 2);
    EXPECT_EQ(Run({QStringLiteral("--apply"), QStringLiteral(u"Büro"), QStringLiteral("x")}, QStringLiteral("C.UTF-8"))
                  .status,
              3);
    const Finished run =
        Run({QStringLiteral("--show"), QStringLiteral("--adapter"), QStringLiteral("2")}, QStringLiteral("C.UTF-8"));
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(run.err.startsWith(QByteArray("Netzwerk-Adapter \xe2\x80\x9e"
                                              "2\xe2\x80\x9c nicht gefunden.")))
        << run.err.toStdString();
}

} // namespace
