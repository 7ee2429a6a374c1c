#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The lines a script left in its output file, at most a bounded number of them, so
// that a runaway script cannot stall the program with megabytes of output.
struct ScriptOutput {
    bool found = false;             // the file existed
    std::vector<std::string> lines; // as read, in Windows-1252
    bool cut = false;               // the file held more than the bound
};

inline constexpr std::size_t kMaxOutputLines = 10000;

// Reads up to maxLines lines of the file at path into output and deletes the file;
// a missing file leaves output.found false. A failing read raises InOutError with the
// lines read so far in output and the file kept.
void ReadScriptOutput(const std::string& path, std::size_t maxLines, ScriptOutput& output);
