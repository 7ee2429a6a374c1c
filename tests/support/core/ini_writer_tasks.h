#pragma once

// What the concurrency tests' writer processes do to one INI file, on both platforms.
// Header only.

#include <string>

#include "platform/ini/ini_file.h"

inline std::string WriterKey(int writer, int i)
{
    return "p" + std::to_string(writer) + "k" + std::to_string(i);
}

inline std::string WriterValue(int writer, int i)
{
    return "v" + std::to_string(writer) + "." + std::to_string(i);
}

// A read that decides a write (a free number, a counter): counts "n" in [count] up
// `rounds` times, each number also taken as a key of [taken]. No increment may be lost.
inline void CountUp(const std::string& path, int rounds)
{
    IniFile ini(path);
    for (int round = 0; round < rounds; ++round) {
        IniTransaction transaction(ini, IniIsolation::Exclusive);
        const int next = ini.ReadInteger("count", "n", 0) + 1;
        ini.WriteInteger("count", "n", next);
        ini.WriteString("taken", std::to_string(next), "1");
        transaction.Commit();
    }
}
