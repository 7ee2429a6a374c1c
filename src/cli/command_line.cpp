#include "cli/command_line.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Kommandozeile", text);
}

class Parser {
public:
    explicit Parser(const QStringList& arguments) : m_arguments(arguments) {}

    std::optional<CommandLine> Parse(UsageError& error)
    {
        while (m_next < m_arguments.size() && m_error.isEmpty()) {
            if (ReadArgument())
                return m_line; // --help
        }
        if (m_error.isEmpty() && !m_hasCommand)
            m_error = Tr("Kein Befehl angegeben.");
        if (!m_error.isEmpty()) {
            error.message = m_error;
            return std::nullopt;
        }
        return m_line;
    }

private:
    // Returns true when the help was asked for.
    bool ReadArgument()
    {
        const QString argument = m_arguments.at(m_next++);
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            m_line = CommandLine{};
            return true;
        }
        if (argument == QStringLiteral("--adapter"))
            ReadAdapter(TakeValue(argument));
        else if (argument.startsWith(QStringLiteral("--adapter=")))
            ReadAdapter(argument.mid(10));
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
        const qsizetype left = m_arguments.size() - m_next;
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
        if (!value)
            return;
        if (m_line.adapter)
            Fail(Tr("Die Option --adapter ist mehrfach angegeben."));
        m_line.adapter = *value;
    }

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
        if (m_error.isEmpty())
            m_error = message;
    }

    const QStringList& m_arguments;
    qsizetype m_next = 0;
    CommandLine m_line;
    bool m_hasCommand = false;
    QString m_commandOption;
    QString m_error;
};

} // namespace

std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, UsageError& error)
{
    return Parser(arguments).Parse(error);
}
