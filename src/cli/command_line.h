#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One call of the program from the terminal, as given on its command line.
struct CommandLine {
    enum class Command { Help, Version, List, Apply, Dhcp, Show };
    enum class Format { Text, Tsv, Json }; // of --list and --show
    Command command = Command::Help;
    QString node;                   // --apply KNOTEN
    QString entry;                  // --apply ... EINTRAG
    std::optional<QString> adapter; // --adapter VALUE, never empty or blank
    Format format = Format::Text;   // --format VALUE
};

// A command line that cannot run; message is German and names the argument.
struct UsageError {
    QString message;
};

// Reads the arguments after the program's name. Exactly one command; the options
// --adapter and --format may come before or after it, as "--adapter VALUE" or
// "--adapter=VALUE". The values of --apply and --adapter are the next arguments as
// they are, even when they start with "-", so every title can be given; "--" ends
// the options (right after --apply it stands before KNOTEN). --help (or -h) and
// --version win over everything after them. Sets error and returns nothing when the
// line is not valid.
std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, UsageError& error);
