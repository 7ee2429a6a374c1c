/*
 * Turns a program name and its arguments into one Launcher call whose argument list begins with
 * the name of what is run.
 */
#include "util/shell_open.h"

#include <QByteArray>
#include <cerrno>

namespace {

bool IsScriptHost(const std::string& program)
{
    return QByteArray::fromStdString(program).compare(kScriptHost, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<StartedProgram> ShellOpen(const std::string& program, const std::vector<std::string>& arguments,
                                        Launcher& launcher)
{
    if (program.empty())
        return std::nullopt;
    if (IsScriptHost(program)) {
        if (arguments.empty())
            throw LaunchError(std::string(), ENOENT);
        // The script already heads the list, so it is passed unchanged: {"a.sh", "x"} runs a.sh
        // with "x" as its one real argument.
        return StartedProgram{arguments.front(), launcher.Start(arguments.front(), arguments)};
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return StartedProgram{program, launcher.Start(program, argv)};
}
