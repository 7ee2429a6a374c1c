/*
 * Turns a script's optional exit status into a ChangeResult and into the German texts for a change
 * and its read-back. ChangeResultText builds on ChangeResultOf, so the wording and the
 * classification cannot drift apart; the other texts are chosen by the caller.
 */
#include "scripts/change_outcome.h"

#include <QCoreApplication>

ChangeResult ChangeResultOf(std::optional<int> exitStatus)
{
    if (!exitStatus)
        return ChangeResult::Unknown;
    return *exitStatus == 0 ? ChangeResult::Succeeded : ChangeResult::Failed;
}

QString ChangeResultText(std::optional<int> exitStatus)
{
    switch (ChangeResultOf(exitStatus)) {
    case ChangeResult::Succeeded:
        return QCoreApplication::translate("ChangeOutcome", "Änderung durchgeführt!");
    case ChangeResult::Failed:
        // Failed arises only from a status that is present, so reading it here is valid.
        return QCoreApplication::translate("ChangeOutcome", "Änderung fehlgeschlagen (Exit-Status %1)")
            .arg(*exitStatus);
    case ChangeResult::Unknown:
        break;
    }
    return QCoreApplication::translate("ChangeOutcome", "Änderung ausgeführt, Ergebnis unbekannt");
}

QString ChangeFailedText()
{
    return QCoreApplication::translate("ChangeOutcome", "Änderung fehlgeschlagen");
}

QString ChangedButNotReadBackText()
{
    return QCoreApplication::translate("ChangeOutcome",
                                       "Änderung durchgeführt, Lesen der IP-Konfiguration fehlgeschlagen");
}

QString ReadBackFailedText(std::optional<int> exitStatus)
{
    // The value itself is not tested: 3 gives "(Exit-Status 3)", but 0 would be worded as a
    // failure too, so callers pass a non-zero status or none.
    if (exitStatus)
        return QCoreApplication::translate("ChangeOutcome",
                                           "Lesen der IP-Konfiguration fehlgeschlagen (Exit-Status %1)")
            .arg(*exitStatus);
    return QCoreApplication::translate("ChangeOutcome", "Lesen der IP-Konfiguration fehlgeschlagen");
}

QString ReadBackUnknownText()
{
    return QCoreApplication::translate("ChangeOutcome", "Lesen der IP-Konfiguration: Ergebnis unbekannt");
}
