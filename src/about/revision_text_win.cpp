/*
 * Fetches a file's last-write time with Win32 calls and lets Windows write it as text. Between the
 * two halves the time travels as a std::tm, as the shared header asks, so FileDateOf converts a
 * SYSTEMTIME into it and SystemTimeOf converts it back for the formatting calls. Both directions
 * have to use the same offsets.
 */
#include "about/revision_text.h"

#include <array>
#include <windows.h>

#include "platform/wide_text.h"

// On Windows the date and time are written in the user's short date and long time
// formats, as Windows shows them; timeLocale is a locale name ("de-DE"), empty for
// the user's own.

namespace {

constexpr int firstFileDateYear = 1980;
constexpr int lastFileDateYear = 1980 + 127;

// std::tm counts years from 1900 and months from 0, SYSTEMTIME uses the plain numbers: tm_year 124
// with tm_mon 0 becomes year 2024, month 1.
SYSTEMTIME SystemTimeOf(const std::tm& time)
{
    SYSTEMTIME system{};
    system.wYear = static_cast<WORD>(time.tm_year + 1900);
    system.wMonth = static_cast<WORD>(time.tm_mon + 1);
    system.wDay = static_cast<WORD>(time.tm_mday);
    system.wDayOfWeek = static_cast<WORD>(time.tm_wday);
    system.wHour = static_cast<WORD>(time.tm_hour);
    system.wMinute = static_cast<WORD>(time.tm_min);
    system.wSecond = static_cast<WORD>(time.tm_sec);
    return system;
}

} // namespace

std::tm FileDateOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME system{};
    // Each call works on the result of the one before; the chain stops at the first failure, so no
    // half-converted time is used.
    if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &system))
        throw DateEncodeError();
    if (system.wYear < firstFileDateYear || system.wYear > lastFileDateYear)
        throw DateEncodeError();
    std::tm time{};
    time.tm_year = system.wYear - 1900;
    time.tm_mon = system.wMonth - 1;
    time.tm_mday = system.wDay;
    time.tm_wday = system.wDayOfWeek;
    time.tm_hour = system.wHour;
    time.tm_min = system.wMinute;
    time.tm_sec = system.wSecond - system.wSecond % 2;
    // A negative value says that daylight saving is not known; the zero from the initialiser would
    // claim standard time.
    time.tm_isdst = -1;
    return time;
}

QString DateTimeText(const std::tm& time, const std::string& timeLocale)
{
    const std::wstring name = WideFromUtf8(timeLocale);
    const wchar_t* locale = name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
    const SYSTEMTIME system = SystemTimeOf(time);
    std::array<wchar_t, 128> date{};
    std::array<wchar_t, 128> clock{};
    // The returned count includes the terminating zero, hence the minus 1: "01.02.2024" returns 11
    // and 10 characters are taken. On failure it is 0 and the date stays empty.
    const int dateLength =
        GetDateFormatEx(locale, DATE_SHORTDATE, &system, nullptr, date.data(), static_cast<int>(date.size()), nullptr);
    QString text = QString::fromWCharArray(date.data(), dateLength > 0 ? dateLength - 1 : 0);
    if (time.tm_hour == 0 && time.tm_min == 0 && time.tm_sec == 0)
        return text;
    // Flag 0 keeps minutes and seconds in the text; the length is handled as for the date.
    const int clockLength = GetTimeFormatEx(locale, 0, &system, nullptr, clock.data(), static_cast<int>(clock.size()));
    return text + QLatin1Char(' ') + QString::fromWCharArray(clock.data(), clockLength > 0 ? clockLength - 1 : 0);
}

QString RevisionText(const std::string& path, const std::string& timeLocale)
{
    return DateTimeText(FileDateOf(path), timeLocale);
}
