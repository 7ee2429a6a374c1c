// Feeds arbitrary file bytes and a few arbitrary changes to the INI engine and checks:
// - parsing and writing back unchanged bytes gives the same bytes;
// - every listed key reads back as listed;
// - after WriteString(s, k, v) the file parses and ReadString(s, k) gives v (when v has
//   no outer blanks or quotes, which reading removes), unless the change was refused;
// - a change leaves every other key's value as it was;
// - IniFile on a real file gives the same bytes and reads as the document model.

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_line.h"
#include "platform/ini/ini_text.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Keys = std::map<std::pair<std::string, std::string>, std::string>; // folded names -> value

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string& ScratchPath()
{
    static const std::string path = [] {
        char folder[] = "/dev/shm/ini_file_fuzz_XXXXXX";
        char fallback[] = "/tmp/ini_file_fuzz_XXXXXX";
        const char* made = access("/dev/shm", W_OK) == 0 ? mkdtemp(folder) : mkdtemp(fallback);
        if (!made)
            std::abort();
        static const std::string scratch = made;
        std::atexit([] { std::filesystem::remove_all(scratch); });
        return scratch + "/config.ini";
    }();
    return path;
}

std::string FileBytes()
{
    std::ostringstream bytes;
    bytes << std::ifstream(ScratchPath(), std::ios::binary).rdbuf();
    return bytes.str();
}

// Every key a reader can find: the keys of the first section of each name.
Keys Readable(const IniDocument& document)
{
    Keys keys;
    const std::string bytes = document.Serialize();
    for (const IniLine& line : SplitIniLines(bytes, DetectIniEncoding(bytes))) {
        if (line.Kind() != IniLineKind::Section)
            continue;
        for (const std::string& entry : document.SectionValues(line.Name())) {
            const std::size_t equals = entry.find('=');
            const std::string name = entry.substr(0, equals);
            const auto value = document.Find(line.Name(), name);
            Check(value && *value == entry.substr(equals + 1));
            keys.emplace(std::make_pair(FoldIniName(line.Name()), FoldIniName(name)), std::string(*value));
        }
    }
    return keys;
}

bool ReadsBackWhole(const std::string& value)
{
    return TrimIni(value) == value && UnquoteIniValue(value) == value;
}

// Drops what an edit may change: its key, or for an erased section the whole section.
Keys Unconcerned(Keys keys, const IniEdit& edit)
{
    const std::string section = FoldIniName(edit.section);
    std::erase_if(keys, [&](const auto& entry) {
        return entry.first.first == section &&
               (edit.kind == IniEdit::Kind::EraseSection || entry.first.second == FoldIniName(edit.key));
    });
    return keys;
}

IniEdit TakeEdit(FuzzedDataProvider& input)
{
    IniEdit edit;
    edit.kind = static_cast<IniEdit::Kind>(input.ConsumeIntegralInRange(0, 2));
    edit.section = input.ConsumeRandomLengthString(12);
    edit.key = input.ConsumeRandomLengthString(12);
    edit.value = input.ConsumeRandomLengthString(40);
    return edit;
}

void ApplyThroughIniFile(IniFile& ini, const IniEdit& edit)
{
    switch (edit.kind) {
    case IniEdit::Kind::Write:
        ini.WriteString(edit.section, edit.key, edit.value);
        break;
    case IniEdit::Kind::DeleteKey:
        ini.DeleteKey(edit.section, edit.key);
        break;
    case IniEdit::Kind::EraseSection:
        ini.EraseSection(edit.section);
        break;
    }
}

void CheckEdit(IniDocument& document, const IniEdit& edit, IniFile& ini)
{
    const Keys before = Readable(document);
    bool refused = false;
    try {
        ApplyThroughIniFile(ini, edit);
    } catch (const IniWriteError&) {
        refused = true;
    }
    Check(refused == !edit.CanBeWritten());
    if (refused)
        return;
    const bool changed = edit.ApplyTo(document);
    const std::string bytes = document.Serialize();
    const IniDocument reparsed(bytes);
    Check(reparsed.Serialize() == bytes);
    if (changed)
        Check(FileBytes() == bytes || (bytes.empty() && access(ScratchPath().c_str(), F_OK) != 0));
    if (edit.kind == IniEdit::Kind::Write && ReadsBackWhole(edit.value))
        Check(ini.ReadString(edit.section, edit.key, "") == edit.value);
    const Keys after = Readable(reparsed);
    Check(Unconcerned(after, edit) == Unconcerned(before, edit));
    for (const auto& [names, value] : after)
        Check(ini.ReadString(names.first, names.second, "") == value);
    document = reparsed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string bytes = input.ConsumeRandomLengthString(2000);
    IniDocument document(bytes);
    const bool strayByte = document.Encoding() == IniEncoding::Utf16Le && bytes.size() % 2 == 1;
    Check(document.Serialize() == (strayByte ? bytes.substr(0, bytes.size() - 1) : bytes));

    unlink(ScratchPath().c_str());
    if (!bytes.empty())
        std::ofstream(ScratchPath(), std::ios::binary) << bytes;
    IniFile ini(ScratchPath());
    while (input.remaining_bytes() > 0)
        CheckEdit(document, TakeEdit(input), ini);
    return 0;
}
