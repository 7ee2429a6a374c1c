#pragma once

#include <string>

// Counts the new versions a file gets while the object lives, that is the files renamed
// over its name (the INI engine writes every version so). An operation that changes
// the file in one atomic step gives exactly one.
class ReplaceCounter {
public:
    explicit ReplaceCounter(const std::string& path);
    ~ReplaceCounter();
    ReplaceCounter(const ReplaceCounter&) = delete;
    ReplaceCounter& operator=(const ReplaceCounter&) = delete;

    // The versions seen since construction.
    int count();

private:
    int m_fd = -1;
    std::string m_name;
    int m_count = 0;
};
