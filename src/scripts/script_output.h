#pragma once

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The lines a script left in its output file, within bounds of lines, bytes and line
// length, so that a runaway script (megabytes of output, a line without end) can
// neither stall the program nor fill its memory.
struct ScriptOutput {
    enum class Cut { None, Lines, Bytes }; // which bound ended the reading early

    bool found = false;                 // the file existed
    std::vector<std::string> lines;     // as read, in Windows-1252
    std::vector<std::size_t> longLines; // the lines cut at kMaxLineLength (their indexes)
    Cut cut = Cut::None;                // the file held more than was read
};

inline constexpr std::size_t kMaxOutputLines = 10000;
inline constexpr std::uint64_t kMaxOutputBytes = 1024 * 1024; // of the file, line ends included
inline constexpr std::size_t kMaxLineLength = 1000;           // bytes, that is Windows-1252 characters

// Reads the file at path within the bounds above into output and deletes the file;
// a missing file leaves output.found false. A failing read raises InOutError with the
// lines read so far in output and the file kept.
void ReadScriptOutput(const std::string& path, ScriptOutput& output);

// The notice that ends a line cut at kMaxLineLength (with its leading blank), and the
// one that says where the output was cut (empty when it was not).
QString LongLineNotice();
QString CutNotice(const ScriptOutput& output);

// The lines as the user sees them, the same in the window and in the terminal: a
// cut line ends in a notice, and a closing notice says where the output was cut.
QStringList OutputTexts(const ScriptOutput& output);
