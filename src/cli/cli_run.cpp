/*
 * Runs one command in the terminal and turns its outcome into an exit status. RunCommandLine
 * decodes and parses the arguments; CommandRun then finds the files, reads library and adapters,
 * and has the script session run the scripts. Results go to one stream, explanations to the other.
 * Steps that may refuse return an optional status: empty means go on, a value means the reason has
 * been written and the command ends. The order matters: UseFolders sets the paths, ReadAdapters
 * fills the list, and ChooseAdapterFor sets the slot that later code uses as an index.
 */
#include "cli/cli_run.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "adapters/adapter_file.h"
#include "cli/adapter_choice.h"
#include "cli/cli_help.h"
#include "cli/command_line.h"
#include "cli/entry_lookup.h"
#include "cli/exit_status.h"
#include "cli/machine_format.h"
#include "library/config_keys.h"
#include "library/library_order.h"
#include "library/library_reader.h"
#include "platform/code_page.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"
#include "scripts/network_command.h"
#include "scripts/script_arguments.h"
#include "scripts/script_error.h"
#include "scripts/script_session.h"
#include "tavolin_version.h"

namespace {

using Format = CommandLine::Format;

// Uses the same translation context as HelpText, so all texts of the command line are found in one
// place.
QString Tr(const char* text)
{
    return QCoreApplication::translate("Kommandozeile", text);
}

// Takes the Windows-1252 bytes of the files, not text from the terminal; paths go through
// CommandRun::Path instead.
QString Quoted(const std::string& ansi)
{
    return u'"' + FromAnsi(ansi) + u'"';
}

// A title or adapter name from the command line as the files hold it; a character
// Windows-1252 cannot hold matches nothing.
std::optional<std::string> AsStored(const QString& text)
{
    try {
        // An unconvertible character is no failure of the command: the empty result lets the
        // callers report the name as not found.
        return ToAnsi(text);
    } catch (const CodePageError&) {
        return std::nullopt;
    }
}

// Why a file cannot be read: 0 when it can, ENOENT when it does not exist.
int ReadError(const std::string& path)
{
    // Opening a folder for reading succeeds, so the open alone does not prove that there is a file
    // to read; fstat finds the folder.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    // errno is picked up before close, which could overwrite it.
    const int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    ::close(fd);
    return error;
}

QString ReadErrorText(int error)
{
    // The frequent causes have German texts of their own. The others come from the C library in
    // the character set of the locale, hence the conversion with fromLocal8Bit.
    switch (error) {
    case EACCES:
    case EPERM:
        return Tr("keine Leseberechtigung");
    case EISDIR:
        return Tr("es ist ein Ordner, keine Datei");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// A busy folder has its own status; the other kinds all count as a script that did not run.
CliStatus StatusOfScriptError(ScriptError::Kind kind)
{
    return kind == ScriptError::Kind::FolderBusy ? CliStatus::FolderBusy : CliStatus::ScriptNotRun;
}

// One object serves one command. It keeps references to the environment, the session and both
// streams, so these must outlive it. A failed write does not stop the command but is remembered
// for RunCommandLine.
class CommandRun {
public:
    CommandRun(const CliEnvironment& environment, ScriptSession& session, std::ostream& out, std::ostream& err)
        : m_env(environment), m_session(session), m_out(out), m_err(err)
    {
    }

    CliStatus Run(const CommandLine& line)
    {
        // Help and version return before the folders are asked for, so they also work where no
        // usable folder can be found.
        switch (line.command) {
        case CommandLine::Command::Help:
            Write(m_out, HelpText());
            return CliStatus::Success;
        case CommandLine::Command::Version:
            Out(QStringLiteral("tavolin %1").arg(QStringLiteral(TAVOLIN_VERSION)));
            return CliStatus::Success;
        case CommandLine::Command::List:
        case CommandLine::Command::Apply:
        case CommandLine::Command::Dhcp:
        case CommandLine::Command::Show:
            break;
        }
        UseFolders(m_env.folders());
        if (line.command == CommandLine::Command::List)
            return List(line);
        // Apply picks the adapter itself, after it has looked up the entry; what remains below
        // needs nothing but an adapter.
        if (line.command == CommandLine::Command::Apply)
            return Apply(line);
        if (const std::optional<CliStatus> refused = ChooseAdapterFor(line.adapter))
            return *refused;
        // The index is valid here because ChooseAdapterFor returns no status only after it has set
        // m_adapter to a found slot.
        const std::string& adapter = m_adapters[static_cast<std::size_t>(m_adapter)];
        if (line.command == CommandLine::Command::Show)
            return ReadBack(adapter, line.format);
        return Change(SetDhcpScriptArguments(m_scriptPath, m_vbsPath, adapter), adapter);
    }

    void Out(const QString& line) { Write(m_out, line + u'\n'); }
    void Err(const QString& line) { Write(m_err, line + u'\n'); }

    // The error of the first failed write of a result; 0 when all were written.
    int OutputError() const { return m_outputError; }

private:
    void Write(std::ostream& stream, const QString& text)
    {
        // EIO stands in when the stream had already failed or when the failure left no errno.
        int error = EIO;
        if (stream) { // after a failure the command goes on, and its status says so at the end
            // Clearing errno first keeps a value left by an earlier call from being taken for the
            // cause of this write.
            errno = 0;
            stream << m_env.terminal.Encode(text);
            // Without the flush the text could stay in the buffer and a full disk would show up at
            // a later write, with another errno.
            stream.flush();
            error = errno != 0 ? errno : EIO;
        }
        // error may hold a value even after a good write; the state of the stream decides whether
        // it counts. The first failure of the result stream is kept, and failures of the error
        // stream are not recorded.
        if (!stream && &stream == &m_out && m_outputError == 0)
            m_outputError = error;
    }

    // File names are bytes in the character set of the terminal, unlike titles and descriptions.
    QString Path(const std::string& path) const { return m_env.terminal.Decode(path); }

    // Only the commands that read the files ask where they are (see CliEnvironment).
    void UseFolders(const ProgramFolders& folders)
    {
        // Folder and file name are joined as they are, with no separator put in between. The
        // adapter file carries the computer's name, so computers sharing one data folder keep
        // separate lists.
        m_vbsPath = folders.output;
        m_scriptPath = folders.scripts;
        m_libraryFile = folders.data + ConfigKeys::ConfigFileName;
        m_adapterFile = folders.data + m_env.pcName + ConfigKeys::AdapterFileExtension;
    }

    // ---- the library ----

    // Explains and gives the status when the library cannot be read.
    std::optional<CliStatus> RefuseUnreadableLibrary()
    {
        // A missing library is told apart from an unreadable one because each has its own message
        // and exit status.
        const int error = ReadError(m_libraryFile);
        if (error == 0)
            return std::nullopt;
        if (error == ENOENT) {
            Err(Tr("Die Bibliothek %1 fehlt.").arg(Path(m_libraryFile)));
            return CliStatus::LibraryMissing;
        }
        Err(Tr("Die Bibliothek %1 kann nicht gelesen werden: %2.").arg(Path(m_libraryFile), ReadErrorText(error)));
        return CliStatus::FileUnreadable;
    }

    // Sorting gives the order of the tree in the window. Lookups return pointers into this vector,
    // so a caller has to keep it while it uses them.
    std::vector<LibraryNode> ReadSortedLibrary() const
    {
        const IniFile ini(m_libraryFile);
        std::vector<LibraryNode> library = ReadLibrary(ini);
        SortLibrary(library);
        return library;
    }

    QString EntryLine(const LibraryItem& entry) const
    {
        const Tdaten& r = entry.Record;
        // One arg call with all values fills the placeholders in a single pass, so a title that
        // contains "%2" is printed as it is.
        return Tr("  %1 | IP-Adresse: %2 | Subnet-Mask: %3 | Gateway: %4 | DNS-Server: %5 | Hinweis: %6")
            .arg(Quoted(entry.Title), FromAnsi(r.IP), FromAnsi(r.Subnet), FromAnsi(r.GW), FromAnsi(r.DNS),
                 FromAnsi(r.Hinweis));
    }

    // The returned pointer leads into library and is valid as long as that vector is unchanged. An
    // empty result means that the reason has been written.
    std::optional<const LibraryItem*> FindOrExplain(const std::vector<LibraryNode>& library, const CommandLine& line)
    {
        const std::optional<std::string> node = AsStored(line.node);
        const std::optional<std::string> entry = AsStored(line.entry);
        // A name that could not be converted is looked up as an empty title. That lookup may hit
        // something by chance, so the next test accepts a find only when both conversions worked.
        const EntryLookup found = FindEntry(library, node.value_or(std::string()), entry.value_or(std::string()));
        if (node && entry && found.outcome == EntryLookup::Outcome::Found)
            return found.entries.front();
        if (!node || found.outcome == EntryLookup::Outcome::UnknownNode) {
            Err(Tr("Knoten „%1“ nicht gefunden.").arg(line.node));
            Err(library.empty() ? Tr("Die Bibliothek %1 enthält keinen Knoten.").arg(Path(m_libraryFile))
                                : Tr("Vorhandene Knoten:"));
            for (const LibraryNode& candidate : library)
                Err(QStringLiteral("  ") + Quoted(candidate.Node.Title));
        } else if (!entry || found.outcome == EntryLookup::Outcome::UnknownEntry) {
            Err(Tr("Eintrag „%1“ im Knoten „%2“ nicht gefunden.").arg(line.entry, line.node));
            Err(found.entries.empty() ? Tr("Der Knoten hat keine Einträge.") : Tr("Einträge des Knotens:"));
            for (const LibraryItem* candidate : found.entries)
                Err(QStringLiteral("  ") + Quoted(candidate->Title));
        } else {
            // The titles are the same for all matches, so the whole records are printed to let the
            // user tell them apart.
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

    // Reads the adapter file; explains and gives the status when it cannot be read.
    std::optional<CliStatus> ReadAdapters()
    {
        const int error = ReadError(m_adapterFile);
        // A missing file is let through: no adapters have been stored for this computer yet, and
        // ExplainNoneKnown says so later.
        if (error != 0 && error != ENOENT) {
            Err(Tr("Die Adapterdatei %1 kann nicht gelesen werden: %2.")
                    .arg(Path(m_adapterFile), ReadErrorText(error)));
            return CliStatus::FileUnreadable;
        }
        const IniFile file(m_adapterFile);
        m_adapters = ReadAdapterDescriptions(file);
        // The stored index is bounded by the length of the list, so the list is read first.
        m_chosen = ReadChosenAdapter(file, static_cast<int>(m_adapters.size()));
        return std::nullopt;
    }

    // Slots count from 0 but are shown from 1, the same number that --adapter takes. A marked
    // value of -1 matches no slot and leaves the mark blank.
    QString AdapterLine(int slot, int marked) const
    {
        const QString mark = slot == marked ? QStringLiteral("*") : QStringLiteral(" ");
        // The description goes in last, so a "%" in it cannot be taken for a placeholder by a
        // later arg.
        return QStringLiteral("%1 %2: %3")
            .arg(mark)
            .arg(slot + 1)
            .arg(FromAnsi(m_adapters[static_cast<std::size_t>(slot)]));
    }

    // Goes to the error output because it accompanies a refusal, where no adapter is marked.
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

    // Sets m_adapter to the adapter this command acts on; explains and gives the
    // status when there is none.
    std::optional<CliStatus> ChooseAdapterFor(const std::optional<QString>& request)
    {
        if (const std::optional<CliStatus> unreadable = ReadAdapters())
            return unreadable;
        std::optional<std::string> stored;
        // A request that cannot be converted has to stay a request: without one, ChooseAdapter
        // would fall back to the remembered adapter and a change would reach an adapter the user
        // did not name.
        if (request)
            stored = AsStored(*request).value_or(std::string(1, '\0')); // no description holds a zero byte
        const AdapterChoice choice = ChooseAdapter(m_adapters, m_chosen, stored);
        switch (choice.outcome) {
        case AdapterChoice::Outcome::Chosen:
            m_adapter = choice.index;
            return std::nullopt;
        case AdapterChoice::Outcome::NoneKnown:
            ExplainNoneKnown();
            break;
        case AdapterChoice::Outcome::NoneChosen:
            Err(Tr("Es ist kein Standardadapter gewählt. Geben Sie den Adapter mit --adapter an:"));
            ListAdapters(AllSlots());
            break;
        case AdapterChoice::Outcome::Unknown:
            // Reading *request is valid here and in the ambiguous case, since ChooseAdapter gives
            // these outcomes only when there is a request.
            Err(Tr("Netzwerk-Adapter „%1“ nicht gefunden. Vorhandene Adapter:").arg(*request));
            ListAdapters(AllSlots());
            break;
        case AdapterChoice::Outcome::Ambiguous:
            Err(Tr("„%1“ passt auf mehrere Netzwerk-Adapter; wählen Sie einen mit seiner Nummer:").arg(*request));
            ListAdapters(choice.candidates);
            break;
        }
        // The four refusals share one status; their messages tell them apart.
        return CliStatus::NoAdapter;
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

    // ---- --list ----

    CliStatus List(const CommandLine& line)
    {
        // The files are checked before the first line is printed, so a refusal leaves no half list
        // in the output.
        if (const std::optional<CliStatus> refused = RefuseUnreadableLibrary())
            return *refused;
        int marked = -1;
        if (line.adapter) {
            if (const std::optional<CliStatus> refused = ChooseAdapterFor(line.adapter))
                return *refused;
            // With --adapter the mark shows the adapter requested for this run, otherwise the
            // remembered one. Nothing is stored.
            marked = m_adapter;
        } else {
            if (const std::optional<CliStatus> unreadable = ReadAdapters())
                return *unreadable;
            marked = m_chosen;
        }
        const std::vector<LibraryNode> library = ReadSortedLibrary();
        if (line.format == Format::Tsv)
            ListTsv(library, marked);
        else if (line.format == Format::Json)
            ListJson(library, marked);
        else
            ListText(library, marked);
        // Having no adapters is no failure of the list: the notice goes to the error output after
        // it and the status stays Success.
        if (m_adapters.empty())
            ExplainNoneKnown();
        return CliStatus::Success;
    }

    void ListText(const std::vector<LibraryNode>& library, int marked)
    {
        Out(Tr("IP-Konfigurationen:"));
        if (library.empty())
            Out(Tr("  (keine)"));
        for (const LibraryNode& node : library) {
            Out(Quoted(node.Node.Title));
            for (const LibraryItem& entry : node.Entries)
                Out(EntryLine(entry));
        }
        Out(QString());
        Out(Tr("Netzwerk-Adapter:"));
        if (m_adapters.empty())
            Out(Tr("  (keine)"));
        for (int slot : AllSlots())
            Out(AdapterLine(slot, marked));
    }

    // The order is shared by position with kEntryNames in ListJson and with the TSV columns; a new
    // field has to be added at the same place in both lists.
    static QStringList EntryFields(const LibraryItem& entry)
    {
        const Tdaten& r = entry.Record;
        return {FromAnsi(entry.Title), FromAnsi(r.IP),  FromAnsi(r.Subnet),
                FromAnsi(r.GW),        FromAnsi(r.DNS), FromAnsi(r.Hinweis)};
    }

    // ListJson picks fields 0, 2 and 3 by index, so a change of order here has to be followed
    // there. Field 1 is the mark as "1" or "0", which the TSV form prints.
    QStringList AdapterFields(int slot, int marked) const
    {
        const std::string& description = m_adapters[static_cast<std::size_t>(slot)];
        return {QString::number(slot + 1), slot == marked ? QStringLiteral("1") : QStringLiteral("0"),
                FromAnsi(InterfaceName(description)), FromAnsi(description)};
    }

    void ListTsv(const std::vector<LibraryNode>& library, int marked)
    {
        for (const LibraryNode& node : library) {
            Out(TsvRecord({QStringLiteral("knoten"), FromAnsi(node.Node.Title)}));
            // The node title is repeated in the entry's record, so a single line still tells where
            // the entry belongs.
            for (const LibraryItem& entry : node.Entries)
                Out(TsvRecord(QStringList{QStringLiteral("eintrag"), FromAnsi(node.Node.Title)} + EntryFields(entry)));
        }
        for (int slot : AllSlots())
            Out(TsvRecord(QStringList{QStringLiteral("adapter")} + AdapterFields(slot, marked)));
    }

    // Names are escaped here, but values must already be JSON, which lets lists and objects nest.
    // There must be at least as many values as names, because the loop indexes both by the names.
    static QString JsonObject(const QStringList& names, const QStringList& values)
    {
        QStringList members;
        for (qsizetype i = 0; i < names.size(); ++i)
            members.append(JsonString(names[i]) + u':' + values[i]);
        return u'{' + members.join(u',') + u'}';
    }

    static QStringList JsonStrings(const QStringList& texts)
    {
        QStringList literals;
        for (const QString& text : texts)
            literals.append(JsonString(text));
        return literals;
    }

    void ListJson(const std::vector<LibraryNode>& library, int marked)
    {
        static const QStringList kEntryNames = {QStringLiteral("titel"),   QStringLiteral("ip"),
                                                QStringLiteral("subnetz"), QStringLiteral("gateway"),
                                                QStringLiteral("dns"),     QStringLiteral("hinweis")};
        QStringList nodes;
        for (const LibraryNode& node : library) {
            QStringList entries;
            for (const LibraryItem& entry : node.Entries)
                entries.append(JsonObject(kEntryNames, JsonStrings(EntryFields(entry))));
            nodes.append(JsonObject({QStringLiteral("titel"), QStringLiteral("eintraege")},
                                    {JsonString(FromAnsi(node.Node.Title)), u'[' + entries.join(u',') + u']'}));
        }
        QStringList adapters;
        for (int slot : AllSlots()) {
            const QStringList fields = AdapterFields(slot, marked);
            // The number is put in without JsonString and so becomes a JSON number; the mark is
            // written as true or false.
            adapters.append(JsonObject({QStringLiteral("nummer"), QStringLiteral("gewaehlt"),
                                        QStringLiteral("schnittstelle"), QStringLiteral("beschreibung")},
                                       {fields[0], slot == marked ? QStringLiteral("true") : QStringLiteral("false"),
                                        JsonString(fields[2]), JsonString(fields[3])}));
        }
        Out(JsonObject({QStringLiteral("knoten"), QStringLiteral("adapter")},
                       {u'[' + nodes.join(u',') + u']', u'[' + adapters.join(u',') + u']'}));
    }

    // ---- --apply, --dhcp, --show ----

    CliStatus Apply(const CommandLine& line)
    {
        if (const std::optional<CliStatus> refused = RefuseUnreadableLibrary())
            return *refused;
        const std::vector<LibraryNode> library = ReadSortedLibrary();
        // The entry is settled before the adapter, so an unknown title is reported even when there
        // is no adapter either. Until both are found no script has run.
        const std::optional<const LibraryItem*> entry = FindOrExplain(library, line);
        if (!entry)
            return CliStatus::UnknownName;
        if (const std::optional<CliStatus> refused = ChooseAdapterFor(line.adapter))
            return *refused;
        const Tdaten& r = (*entry)->Record;
        const std::string& adapter = m_adapters[static_cast<std::size_t>(m_adapter)];
        return Change(SetIpScriptArguments(m_scriptPath, m_vbsPath, r.IP, r.Subnet, r.GW, r.DNS, adapter), adapter);
    }

    // The stage texts go to the result stream, so ReadBack turns them off for TSV and JSON, where
    // they would mix with the records.
    NetworkCommandSettings Settings(bool showStages)
    {
        NetworkCommandSettings settings;
        settings.boundMs = m_env.scriptTimeoutMs;
        if (showStages)
            settings.onStage = [this](CommandStage stage) {
                if (stage == CommandStage::Changing) {
                    Out(Tr("Konfiguration wird geändert..."));
                    return;
                }
                Out(Tr("Lese IP-Konfiguration"));
                Out(QString());
            };
        return settings;
    }

    // A change, then the read-back of what it left, as the window runs them.
    CliStatus Change(const std::vector<std::string>& arguments, const std::string& adapter)
    {
        const NetworkCommandResult result =
            RunChange(m_session, m_scriptPath, m_vbsPath, arguments, adapter, Settings(true));
        // The first argument is the path of the script itself, which the messages name.
        const QString script = Path(arguments.front());
        // The script could not be run, so there is no read-back to print and the error alone
        // decides the status.
        if (result.change.outcome == ScriptOutcome::Error) {
            Err(QString::fromStdString(result.failure->message));
            return StatusOfScriptError(*result.failure->kind);
        }
        // Printed even when the change failed or its outcome is unknown, since it shows the
        // configuration the adapter has now.
        PrintText(result.output);
        // Called at this point for its messages too, which thus come before the verdict on the
        // change. That verdict outranks this status: a failed change with an unreadable read-back
        // ends as ScriptFailed.
        const CliStatus readBack = ReadBackStatus(result);
        if (result.change.outcome == ScriptOutcome::Unknown) {
            Err(Tr("Ob die Änderung gelang, ist unbekannt: %1 lief nach seinem Ende-Signal weiter.").arg(script));
            return CliStatus::OutcomeUnknown;
        }
        if (result.change.outcome == ScriptOutcome::Failed) {
            Err(Tr("Die Änderung ist fehlgeschlagen: %1 endete mit dem Status %2.")
                    .arg(script)
                    .arg(*result.change.exitStatus));
            return CliStatus::ScriptFailed;
        }
        if (readBack != CliStatus::Success)
            return readBack;
        // Reached only when both the change and the read-back succeeded.
        Out(Tr("Änderung durchgeführt!"));
        return CliStatus::Success;
    }

    CliStatus ReadBack(const std::string& adapter, Format format)
    {
        const NetworkCommandResult result =
            RunReadBack(m_session, m_scriptPath, m_vbsPath, adapter, Settings(format == Format::Text));
        // The lines are printed before the status is worked out, so what was read is shown even
        // when the script reported an error.
        if (format == Format::Text)
            PrintText(result.output);
        else
            PrintMachine(result.output, format);
        return ReadBackStatus(result);
    }

    void PrintText(const ScriptOutput& output)
    {
        for (const QString& line : OutputTexts(output))
            Out(line);
    }

    // The lines as name and value; the notices of what was cut go to the error output.
    void PrintMachine(const ScriptOutput& output, Format format)
    {
        QStringList records;
        for (const std::string& line : output.lines) {
            if (line.empty())
                continue;
            const NamedValue pair = SplitNamedValue(FromAnsi(line));
            records.append(format == Format::Tsv ? TsvRecord({pair.name, pair.value})
                                                 : JsonObject({QStringLiteral("name"), QStringLiteral("wert")},
                                                              {JsonString(pair.name), JsonString(pair.value)}));
        }
        // Output can be shortened in two ways, as a whole or within long lines. JSON carries this
        // as a flag; the TSV records have no place for it, and the notices below go to the error
        // output in both formats.
        const bool cut = output.cut != ScriptOutput::Cut::None || !output.longLines.empty();
        if (format == Format::Tsv) {
            for (const QString& record : records)
                Out(record);
        } else {
            Out(JsonObject({QStringLiteral("zeilen"), QStringLiteral("abgeschnitten")},
                           {u'[' + records.join(u',') + u']', cut ? QStringLiteral("true") : QStringLiteral("false")}));
        }
        if (!output.longLines.empty())
            Err(LongLineNotice().trimmed());
        if (output.cut != ScriptOutput::Cut::None)
            Err(CutNotice(output));
    }

    // The read-back's part of a result: its messages and its status.
    CliStatus ReadBackStatus(const NetworkCommandResult& result)
    {
        const QString script = Path(m_scriptPath + kGetIpConfigScript);
        // The order of the tests matters. A failure with a kind comes from running the script; one
        // without a kind, tested next, comes from reading its output file.
        if (result.failure && result.failure->kind) {
            Err(QString::fromStdString(result.failure->message));
            return StatusOfScriptError(*result.failure->kind);
        }
        if (result.failure) {
            Err(Tr("%1 konnte nicht gelesen werden: %2")
                    .arg(Path(m_vbsPath + kIpConfigFile), QString::fromStdString(result.failure->message)));
            return CliStatus::OtherError;
        }
        if (result.readBack.outcome == ScriptOutcome::Failed) {
            Err(Tr("%1 meldete einen Fehler (Status %2).").arg(script).arg(*result.readBack.exitStatus));
            return CliStatus::ScriptFailed;
        }
        if (result.readBack.outcome == ScriptOutcome::Unknown) {
            Err(Tr("Ob das Lesen gelang, ist unbekannt: %1 lief nach seinem Ende-Signal weiter.").arg(script));
            return CliStatus::OutcomeUnknown;
        }
        // Tested last, because a missing file needs its own message only when the script reported
        // no error.
        if (!result.output.found) {
            Err(Tr("%1 hat keine Ausgabe hinterlassen: %2 fehlt.").arg(script, Path(m_vbsPath + kIpConfigFile)));
            return CliStatus::OtherError;
        }
        return CliStatus::Success;
    }

    const CliEnvironment& m_env;
    ScriptSession& m_session;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_vbsPath;    // the scripts' marker and output files
    std::string m_scriptPath; // the scripts
    std::string m_libraryFile;
    std::string m_adapterFile;
    // Slot n holds the description of section Adapter n+1.
    std::vector<std::string> m_adapters;
    int m_chosen = -1;
    int m_adapter = -1; // the slot chosen by ChooseAdapterFor
    // An errno value, set once by Write.
    int m_outputError = 0;
};

// Arguments arrive as bytes in the character set of the terminal and are decoded before parsing,
// so the parser works on text.
QStringList Decode(const std::vector<std::string>& arguments, const TerminalText& terminal)
{
    QStringList decoded;
    for (const std::string& argument : arguments)
        decoded.append(terminal.Decode(argument));
    return decoded;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& arguments, const CliEnvironment& environment, ScriptSession& session,
                   std::ostream& out, std::ostream& err)
{
    CommandRun run(environment, session, out, err);
    UsageError usage;
    const std::optional<CommandLine> line = ParseCommandLine(Decode(arguments, environment.terminal), usage);
    if (!line) {
        run.Err(usage.message);
        run.Err(Tr("Hilfe: tavolin --help"));
        return Code(CliStatus::UsageError);
    }
    // This value stays when Run ends with an exception, so an unexpected error cannot end as
    // success.
    CliStatus status = CliStatus::OtherError;
    try {
        status = run.Run(*line);
    } catch (const std::exception& error) {
        run.Err(QString::fromUtf8(error.what()));
    }
    if (run.OutputError() != 0) {
        run.Err(Tr("Die Ausgabe konnte nicht geschrieben werden: %1.")
                    .arg(QString::fromLocal8Bit(std::strerror(run.OutputError()))));
        // Only a success is replaced. A command that failed for another reason keeps its own
        // status, although the message about the output is written as well.
        if (status == CliStatus::Success)
            status = CliStatus::OutputNotWritten;
    }
    return Code(status);
}
