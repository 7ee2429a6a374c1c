#include "cli/cli_run.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

#include "adapters/adapter_file.h"
#include "cli/adapter_choice.h"
#include "cli/cli_help.h"
#include "cli/command_line.h"
#include "cli/entry_lookup.h"
#include "cli/exit_status.h"
#include "library/config_keys.h"
#include "library/library_order.h"
#include "library/library_reader.h"
#include "platform/code_page.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"
#include "scripts/script_arguments.h"
#include "scripts/script_error.h"
#include "scripts/script_session.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Kommandozeile", text);
}

QString Quoted(const std::string& ansi)
{
    return u'"' + FromAnsi(ansi) + u'"';
}

// A title or adapter name from the command line as the files hold it; a character
// Windows-1252 cannot hold matches nothing.
std::optional<std::string> AsStored(const QString& text)
{
    try {
        return ToAnsi(text);
    } catch (const CodePageError&) {
        return std::nullopt;
    }
}

class CommandRun {
public:
    CommandRun(const CliEnvironment& environment, std::ostream& out, std::ostream& err)
        : m_env(environment), m_out(out), m_err(err), m_vbsPath(environment.folders.output),
          m_scriptPath(environment.folders.scripts),
          m_adapterFile(environment.folders.data + environment.pcName + ConfigKeys::AdapterFileExtension)
    {
    }

    CliStatus Run(const CommandLine& line)
    {
        if (line.command == CommandLine::Command::Help) {
            Write(m_out, HelpText());
            return CliStatus::Success;
        }
        if (line.command == CommandLine::Command::List)
            return List(line.adapter);
        if (line.command == CommandLine::Command::Apply)
            return Apply(line);
        const std::optional<int> adapter = Adapter(line.adapter);
        if (!adapter)
            return CliStatus::NoAdapter;
        if (line.command == CommandLine::Command::Show)
            return ReadBack(m_adapters[*adapter]);
        return Change(SetDhcpScriptArguments(m_scriptPath, m_vbsPath, m_adapters[*adapter]), m_adapters[*adapter]);
    }

    void Out(const QString& line) { Write(m_out, line + u'\n'); }
    void Err(const QString& line) { Write(m_err, line + u'\n'); }

private:
    void Write(std::ostream& stream, const QString& text)
    {
        stream << m_env.terminal.Encode(text);
        stream.flush();
    }

    QString Path(const std::string& path) const { return m_env.terminal.Decode(path); }

    // ---- the library ----

    std::vector<LibraryNode> ReadSortedLibrary() const
    {
        const IniFile ini(m_env.folders.data + ConfigKeys::ConfigFileName);
        std::vector<LibraryNode> library = ReadLibrary(ini);
        SortLibrary(library);
        return library;
    }

    QString EntryLine(const LibraryItem& entry) const
    {
        const Tdaten& r = entry.Record;
        return Tr("  %1 | IP-Adresse: %2 | Subnet-Mask: %3 | Gateway: %4 | DNS-Server: %5 | Hinweis: %6")
            .arg(Quoted(entry.Title), FromAnsi(r.IP), FromAnsi(r.Subnet), FromAnsi(r.GW), FromAnsi(r.DNS),
                 FromAnsi(r.Hinweis));
    }

    std::optional<const LibraryItem*> FindOrExplain(const std::vector<LibraryNode>& library, const CommandLine& line)
    {
        const std::optional<std::string> node = AsStored(line.node);
        const std::optional<std::string> entry = AsStored(line.entry);
        const EntryLookup found = FindEntry(library, node.value_or(std::string()), entry.value_or(std::string()));
        if (node && entry && found.outcome == EntryLookup::Outcome::Found)
            return found.entries.front();
        if (!node || found.outcome == EntryLookup::Outcome::UnknownNode) {
            Err(Tr("Knoten „%1“ nicht gefunden.").arg(line.node));
            Err(library.empty() ? Tr("Die Bibliothek %1 enthält keinen Knoten.")
                                      .arg(Path(m_env.folders.data + ConfigKeys::ConfigFileName))
                                : Tr("Vorhandene Knoten:"));
            for (const LibraryNode& candidate : library)
                Err(QStringLiteral("  ") + Quoted(candidate.Node.Title));
        } else if (!entry || found.outcome == EntryLookup::Outcome::UnknownEntry) {
            Err(Tr("Eintrag „%1“ im Knoten „%2“ nicht gefunden.").arg(line.entry, line.node));
            Err(found.entries.empty() ? Tr("Der Knoten hat keine Einträge.") : Tr("Einträge des Knotens:"));
            for (const LibraryItem* candidate : found.entries)
                Err(QStringLiteral("  ") + Quoted(candidate->Title));
        } else {
            Err(Tr("„%1“ „%2“ ist mehrdeutig: %3 Einträge tragen diese Titel. Benennen Sie im Fenster alle "
                   "bis auf einen um:")
                    .arg(line.node, line.entry)
                    .arg(found.entries.size()));
            for (const LibraryItem* candidate : found.entries)
                Err(EntryLine(*candidate));
        }
        return std::nullopt;
    }

    // ---- the adapters ----

    void ReadAdapters()
    {
        const IniFile file(m_adapterFile);
        m_adapters = ReadAdapterDescriptions(file);
        m_chosen = ReadChosenAdapter(file, static_cast<int>(m_adapters.size()));
    }

    QString AdapterLine(int slot, int marked) const
    {
        const QString mark = slot == marked ? QStringLiteral("*") : QStringLiteral(" ");
        return QStringLiteral("%1 %2: %3")
            .arg(mark)
            .arg(slot + 1)
            .arg(FromAnsi(m_adapters[static_cast<std::size_t>(slot)]));
    }

    void ListAdapters(const std::vector<int>& numbers)
    {
        for (int slot : numbers)
            Err(AdapterLine(slot, -1));
    }

    std::vector<int> AllSlots() const
    {
        std::vector<int> numbers;
        for (std::size_t slot = 0; slot < m_adapters.size(); ++slot)
            numbers.push_back(static_cast<int>(slot));
        return numbers;
    }

    // The slot of the adapter this command acts on; explains and gives nothing when
    // there is none.
    std::optional<int> Adapter(const std::optional<QString>& request)
    {
        ReadAdapters();
        std::optional<std::string> stored;
        if (request)
            stored = AsStored(*request).value_or(std::string(1, '\0')); // no description holds a zero byte
        const AdapterChoice choice = ChooseAdapter(m_adapters, m_chosen, stored);
        switch (choice.outcome) {
        case AdapterChoice::Outcome::Chosen:
            return choice.index;
        case AdapterChoice::Outcome::NoneKnown:
            ExplainNoneKnown();
            break;
        case AdapterChoice::Outcome::NoneChosen:
            Err(Tr("Es ist kein Standardadapter gewählt. Geben Sie den Adapter mit --adapter an:"));
            ListAdapters(AllSlots());
            break;
        case AdapterChoice::Outcome::Unknown:
            Err(Tr("Netzwerk-Adapter „%1“ nicht gefunden. Vorhandene Adapter:").arg(*request));
            ListAdapters(AllSlots());
            break;
        case AdapterChoice::Outcome::Ambiguous:
            Err(Tr("„%1“ passt auf mehrere Netzwerk-Adapter; wählen Sie einen mit seiner Nummer:").arg(*request));
            ListAdapters(choice.candidates);
            break;
        }
        return std::nullopt;
    }

    void ExplainNoneKnown()
    {
        if (FileExists(m_adapterFile))
            Err(Tr("Die Adapterdatei %1 nennt keinen Netzwerk-Adapter.").arg(Path(m_adapterFile)));
        else
            Err(Tr("Für diesen Computer sind noch keine Netzwerk-Adapter bekannt: %1 fehlt. Starten Sie Tavolin "
                   "einmal ohne Argumente; dabei sucht es die Adapter.")
                    .arg(Path(m_adapterFile)));
    }

    // ---- the commands ----

    CliStatus List(const std::optional<QString>& request)
    {
        const std::vector<LibraryNode> library = ReadSortedLibrary();
        Out(Tr("IP-Konfigurationen:"));
        if (library.empty())
            Out(Tr("  (keine)"));
        for (const LibraryNode& node : library) {
            Out(Quoted(node.Node.Title));
            for (const LibraryItem& entry : node.Entries)
                Out(EntryLine(entry));
        }
        Out(QString());
        int marked = -1;
        if (request) {
            const std::optional<int> adapter = Adapter(request);
            if (!adapter)
                return CliStatus::NoAdapter;
            marked = *adapter;
        } else {
            ReadAdapters();
            marked = m_chosen;
        }
        Out(Tr("Netzwerk-Adapter:"));
        if (m_adapters.empty())
            Out(Tr("  (keine)"));
        for (int slot : AllSlots())
            Out(AdapterLine(slot, marked));
        if (m_adapters.empty())
            ExplainNoneKnown();
        return CliStatus::Success;
    }

    CliStatus Apply(const CommandLine& line)
    {
        const std::vector<LibraryNode> library = ReadSortedLibrary();
        const std::optional<const LibraryItem*> entry = FindOrExplain(library, line);
        if (!entry)
            return CliStatus::UnknownName;
        const std::optional<int> adapter = Adapter(line.adapter);
        if (!adapter)
            return CliStatus::NoAdapter;
        const Tdaten& r = (*entry)->Record;
        const std::string& description = m_adapters[static_cast<std::size_t>(*adapter)];
        return Change(SetIpScriptArguments(m_scriptPath, m_vbsPath, r.IP, r.Subnet, r.GW, r.DNS, description),
                      description);
    }

    // A change, then the read-back of what it left, as the window runs them.
    CliStatus Change(const std::vector<std::string>& arguments, const std::string& adapter)
    {
        // The folder stays ours from the change to the end of its read-back, so another
        // instance cannot run a script between them and hand over its own output.
        const ScriptFolderHold hold(m_vbsPath, [] {});
        Out(Tr("Konfiguration wird geändert..."));
        const std::optional<int> status = RunScript(arguments);
        const CliStatus readBack = ReadBack(adapter);
        const QString script = Path(arguments.front());
        if (!status) {
            Err(Tr("Ob die Änderung gelang, ist unbekannt: %1 lief nach seinem Ende-Signal weiter.").arg(script));
            return CliStatus::OutcomeUnknown;
        }
        if (*status != 0) {
            Err(Tr("Die Änderung ist fehlgeschlagen: %1 endete mit dem Status %2.").arg(script).arg(*status));
            return CliStatus::ScriptFailed;
        }
        if (readBack != CliStatus::Success)
            return readBack;
        Out(Tr("Änderung durchgeführt!"));
        return CliStatus::Success;
    }

    CliStatus ReadBack(const std::string& adapter)
    {
        const ScriptFolderHold hold(m_vbsPath, [] {});
        Out(Tr("Lese IP-Konfiguration"));
        Out(QString());
        const std::string output = m_vbsPath + kIpConfigFile;
        // An output file left by an earlier read-back must not pass for this one's.
        DeleteFileQuietly(output);
        const std::vector<std::string> arguments = GetIpConfigScriptArguments(m_scriptPath, m_vbsPath, adapter);
        const std::optional<int> status = RunScript(arguments);
        if (!FileExists(output)) {
            Err(Tr("%1 hat keine Ausgabe hinterlassen: %2 fehlt.").arg(Path(arguments.front()), Path(output)));
            return CliStatus::OtherError;
        }
        if (!PrintOutput(output))
            return CliStatus::OtherError;
        if (status && *status != 0) {
            Err(Tr("%1 meldete einen Fehler (Status %2).").arg(Path(arguments.front())).arg(*status));
            return CliStatus::ScriptFailed;
        }
        return CliStatus::Success;
    }

    bool PrintOutput(const std::string& path)
    {
        try {
            TextFileReader file(path);
            while (!file.AtEnd())
                Out(FromAnsi(file.ReadLine()));
            file.Close();
        } catch (const InOutError& error) {
            Err(Tr("%1 konnte nicht gelesen werden: %2").arg(Path(path), QString::fromUtf8(error.what())));
            return false;
        }
        DeleteFileQuietly(path);
        return true;
    }

    std::optional<int> RunScript(const std::vector<std::string>& arguments)
    {
        ScriptSession& session = ScriptSession::Current();
        session.Start(m_vbsPath, arguments);
        return session.Wait(m_vbsPath, m_env.scriptTimeoutMs, [] {});
    }

    const CliEnvironment& m_env;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_vbsPath;    // the scripts' marker and output files
    std::string m_scriptPath; // the scripts
    std::string m_adapterFile;
    std::vector<std::string> m_adapters;
    int m_chosen = -1;
};

QStringList Decode(const std::vector<std::string>& arguments, const TerminalText& terminal)
{
    QStringList decoded;
    for (const std::string& argument : arguments)
        decoded.append(terminal.Decode(argument));
    return decoded;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& arguments, const CliEnvironment& environment, std::ostream& out,
                   std::ostream& err)
{
    CommandRun run(environment, out, err);
    UsageError usage;
    const std::optional<CommandLine> line = ParseCommandLine(Decode(arguments, environment.terminal), usage);
    if (!line) {
        run.Err(usage.message);
        run.Err(Tr("Hilfe: tavolin --help"));
        return Code(CliStatus::UsageError);
    }
    try {
        return Code(run.Run(*line));
    } catch (const ScriptError& error) {
        run.Err(QString::fromUtf8(error.what()));
        return Code(CliStatus::ScriptNotRun);
    } catch (const std::exception& error) {
        run.Err(QString::fromUtf8(error.what()));
        return Code(CliStatus::OtherError);
    }
}
