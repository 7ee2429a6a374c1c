#pragma once

// A temporary program folder with its script folder "vbs/", for every test that needs
// files beside the program: the library, the adapter file, small fake scripts (POSIX
// sh). Header only. The free helpers read and write whole files by path.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// Every line followed by CR LF, as the files stand on the Windows computers that share them.
inline std::string Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A file's bytes; empty when it does not exist.
inline std::string FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Replaces the file's bytes; the test fails when it cannot.
inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size())) << path;
}

class ProgramFolder {
public:
    // The program folder is <temp>/<subfolder>; the default has a blank in it, so
    // every test also checks that a blank in the folder path splits nothing.
    explicit ProgramFolder(const std::string& subfolder = "Mein Programm/")
    {
        m_program = m_temp.path().toStdString() + "/" + subfolder;
        QDir().mkpath(QString::fromStdString(vbsPath()));
        // Closed to others whatever the umask, as the program wants its scripts when
        // it runs with root rights (the tests run as root).
        SetMode755(m_program);
        SetMode755(vbsPath());
    }

    // Ends in '/'.
    std::string programFolder() const { return m_program; }
    std::string vbsPath() const { return m_program + "vbs/"; }

    // The files of the script folder, by name.
    std::string path(const std::string& name) const { return vbsPath() + name; }
    void write(const std::string& name, const std::string& bytes) const { WriteFileBytes(path(name), bytes); }
    std::string read(const std::string& name) const { return FileBytes(path(name)); }
    bool exists(const std::string& name) const { return QFileInfo(QString::fromStdString(path(name))).isFile(); }

    // Writes an executable script with an interpreter line and the given body.
    void writeScript(const std::string& name, const std::string& body) const
    {
        write(name, "#!/bin/sh\n" + body);
        SetMode755(path(name));
    }

    // A script that records its own path and its arguments in "<name>.args"
    // (each followed by a zero byte), runs body, then creates the marker "ok".
    void writeRecordingScript(const std::string& name, const std::string& body = "") const
    {
        writeScript(name, "dir=\"${0%/*}\"\n"
                          "for a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done > \"$dir/" +
                              name + ".args\"\n" + body + "\n: > \"$dir/ok\"\n");
    }

    // What a recording script received: its path, then its arguments.
    std::vector<std::string> recordedArguments(const std::string& name) const
    {
        std::vector<std::string> arguments;
        std::string current;
        for (char c : read(name + ".args")) {
            if (c == '\0')
                arguments.push_back(std::exchange(current, std::string()));
            else
                current += c;
        }
        return arguments;
    }

private:
    static void SetMode755(const std::string& path)
    {
        QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                                QFile::ExeOther);
    }

    QTemporaryDir m_temp;
    std::string m_program;
};
