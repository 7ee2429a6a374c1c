#pragma once

#include <string>

class IniDocument;

// One change to an INI file, kept as data so that a batch of changes can be applied
// again to the file as it is when the batch is written (other writers' keys survive).
struct IniEdit {
    enum class Kind { Write, DeleteKey, EraseSection };

    Kind kind;
    std::string section;
    std::string key;
    std::string value;

    // False when writing the edit would inject or hide lines: a CR or LF anywhere; a
    // "]" in the section name (it would end the header early); an "=" in the key name
    // or a key name starting with "[" or ";" (the line would read as another key, a
    // header or a comment). Such a change is refused as a whole.
    bool CanBeWritten() const;
    // Only a write can create a file; deleting from a missing file creates nothing.
    bool MayCreate() const { return kind == Kind::Write; }
    // True when the document changed.
    bool ApplyTo(IniDocument& document) const;
};
