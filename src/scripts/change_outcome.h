#pragma once

#include <QString>
#include <optional>

// How a network change ended, judged by the change script's exit status (see
// ScriptSession::Wait). Only status 0 is a success. An unknown status (the script ran
// on after its marker beyond the grace time) is not claimed as a success either: the
// change may still be under way or may fail yet.
enum class ChangeResult { Succeeded, Failed, Unknown };

ChangeResult ChangeResultOf(std::optional<int> exitStatus);

// The German text for the status bar and the log: "Änderung durchgeführt!",
// "Änderung fehlgeschlagen (Exit-Status n)" or "Änderung ausgeführt, Ergebnis unbekannt".
QString ChangeResultText(std::optional<int> exitStatus);

// A change that ended in an error before its script's status was known (the script
// did not start, gave no marker in time, or ended without one).
QString ChangeFailedText();

// A change whose script succeeded but whose read-back failed afterwards.
QString ChangedButNotReadBackText();

// A read-back whose script ended with a non-zero status, or that ended in an error.
QString ReadBackFailedText(std::optional<int> exitStatus = std::nullopt);

// A read-back whose script ran on after its marker: what it left is shown, but it
// did not report how it ended.
QString ReadBackUnknownText();
