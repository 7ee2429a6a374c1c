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
    return QCoreApplication::translate("ScriptError", text);
}

QString PathText(const std::string& path)
{
    return QString::fromLocal8Bit(path);
}

QString StartFailure(const std::string& script, int error)
{
    switch (error) {
    case ENOENT:
        return FileExists(script) ? tr("sein Interpreter wurde nicht gefunden") : tr("die Datei existiert nicht");
    case EACCES:
    case EPERM:
        return tr("es ist nicht ausführbar oder der Zugriff wurde verweigert");
    case ENOEXEC:
        return tr("es ist kein ausführbares Programm (fehlt die Interpreterzeile?)");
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
    const QString message = script.empty() ? tr("Es wurde kein Skript zum Starten angegeben")
                                           : tr("Das Skript \"%1\" kann nicht gestartet werden: %2")
                                                 .arg(PathText(script), StartFailure(script, error));
    return ScriptError(Kind::CannotStart, script, message.toStdString());
}

ScriptError ScriptError::BoundReached(const std::string& script, std::uint64_t boundMs)
{
    const QString seconds = QLocale(QLocale::German).toString(static_cast<double>(boundMs) / 1000.0, 'g', 6);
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
    const QString message =
        tr("Das Skript \"%1\" läuft nach Ablauf der Wartezeit noch; es wurde kein weiteres Skript gestartet. "
           "Bitte warten, bis es beendet ist")
            .arg(PathText(script));
    return ScriptError(Kind::StillRunning, script, message.toStdString());
}
