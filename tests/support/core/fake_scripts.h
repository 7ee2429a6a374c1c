#pragma once

// A temporary program folder with a script folder "vbs/" for tests that run small
// fake scripts (POSIX sh). Header only, so both core and window tests can use it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

class ScriptFolder {
public:
    // The program folder is <temp>/<subfolder>; the default has a blank in it, so
    // every test also checks that a blank in the folder path splits nothing.
    explicit ScriptFolder(const std::string& subfolder = "Mein Programm/")
    {
        m_program = m_temp.path().toStdString() + "/" + subfolder;
        QDir().mkpath(QString::fromStdString(vbsPath()));
        // Closed to others whatever the umask, as the program wants its scripts when
        // it runs with root rights (the tests run as root).
        chmod(m_program.c_str(), 0755);
        chmod(vbsPath().c_str(), 0755);
    }

    std::string programFolder() const { return m_program; }
    std::string vbsPath() const { return m_program + "vbs/"; }
    std::string path(const std::string& name) const { return vbsPath() + name; }

    // Writes an executable script with an interpreter line and the given body.
    void writeScript(const std::string& name, const std::string& body) const
    {
        write(name, "#!/bin/sh\n" + body);
        chmod(path(name).c_str(), 0755);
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

    void write(const std::string& name, const std::string& bytes) const
    {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path(name);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string read(const std::string& name) const
    {
        QFile file(QString::fromStdString(path(name)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    bool exists(const std::string& name) const
    {
        struct stat info;
        return stat(path(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

private:
    QTemporaryDir m_temp;
    std::string m_program;
};
