/*
 * Reads a script's output file into bounded raw lines and later turns those lines into display
 * text. Reading only records what was cut, as line indexes and a Cut value; the notices are added
 * when OutputTexts builds its list, so the stored lines stay as read.
 */
#include "scripts/script_output.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/code_page.h"
#include "platform/text_file.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ScriptOutput", text);
}

} // namespace

QString LongLineNotice()
{
    return Tr(" [Zeile nach %1 Zeichen abgeschnitten]").arg(kMaxLineLength);
}

QString CutNotice(const ScriptOutput& output)
{
    switch (output.cut) {
    case ScriptOutput::Cut::Lines:
        return Tr("[Ausgabe nach %1 Zeilen abgeschnitten; der Rest wird nicht angezeigt.]").arg(output.lines.size());
    case ScriptOutput::Cut::Bytes:
        return Tr("[Ausgabe nach %1 Bytes abgeschnitten; der Rest wird nicht angezeigt.]").arg(kMaxOutputBytes);
    case ScriptOutput::Cut::None:
        break;
    }
    return {};
}

void ReadScriptOutput(const std::string& path, ScriptOutput& output)
{
    output = ScriptOutput();
    if (!FileExists(path))
        return;
    output.found = true;
    TextFileReader file(path);
    while (!file.AtEnd()) {
        // Tested only while data remains, so a file of exactly kMaxOutputLines lines ends the loop
        // with Cut::None.
        if (output.lines.size() == kMaxOutputLines) {
            output.cut = ScriptOutput::Cut::Lines;
            break;
        }
        if (file.BytesRead() >= kMaxOutputBytes) {
            output.cut = ScriptOutput::Cut::Bytes;
            break;
        }
        bool cut = false;
        output.lines.push_back(file.ReadLine(kMaxLineLength, kMaxOutputBytes, cut));
        if (cut)
            output.longLines.push_back(output.lines.size() - 1);
    }
    // Closed first, since Windows may refuse to delete a file that is still open.
    file.Close();
    DeleteFileQuietly(path);
}

QStringList OutputTexts(const ScriptOutput& output)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(output.lines.size()) + 1);
    for (const std::string& line : output.lines)
        texts.append(FromAnsi(line));
    // Entry i of texts matches line i, so the recorded indexes can be used directly.
    for (std::size_t index : output.longLines)
        texts[static_cast<qsizetype>(index)] += LongLineNotice();
    if (output.cut != ScriptOutput::Cut::None)
        texts.append(CutNotice(output));
    return texts;
}
