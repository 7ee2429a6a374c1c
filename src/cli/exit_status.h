#pragma once

// The exit statuses of the command line; the help text and the README list them.
// Scripts that call the program rely on these numbers: never renumber them.
enum class CliStatus : int {
    Success = 0,
    OtherError = 1,        // e.g. the read-back's output file is missing or could not be read
    UsageError = 2,        // unknown option, missing or empty value, no or two commands
    UnknownName = 3,       // node or entry unknown or ambiguous
    NoAdapter = 4,         // none known, none chosen, or --adapter names none or several
    ScriptNotRun = 5,      // a script could not start, or gave no end signal in time
    ScriptFailed = 6,      // a script ended with a non-zero status (a change was refused)
    OutcomeUnknown = 7,    // the change script ran on after its end signal: its status is unknown
    FolderBusy = 8,        // another instance runs a script in this folder: try again later
    LibraryMissing = 9,    // config.ini does not exist
    FileUnreadable = 10,   // config.ini or the adapter file cannot be read
    OutputNotWritten = 11, // the results could not be written (closed pipe, full disk, closed descriptor)
};

inline int Code(CliStatus status)
{
    return static_cast<int>(status);
}
