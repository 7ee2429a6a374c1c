// One library, the same bytes on Linux and on Windows: this test runs on both, so a
// config.ini written by either reads the same on the other.
#include "platform/ini/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What the edits below leave, byte for byte (Windows-1252, CR LF).
const std::string kWritten = "[A]\r\n"
                             "Root=B\xFCro \xC4nderung\r\n"
                             "1Titel=Platz  1\r\n"
                             "1IP=10.0.0.1\r\n"
                             "1Hinweis=\x80 \"zitiert\" ; kein Kommentar\r\n"
                             "[C]\r\n"
                             "Root=Labor\r\n";

// Makes the edits that must end in kWritten. They include a key and a section that are removed
// again, so the test covers deletion as well as writing. The IniFile is gone when the function
// returns, before the test reads the file.
void WriteLibrary(const std::string& path)
{
    IniFile ini(path);
    ini.WriteString("A", "Root", "B\xFCro \xC4nderung");
    ini.WriteString("A", "1Titel", "Platz  1");
    ini.WriteString("A", "1IP", "10.0.0.1");
    ini.WriteString("A", "1DNS", "8.8.8.8");
    ini.WriteString("A", "1Hinweis", "\x80 \"zitiert\" ; kein Kommentar");
    ini.WriteString("B", "Root", "weg");
    ini.WriteString("C", "Root", "Labor");
    // The key stands between two others, and the section erased next does too; neither may leave
    // an empty line behind.
    ini.DeleteKey("A", "1DNS");
    ini.EraseSection("B");
}

TEST(IniBothPlatforms, WritesTheSameBytes)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/config.ini";
    WriteLibrary(path);
    QFile file(QString::fromStdString(path));
    // Opened without QIODevice::Text, which would turn CR LF into LF and hide a wrong line end.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), kWritten);
}

TEST(IniBothPlatforms, ReadsTheSameValues)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/config.ini";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kWritten.data(), static_cast<qint64>(kWritten.size()));
    // Closing writes out what QFile still buffers, so the IniFile finds the complete text.
    file.close();
    const IniFile ini(path);
    // Asks for "a" and "root" where the file has "A" and "Root": names are found whatever their
    // case.
    EXPECT_EQ(ini.ReadString("a", "root", "-"), "B\xFCro \xC4nderung");
    EXPECT_EQ(ini.ReadString("A", "1Titel", "-"), "Platz  1");
    EXPECT_EQ(ini.ReadString("A", "1Hinweis", "-"), "\x80 \"zitiert\" ; kein Kommentar");
    // The default comes back for a missing key, and "-" tells that apart from an empty value.
    EXPECT_EQ(ini.ReadString("A", "1DNS", "-"), "-");
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ini.ReadSectionValues("C"), std::vector<std::string>{"Root=Labor"});
}

} // namespace
