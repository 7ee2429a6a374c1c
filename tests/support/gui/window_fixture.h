#pragma once

// Building the real main window in tests.
//
// ProgramFolder   a fresh temporary folder standing in for the executable's folder
//                 (removed at the end). path() ends in '/'. write(name, bytes),
//                 read(name) (empty when missing), exists(name). Crlf({lines}) joins
//                 lines with CR LF, as the files stand on Windows computers.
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
// WindowFixture   a TFMain for a ProgramFolder with FakeDialogs installed and the
//                 program's look (ApplyLook):
//                   WindowFixture f(configIni);   // config.ini bytes; nullopt: no file
//                   f.window  the window (constructed, not shown: FormCreate has run)
//                   f.dialogs the FakeDialogs it uses
//                   f.folder  its program folder
//                   f.show()  shows it and waits until the first-show work is done
//                 An adapter file (empty by default, so no discovery script runs;
//                 adapterIni gives other bytes, nullopt none) is written at
//                 window.PCIniPath before showing. endProgram is replaced by a
//                 counter (endProgramCalls; the window's own is kept in
//                 realEndProgram), scriptTimeoutMs is 3 s.

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/dialogs.h"
#include "gui/tfmain.h"

class ProgramFolder {
public:
    ProgramFolder();

    const std::string& path() const { return m_path; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

    static std::string Crlf(const std::vector<std::string>& lines);

private:
    QTemporaryDir m_dir;
    std::string m_path;
};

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

    ProgramFolder folder;
    std::unique_ptr<TFMain> owner;
    TFMain& window;
    FakeDialogs& dialogs;
    int endProgramCalls = 0;
    std::function<void()> realEndProgram;

private:
    std::optional<std::string> m_adapterIni;
};
