#include "scripts/script_output.h"

#include "platform/text_file.h"

void ReadScriptOutput(const std::string& path, std::size_t maxLines, ScriptOutput& output)
{
    output = ScriptOutput();
    if (!FileExists(path))
        return;
    output.found = true;
    TextFileReader file(path);
    while (!file.AtEnd()) {
        if (output.lines.size() == maxLines) {
            output.cut = true;
            break;
        }
        output.lines.push_back(file.ReadLine());
    }
    file.Close();
    DeleteFileQuietly(path);
}
