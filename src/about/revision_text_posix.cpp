/*
 * Reads a file's last-write time through POSIX calls, narrows it to what a file date can hold and
 * has the C library's wide time functions turn it into text. RevisionText chains the two halves:
 * FileDateOf yields a broken-down local time and DateTimeText formats it. The locale is an object
 * handed to the formatting call, so the process-wide locale is left alone.
 */
#include "about/revision_text.h"

#include <array>
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <sys/stat.h>
#include <wchar.h>

namespace {

// A file date keeps the year as an offset from 1980 in seven bits.
constexpr int kFirstFileDateYear = 1980;
constexpr int kLastFileDateYear = 1980 + 127;

// Owns a locale object for the LC_TIME category only.
class TimeLocale {
public:
    explicit TimeLocale(const std::string& name)
    {
        m_locale = newlocale(LC_TIME_MASK, name.c_str(), nullptr);
        // newlocale returns null for a name that is not installed; wcsftime_l needs a real locale
        // object, so "C" takes its place.
        if (m_locale == nullptr)
            m_locale = newlocale(LC_TIME_MASK, "C", nullptr);
    }
    ~TimeLocale()
    {
        if (m_locale != nullptr)
            freelocale(m_locale);
    }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

    locale_t get() const { return m_locale; }

private:
    locale_t m_locale = nullptr;
};

// The wide form keeps the text independent of the locale's character set.
QString Format(const wchar_t* format, const std::tm& time, const TimeLocale& locale)
{
    std::array<wchar_t, 256> buffer{};
    // The result is 0 when the text does not fit, and the buffer is then unspecified; taking the
    // returned length gives an empty text in that case.
    const std::size_t length = wcsftime_l(buffer.data(), buffer.size(), format, &time, locale.get());
    return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
}

} // namespace

std::tm FileDateOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw DateEncodeError();
    std::tm local{};
    if (localtime_r(&info.st_mtime, &local) == nullptr)
        throw DateEncodeError();
    const int year = local.tm_year + 1900;
    if (year < kFirstFileDateYear || year > kLastFileDateYear)
        throw DateEncodeError();
    // Second 59 becomes 58 and 58 stays. Rounding down cannot carry into the minute.
    local.tm_sec -= local.tm_sec % 2;
    return local;
}

QString DateTimeText(const std::tm& time, const std::string& timeLocale)
{
    const TimeLocale locale(timeLocale);
    // The test sees the rounded seconds when the time comes from FileDateOf, so a file written at
    // 00:00:01 shows its date alone.
    const bool midnight = time.tm_hour == 0 && time.tm_min == 0 && time.tm_sec == 0;
    return Format(midnight ? L"%x" : L"%x %X", time, locale);
}

QString RevisionText(const std::string& path, const std::string& timeLocale)
{
    return DateTimeText(FileDateOf(path), timeLocale);
}
