#include "support/gui/window_fixture.h"

#include "gui/look.h"

#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

ProgramFolder::ProgramFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_path = m_dir.path().toStdString() + "/";
}

void ProgramFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(m_path + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + m_path + name);
}

std::string ProgramFolder::read(const std::string& name) const
{
    std::ifstream in(m_path + name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool ProgramFolder::exists(const std::string& name) const
{
    struct stat info {};
    return ::stat((m_path + name).c_str(), &info) == 0;
}

std::string ProgramFolder::Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

bool FakeDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    shown.push_back({Type::Input, Kind::Confirmation, caption, prompt, value});
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "unexpected input dialog: " << prompt.toStdString();
        return false;
    }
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

std::unique_ptr<TFMain> MakeWindow(const ProgramFolder& folder, const std::optional<std::string>& configIni)
{
    if (configIni)
        folder.write("config.ini", *configIni);
    ApplyLook();
    return std::make_unique<TFMain>(folder.path());
}

FakeDialogs& InstallFake(TFMain& window)
{
    auto fake = std::make_unique<FakeDialogs>();
    FakeDialogs& reference = *fake;
    window.setDialogs(std::move(fake));
    return reference;
}

} // namespace

WindowFixture::WindowFixture(const std::optional<std::string>& configIni, const std::optional<std::string>& adapterIni)
    : owner(MakeWindow(folder, configIni)), window(*owner), dialogs(InstallFake(window)), m_adapterIni(adapterIni)
{
    realEndProgram = window.endProgram;
    window.endProgram = [this] { ++endProgramCalls; };
    window.scriptTimeoutMs = 3000;
}

void WindowFixture::show()
{
    if (m_adapterIni)
        std::ofstream(window.PCIniPath, std::ios::binary | std::ios::trunc) << *m_adapterIni;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000))
        ADD_FAILURE() << "the main window did not appear";
}
