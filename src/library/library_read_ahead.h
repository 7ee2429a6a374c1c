#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/library_reader.h"
#include "platform/ini/ini_file.h"

// The library as the tree shows it: every node and entry of one version of the file
// (ReadLibrary), in the tree's order (SortLibrary).
std::vector<LibraryNode> LoadSortedLibrary(const IniView& ini);

// The first load of the tree, done ahead on a thread of its own while the window is
// being built: at start reading and sorting a large library would otherwise wait for
// the window, and the window for them. The destructor waits for the thread (as the
// future of std::async does).
class LibraryReadAhead {
public:
    // Starts reading the library file at `path`.
    explicit LibraryReadAhead(const std::string& path);

    // The library read ahead, waiting for it, when `current` is the version of the file
    // it was read from; nullopt when the file has changed since, when the read ahead
    // failed (the caller's own load meets the error again and reports it) and on every
    // later call.
    std::optional<std::vector<LibraryNode>> Take(const IniView& current);

private:
    struct Loaded {
        IniView view;
        std::vector<LibraryNode> library;
    };

    std::future<Loaded> m_loaded;
};

// Starts reading the library (config.ini) of the program folder.
std::unique_ptr<LibraryReadAhead> ReadLibraryAhead(const std::string& programFolder);
