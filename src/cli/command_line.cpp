/*
 * Turns the arguments into a CommandLine or a UsageError in one pass from left to right. A Parser
 * serves a single call: its methods share the cursor m_next, and each option takes its own values
 * by moving it on. The first failure is kept in m_error and ends the loop; rules that need the
 * whole line are checked afterwards.
 */
#include "cli/command_line.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Kommandozeile", text);
}

const QString kEndOfOptions = QStringLiteral("--");

class Parser {
public:
    explicit Parser(const QStringList& arguments) : m_arguments(arguments) {}

    std::optional<CommandLine> Parse(UsageError& error)
    {
        while (m_next < m_arguments.size() && m_error.isEmpty()) {
            // Returning here skips the checks below, so --help needs no command beside it. An
            // error found earlier has already ended the loop, so "--list --dhcp --help" still
            // fails.
            if (ReadArgument())
                return m_line; // --help, --version
        }
        if (m_error.isEmpty() && !m_hasCommand)
            m_error = Tr("Kein Befehl angegeben.");
        // This waits for the end of the line because --format may stand before its command.
        if (m_error.isEmpty() && m_line.format != CommandLine::Format::Text &&
            m_line.command != CommandLine::Command::List && m_line.command != CommandLine::Command::Show)
            m_error = Tr("Die Option --format gilt nur für --list und --show.");
        if (!m_error.isEmpty()) {
            error.message = m_error;
            return std::nullopt;
        }
        return m_line;
    }

private:
    // Returns true when the help or the version was asked for.
    bool ReadArgument()
    {
        // The cursor moves on before the argument is examined, so TakeValue and ReadApply find it
        // at the first value.
        const QString argument = m_arguments.at(m_next++);
        if (m_operandsOnly) {
            Fail(Tr("Unerwartetes Argument „%1“.").arg(argument));
            return false;
        }
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            // Drops whatever was read before: "--format json --help" returns the defaults.
            m_line = CommandLine{};
            return true;
        }
        if (argument == QStringLiteral("--version")) {
            m_line = CommandLine{};
            m_line.command = CommandLine::Command::Version;
            return true;
        }
        // Exact names and prefixes come before the test for a leading "-", which would otherwise
        // reject them as unknown. The numbers given to mid are the prefix lengths: "--format=tsv"
        // without its first 9 characters leaves "tsv".
        if (argument == kEndOfOptions)
            m_operandsOnly = true;
        else if (argument == QStringLiteral("--adapter"))
            ReadAdapter(TakeValue(argument));
        else if (argument.startsWith(QStringLiteral("--adapter=")))
            ReadAdapter(argument.mid(10));
        else if (argument == QStringLiteral("--format"))
            ReadFormat(TakeValue(argument));
        else if (argument.startsWith(QStringLiteral("--format=")))
            ReadFormat(argument.mid(9));
        else if (argument == QStringLiteral("--list"))
            SetCommand(CommandLine::Command::List, argument);
        else if (argument == QStringLiteral("--dhcp"))
            SetCommand(CommandLine::Command::Dhcp, argument);
        else if (argument == QStringLiteral("--show"))
            SetCommand(CommandLine::Command::Show, argument);
        else if (argument == QStringLiteral("--apply"))
            ReadApply(argument);
        else if (argument.startsWith(u'-'))
            Fail(Tr("Unbekannte Option „%1“.").arg(argument));
        else
            Fail(Tr("Unerwartetes Argument „%1“.").arg(argument));
        return false;
    }

    void ReadApply(const QString& option)
    {
        // Only a "--" directly after --apply is a separator; in "--apply Labor --" it is the
        // entry's title.
        if (m_next < m_arguments.size() && m_arguments.at(m_next) == kEndOfOptions) {
            ++m_next;
            m_operandsOnly = true;
        }
        const qsizetype left = m_arguments.size() - m_next;
        // With one argument left, at(m_next) is valid and names the node in the message; with none
        // left it is not evaluated.
        if (left < 2) {
            Fail(left == 0 ? Tr("Zu --apply fehlen KNOTEN und EINTRAG.")
                           : Tr("Zu --apply fehlt EINTRAG (KNOTEN ist „%1“).").arg(m_arguments.at(m_next)));
            m_next = m_arguments.size();
            return;
        }
        SetCommand(CommandLine::Command::Apply, option);
        m_line.node = m_arguments.at(m_next++);
        m_line.entry = m_arguments.at(m_next++);
    }

    void ReadAdapter(const std::optional<QString>& value)
    {
        // TakeValue has already recorded the error.
        if (!value)
            return;
        if (m_line.adapter)
            Fail(Tr("Die Option --adapter ist mehrfach angegeben."));
        // An empty variable in a calling script must never pick an adapter.
        if (value->trimmed().isEmpty())
            Fail(Tr("Der Wert von --adapter ist leer."));
        // Stored as given, blanks at the ends included; trimming serves only the test above.
        m_line.adapter = *value;
    }

    void ReadFormat(const std::optional<QString>& value)
    {
        if (!value)
            return;
        // The format itself cannot show a repetition, since Text is also its default.
        if (m_hasFormat)
            Fail(Tr("Die Option --format ist mehrfach angegeben."));
        m_hasFormat = true;
        if (*value == QStringLiteral("text"))
            m_line.format = CommandLine::Format::Text;
        else if (*value == QStringLiteral("tsv"))
            m_line.format = CommandLine::Format::Tsv;
        else if (*value == QStringLiteral("json"))
            m_line.format = CommandLine::Format::Json;
        else
            Fail(Tr("Unbekanntes Format „%1“ (möglich sind text, tsv und json).").arg(*value));
    }

    // Takes the next argument whatever it looks like: "--adapter --list" makes "--list" the
    // adapter and leaves the line without a command.
    std::optional<QString> TakeValue(const QString& option)
    {
        if (m_next >= m_arguments.size()) {
            Fail(Tr("Zu %1 fehlt der Wert.").arg(option));
            return std::nullopt;
        }
        return m_arguments.at(m_next++);
    }

    void SetCommand(CommandLine::Command command, const QString& option)
    {
        // Repeating the same command is refused too, as in "--list --list".
        if (m_hasCommand) {
            Fail(Tr("Nur ein Befehl auf einmal: „%1“ kommt zu „%2“ hinzu.").arg(option, m_commandOption));
            return;
        }
        m_hasCommand = true;
        m_commandOption = option;
        m_line.command = command;
    }

    void Fail(const QString& message)
    {
        // Keeps the first message, so callers may go on after Fail. An empty m_error means no
        // error, so a message must never be empty.
        if (m_error.isEmpty())
            m_error = message;
    }

    // Not a copy: the list must outlive the parser.
    const QStringList& m_arguments;
    qsizetype m_next = 0;
    CommandLine m_line;
    bool m_hasCommand = false;
    bool m_hasFormat = false;
    bool m_operandsOnly = false; // after "--"
    QString m_commandOption;
    QString m_error;
};

} // namespace

std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, UsageError& error)
{
    return Parser(arguments).Parse(error);
}
