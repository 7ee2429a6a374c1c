#pragma once

// Program folders for the window benchmarks: config.ini with 26 nodes of 400 entries
// each (all six keys per entry, Windows-1252, CR LF; about 1.5 MB) or another size, and
// an empty adapter file, so the window starts without a discovery run.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "util/pc_name.h"

inline std::string BenchLibrary(int nodes = 26, int entries = 400)
{
    std::string text;
    for (int node = 0; node < nodes; ++node) {
        const std::string net = std::to_string(node);
        text += "[" + std::string(1, static_cast<char>('A' + node)) + "]\r\nRoot=Standort " + net + "\r\n";
        for (int n = 0; n < entries; ++n) {
            const std::string e = std::to_string(n);
            const std::string host = std::to_string(n % 250 + 2);
            // Titles out of order, so the sort has work to do.
            text += e + "Titel=Messplatz " + std::to_string((n * 7919) % entries) + "\r\n";
            text += e + "IP=192.168." + net + "." + host + "\r\n" + e + "DNS=192.168." + net + ".1\r\n";
            text += e + "GW=192.168." + net + ".1\r\n" + e + "Subnet=255.255.255.0\r\n";
            text += e + "Hinweis=Tisch am Fenster, Raum " + host + "\r\n";
        }
    }
    return text;
}

// The temporary folders this process made, removed when it ends normally (a measured
// child that ends at once leaves them to the parent that made them).
struct BenchFolders {
    std::vector<std::string> made;
    ~BenchFolders()
    {
        std::error_code ignored;
        for (const std::string& folder : made)
            std::filesystem::remove_all(folder, ignored);
    }
};

// A fresh temporary folder named after `prefix`, removed when the process ends; ends
// in '/'.
inline std::string MakeBenchFolder(const std::string& prefix)
{
    static BenchFolders folders;
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    folders.made.push_back(pattern);
    return pattern + "/";
}

// A fresh folder with the adapter file and, unless `entries` is 0, a library of
// `nodes` x `entries`; ends in '/'.
inline std::string MakeBenchProgramFolder(int nodes, int entries)
{
    const std::string path = MakeBenchFolder("tavolin_bench");
    if (entries > 0)
        std::ofstream(path + "config.ini", std::ios::binary) << BenchLibrary(nodes, entries);
    std::ofstream(path + GetPCName() + ".ini", std::ios::binary) << "";
    return path;
}

inline std::string MakeBenchProgramFolder(bool withLibrary)
{
    return MakeBenchProgramFolder(26, withLibrary ? 400 : 0);
}

// The folder with the library, made once per process.
inline const std::string& BenchProgramFolder()
{
    static const std::string folder = MakeBenchProgramFolder(true);
    return folder;
}

// A folder without config.ini, made once per process.
inline const std::string& BenchEmptyProgramFolder()
{
    static const std::string folder = MakeBenchProgramFolder(false);
    return folder;
}
