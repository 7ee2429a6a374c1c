/*
 * Gives window tests a real main window whose dialogs are answered from queues. Both question
 * dialogs first record what was shown, then take the front answer; with an empty queue they fail
 * the test and refuse. The fixture writes config.ini before it constructs the window, installs the
 * fake dialogs, and then adjusts the window's hooks and writes the adapter file. Script runs are
 * followed through runs.log in the program folder, which the scripts from writeScript append to
 * and runs() reads.
 */
#include "support/gui/window_fixture.h"

#include "gui/look.h"
#include "gui/status_bar.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

bool FakeDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    // Recorded before an answer overwrites value, so the entry keeps the prefilled text.
    shown.push_back({Type::Input, Kind::Confirmation, caption, prompt, value});
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "unexpected input dialog: " << prompt.toStdString();
        return false;
    }
    // A queued std::nullopt leaves value untouched and returns false, which differs from an
    // accepted empty text.
    const std::optional<QString> answer = inputAnswers.front();
    inputAnswers.pop_front();
    if (answer)
        value = *answer;
    return answer.has_value();
}

bool FakeDialogs::AskYesNo(Kind kind, const QString& text)
{
    shown.push_back({Type::YesNo, kind, {}, text, {}});
    if (yesNoAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void FakeDialogs::ShowError(const QString& caption, const QString& text)
{
    shown.push_back({Type::Error, Kind::Confirmation, caption, text, {}});
}

std::vector<QString> FakeDialogs::errors() const
{
    std::vector<QString> texts;
    for (const Shown& dialog : shown) {
        if (dialog.type == Type::Error)
            texts.push_back(dialog.text);
    }
    return texts;
}

namespace {

std::unique_ptr<TFMain> MakeWindow(const ProgramFolder& folder, const std::optional<std::string>& configIni,
                                   std::shared_ptr<ScriptSession> session)
{
    if (configIni)
        WriteFileBytes(folder.programFolder() + "config.ini", *configIni);
    ApplyLook();
    return std::make_unique<TFMain>(folder.programFolder(), std::move(session));
}

FakeDialogs& InstallFake(TFMain& window)
{
    auto fake = std::make_unique<FakeDialogs>();
    // Taken before the move, because the window owns the object afterwards; the reference is good
    // as long as the window keeps these dialogs.
    FakeDialogs& reference = *fake;
    window.setDialogs(std::move(fake));
    return reference;
}

} // namespace

// The initializers rely on the declaration order in the class: folder and session exist before
// MakeWindow uses them, and window is bound before InstallFake gets it.
WindowFixture::WindowFixture(const std::optional<std::string>& configIni, const std::optional<std::string>& adapterIni)
    : owner(MakeWindow(folder, configIni, session)), window(*owner), dialogs(InstallFake(window))
{
    realEndProgram = window.endProgram;
    window.endProgram = [this] { ++endProgramCalls; };
    window.scriptTimeoutMs = 5000;
    // The path is read from the constructed window, so this file can't be written earlier; it has
    // to be there before show().
    if (adapterIni)
        WriteFileBytes(window.PCIniPath, *adapterIni);
}

void WindowFixture::show()
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, 5000))
        ADD_FAILURE() << "the main window did not become active";
}

void WindowFixture::writeScript(const std::string& name, const std::string& body) const
{
    // The name is logged ahead of body, so a script whose body fails still counts as run. It
    // stands in single quotes in the shell line and must not contain one itself.
    folder.writeRecordingScript(name, "printf '%s\\n' '" + name + "' >> \"$dir/runs.log\"\n" + body);
}

QStringList WindowFixture::runs() const
{
    return QString::fromStdString(folder.read("runs.log")).split(u'\n', Qt::SkipEmptyParts);
}

QStringList WindowFixture::logLines() const
{
    return window.Protokoll->toPlainText().split(u'\n');
}

QString WindowFixture::progress() const
{
    return window.Status->panelText(1);
}
