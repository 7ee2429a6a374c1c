#pragma once

// Building the real main window in tests.
//
// FakeDialogs     the window's dialogs, answered from queues:
//                   inputAnswers  std::deque<std::optional<QString>>: a text = "OK"
//                                 with that text, std::nullopt = "Abbrechen";
//                   yesNoAnswers  std::deque<bool>: true = "&Ja".
//                 Everything shown is recorded in `shown` in order (type, kind,
//                 caption, text: the prompt or message, value: the prefilled text);
//                 errors() gives the texts of the general error display.
//                 A question with an empty queue fails the test and is answered
//                 "Abbrechen" / "&Nein".
//
// WindowFixture   a TFMain for a ProgramFolder (support/core/program_folder.h, its path
//                 has a blank) with FakeDialogs installed, the program's look
//                 (ApplyLook) and a script session of its own:
//                   WindowFixture f(configIni, adapterIni);  // file bytes; nullopt: no file
//                   f.window  the window (constructed, not shown: FormCreate has run)
//                   f.dialogs the FakeDialogs it uses
//                   f.folder  its program folder
//                   f.session the window's script session, for its settings
//                   f.show()  shows and activates it, and waits until the first-show
//                             work is done
//                 The adapter file (empty by default, so no discovery script runs)
//                 is written at window.PCIniPath. endProgram is replaced by a counter
//                 (endProgramCalls; the window's own is kept in realEndProgram),
//                 scriptTimeoutMs is 5 s.
//                 For fake scripts in vbs/:
//                   f.writeScript(name, body)  a recording script that also logs its run
//                   f.runs()                   the names of the scripts run so far, in order
//                   f.logLines()               the lines of the log pane
//                   f.progress()               the progress panel of the status bar

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gui/dialogs.h"
#include "gui/tfmain.h"
#include "scripts/script_session.h"
#include "support/core/program_folder.h"

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class FakeDialogs final : public Dialogs {
public:
    enum class Type { Input, YesNo, Error };
    struct Shown {
        Type type;
        Kind kind; // for YesNo
        QString caption;
        QString text;
        QString value;
    };

    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    bool AskYesNo(Kind kind, const QString& text) override;
    void ShowError(const QString& caption, const QString& text) override;

    std::vector<QString> errors() const;

    std::deque<std::optional<QString>> inputAnswers;
    std::deque<bool> yesNoAnswers;
    std::vector<Shown> shown;
};

class WindowFixture {
public:
    explicit WindowFixture(const std::optional<std::string>& configIni = std::nullopt,
                           const std::optional<std::string>& adapterIni = std::string());

    void show();

    // A script that records its arguments, logs its name in "runs.log", runs body
    // and then writes the marker.
    void writeScript(const std::string& name, const std::string& body = "") const;
    QStringList runs() const;
    QStringList logLines() const;
    QString progress() const;

    ProgramFolder folder;
    std::shared_ptr<ScriptSession> session = std::make_shared<ScriptSession>();
    std::unique_ptr<TFMain> owner;
    TFMain& window;
    FakeDialogs& dialogs;
    int endProgramCalls = 0;
    std::function<void()> realEndProgram;
};
