#pragma once

// A main window whose program folder has a blank in its path and a script folder
// "vbs/" for fake scripts (see support/core/fake_scripts.h). Header only.
//   ScriptWindow w(adapterIni);   // adapter file bytes; nullopt: no adapter file
//   w.writeScript(name, body)     // a recording script that also logs its run
//   w.runs()                      // the names of the scripts run so far, in order
//   w.show()                      // shows the window (first-show work included)
//   w.logLines()                  // the lines of the log pane

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "gui/look.h"
#include "gui/status_bar.h"
#include "gui/tfmain.h"
#include "scripts/script_session.h"
#include "support/core/fake_scripts.h"
#include "support/gui/window_fixture.h"

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class ScriptWindow {
public:
    explicit ScriptWindow(const std::optional<std::string>& adapterIni)
    {
        ApplyLook();
        owner = std::make_unique<TFMain>(folder.programFolder(), session);
        auto fake = std::make_unique<FakeDialogs>();
        dialogs = fake.get();
        owner->setDialogs(std::move(fake));
        owner->endProgram = [] {};
        owner->scriptTimeoutMs = 5000;
        if (adapterIni)
            std::ofstream(owner->PCIniPath, std::ios::binary | std::ios::trunc) << *adapterIni;
    }

    TFMain& window() const { return *owner; }

    // A script that records its arguments, logs its name in "runs.log", runs body
    // and then writes the marker.
    void writeScript(const std::string& name, const std::string& body = "") const
    {
        folder.writeRecordingScript(name, "printf '%s\\n' '" + name + "' >> \"$dir/runs.log\"\n" + body);
    }

    QStringList runs() const
    {
        return QString::fromStdString(folder.read("runs.log")).split(u'\n', Qt::SkipEmptyParts);
    }

    void show() const
    {
        owner->show();
        owner->activateWindow();
        if (!QTest::qWaitForWindowActive(owner.get(), 5000))
            ADD_FAILURE() << "the main window did not become active";
    }

    QStringList logLines() const { return owner->Protokoll->toPlainText().split(u'\n'); }
    QString progress() const { return owner->Status->panelText(1); }

    ScriptFolder folder;
    std::shared_ptr<ScriptSession> session = std::make_shared<ScriptSession>(); // the window's, for its settings
    std::unique_ptr<TFMain> owner;
    FakeDialogs* dialogs = nullptr;
};
