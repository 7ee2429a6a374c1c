/*
 * Builds the exceptions that report why a script was not started or did not run to its marker.
 * Each factory composes a German message, converts it to UTF-8 and hands it to the constructor
 * with a kind and the path concerned, so callers can branch on the kind and show what() as it is.
 * The helpers above the factories translate texts, decode paths, format waiting times and word the
 * system's start errors.
 */
#include "scripts/script_error.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <cerrno>
#include <cstring>

#include "platform/text_file.h"

namespace {

QString tr(const char* text)
{
    // The context name is part of the lookup key, so a translation must be filed under
    // "ScriptError" to be found.
    return QCoreApplication::translate("ScriptError", text);
}

QString PathText(const std::string& path)
{
    return QString::fromLocal8Bit(path);
}

QString Seconds(std::uint64_t ms)
{
    // The German locale writes a decimal comma and 'g' drops trailing zeros: 120000 ms gives
    // "120", 1500 ms gives "1,5".
    return QLocale(QLocale::German).toString(static_cast<double>(ms) / 1000.0, 'g', 6);
}

QString StartFailure(const std::string& script, int error)
{
    switch (error) {
    case ENOENT:
        // Starting a script also fails with ENOENT when the interpreter named in its first line is
        // missing, so the script file itself is looked up to tell the two cases apart.
        return FileExists(script) ? tr("sein Interpreter wurde nicht gefunden") : tr("die Datei existiert nicht");
    case EACCES:
    case EPERM:
        return tr("es ist nicht ausführbar oder der Zugriff wurde verweigert");
    case ENOEXEC:
        return tr("es ist kein ausführbares Programm (fehlt die Interpreterzeile?)");
    case EILSEQ: // Windows: the script host cannot receive such a value unchanged
        return tr("ein Wert enthält ein Anführungszeichen oder beginnt mit „//“, was der Windows Script Host "
                  "nicht unverändert weitergibt");
    default:
        return tr("Systemfehler %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace

ScriptError::ScriptError(Kind kind, std::string path, const std::string& message)
    : std::runtime_error(message), m_kind(kind), m_path(std::move(path))
{
}

ScriptError ScriptError::CannotStart(const std::string& script, int error)
{
    // An empty name is answered first, and error is then ignored. Passing both values to one arg
    // call replaces the placeholders in a single pass, so a path that contains "%2" is not filled
    // in by the second value.
    const QString message = script.empty() ? tr("Es wurde kein Skript zum Starten angegeben")
                                           : tr("Das Skript \"%1\" kann nicht gestartet werden: %2")
                                                 .arg(PathText(script), StartFailure(script, error));
    return ScriptError(Kind::CannotStart, script, message.toStdString());
}

ScriptError ScriptError::BoundReached(const std::string& script, std::uint64_t boundMs)
{
    const QString seconds = Seconds(boundMs);
    const QString message =
        tr("Das Skript \"%1\" hat sich nach %2 Sekunden nicht zurückgemeldet (keine Datei \"ok\"); der Befehl "
           "wurde abgebrochen")
            .arg(PathText(script), seconds);
    return ScriptError(Kind::BoundReached, script, message.toStdString());
}

ScriptError ScriptError::EndedWithoutMarker(const std::string& script)
{
    const QString message =
        tr("Das Skript \"%1\" wurde beendet, ohne seine Fertigmeldung (Datei \"ok\") zu schreiben; der Befehl wurde "
           "abgebrochen")
            .arg(PathText(script));
    return ScriptError(Kind::EndedWithoutMarker, script, message.toStdString());
}

// The path kept here is the marker's, not a script's, since no script has been started yet.
ScriptError ScriptError::StaleMarker(const std::string& markerPath)
{
    const QString message =
        tr("Die Fertigmeldung \"%1\" eines früheren Skriptlaufs kann nicht gelöscht werden; es wurde kein Skript "
           "gestartet")
            .arg(PathText(markerPath));
    return ScriptError(Kind::StaleMarker, markerPath, message.toStdString());
}

ScriptError ScriptError::StillRunning(const std::string& script)
{
    // AwaitScriptThatRunsOn passes an empty name when the session reports no running script; the
    // message then shows empty quotes.
    const QString message =
        tr("Das Skript \"%1\" läuft nach Ablauf der Wartezeit noch; es wurde kein weiteres Skript gestartet. "
           "Bitte warten, bis es beendet ist")
            .arg(PathText(script));
    return ScriptError(Kind::StillRunning, script, message.toStdString());
}

ScriptError ScriptError::NotTrusted(const std::string& script, const std::string& untrusted)
{
    const QString message =
        tr("Das Skript \"%1\" wird mit Root-Rechten nicht gestartet: \"%2\" gehört weder root noch dem Besitzer "
           "des Programms oder ist für andere beschreibbar, und so könnte ein anderer Benutzer Befehle als root "
           "ausführen lassen")
            .arg(PathText(script), PathText(untrusted));
    // The message names both paths, but the error carries the one that failed the check, not the
    // script.
    return ScriptError(Kind::NotTrusted, untrusted, message.toStdString());
}

ScriptError ScriptError::FolderBusy(const std::string& folder, std::uint64_t boundMs)
{
    // The time is the wait for the folder, not a script's running time.
    const QString message =
        tr("Eine andere Instanz des Programms (auf diesem oder einem anderen Rechner) führt gerade ein Skript "
           "im Ordner \"%1\" aus; nach %2 "
           "Sekunden Warten wurde kein Skript gestartet. Bitte später noch einmal versuchen")
            .arg(PathText(folder), Seconds(boundMs));
    return ScriptError(Kind::FolderBusy, folder, message.toStdString());
}

ScriptError ScriptError::FolderLockFailed(const std::string& lockFile, int error)
{
    // error must be an errno value, because strerror supplies the reason in brackets.
    const QString message = tr("Die Sperrdatei \"%1\" des Skriptordners kann nicht angelegt oder geöffnet werden "
                               "(%2); es wurde kein Skript gestartet")
                                .arg(PathText(lockFile), QString::fromLocal8Bit(std::strerror(error)));
    return ScriptError(Kind::FolderLockFailed, lockFile, message.toStdString());
}
