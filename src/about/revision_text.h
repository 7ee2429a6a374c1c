#pragma once

#include <QString>
#include <ctime>
#include <stdexcept>
#include <string>

// The error of a time that cannot be held as a file date.
class DateEncodeError : public std::runtime_error {
public:
    DateEncodeError() : std::runtime_error("Invalid argument to date encode") {}
};

// The last-write time of the file at path as a file date: local time, seconds
// rounded down to an even number. Throws DateEncodeError when the time cannot be
// read or lies outside the years a file date holds (1980 to 2107).
std::tm FileDateOf(const std::string& path);

// The date and time text of a local time: the date as "%x", a blank and the time
// as "%X" of the C library under the LC_TIME category of timeLocale (empty: the
// user's LC_TIME from the environment; a locale that is not installed: the C
// locale). The time is left out when it is exactly midnight.
QString DateTimeText(const std::tm& time, const std::string& timeLocale = {});

// The about window's date: DateTimeText of FileDateOf(path).
QString RevisionText(const std::string& path, const std::string& timeLocale = {});
