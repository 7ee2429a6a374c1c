/*
 * Holds the usage text that the command line prints for its help command, as one translatable
 * string with its layout already in it.
 */
#include "cli/cli_help.h"

#include <QCoreApplication>

// The option names, status numbers and column widths are plain text, not derived from the parser
// or the status codes. A change to one of those has to be repeated here by hand.
QString HelpText()
{
    // The adjacent literals join into one source string, which is also the key for looking up a
    // translation: changing a single line changes the key for the whole text. Without a
    // translation the German text itself is returned. The explanations start after 26 characters,
    // which is two blanks, the 22 characters of "--apply KNOTEN EINTRAG" and two more blanks, so a
    // longer option moves the column for all lines. The last line brings its own line break
    // because CommandRun writes this text without adding one.
    return QCoreApplication::translate(
        "Kommandozeile", "Aufruf: tavolin [BEFEHL] [--adapter ADAPTER]\n"
                         "\n"
                         "Ohne Argumente öffnet Tavolin sein Fenster. Mit einem Befehl führt es ihn im\n"
                         "Terminal aus und endet; es braucht dafür keine grafische Oberfläche.\n"
                         "\n"
                         "Befehle:\n"
                         "  --help, -h              diese Hilfe\n"
                         "  --list                  die IP-Konfigurationen in der Reihenfolge des Baums und\n"
                         "                          die Netzwerk-Adapter dieses Computers (* = gewählt)\n"
                         "  --apply KNOTEN EINTRAG  die gespeicherten Werte des Eintrags auf den Adapter\n"
                         "                          anwenden (wie F12) und die neue Konfiguration zeigen\n"
                         "  --dhcp                  den Adapter auf DHCP umstellen (wie F11)\n"
                         "  --show                  die aktuelle Konfiguration des Adapters zeigen (wie F4)\n"
                         "\n"
                         "Option:\n"
                         "  --adapter ADAPTER       der Adapter für diesen Befehl: seine Nummer wie bei\n"
                         "                          --list, seine Beschreibung oder sein Schnittstellenname\n"
                         "                          (z. B. eth0). Ohne sie gilt der Standardadapter des\n"
                         "                          Fensters; die gespeicherte Wahl bleibt unverändert.\n"
                         "\n"
                         "KNOTEN und EINTRAG sind die Titel genau so, wie der Baum sie zeigt; Titel mit\n"
                         "Leerzeichen stehen in Anführungszeichen, z. B.\n"
                         "  tavolin --apply Labor \"Messplatz 1\" --adapter eth0\n"
                         "\n"
                         "Exit-Status:\n"
                         "  0  Erfolg\n"
                         "  1  sonstiger Fehler (z. B. Ausgabe des Skripts nicht lesbar)\n"
                         "  2  falscher Aufruf (unbekannte Option, fehlender Wert, kein Befehl)\n"
                         "  3  Knoten oder Eintrag unbekannt oder mehrdeutig\n"
                         "  4  kein Netzwerk-Adapter: keiner bekannt, keiner gewählt, oder --adapter\n"
                         "     passt auf keinen oder auf mehrere\n"
                         "  5  ein Skript ließ sich nicht starten oder meldete sein Ende nicht rechtzeitig\n"
                         "  6  ein Skript meldete einen Fehler (z. B. wurde die Änderung abgelehnt)\n"
                         "  7  ob die Änderung gelang, ist unbekannt: das Skript lief nach seinem Ende weiter\n");
}
