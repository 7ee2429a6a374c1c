/*
 * Checks the date text of a file and of a plain time against fixed strings. Each table row stamps
 * a file with its time, then compares the result of RevisionText or expects its error; the last
 * tests call DateTimeText directly and cover how the locale is picked.
 */
#include "about/revision_text.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "about/about_fixture.h"
#include "support/core/table_helpers.h"

using namespace about_test;

namespace {

struct DateCase {
    const char* rule;
    std::tm fileTime;
    const char* text; // nullptr: creating the text fails
};

// GoogleTest finds this by argument-dependent lookup and shows the rule instead of the row's raw
// bytes.
void PrintTo(const DateCase& row, std::ostream* out)
{
    *out << row.rule;
}

class RevisionTextTest : public testing::TestWithParam<DateCase> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no row is compared
        // without the locale.
        if (!GermanInstalled())
            GTEST_FAIL() << kGerman << " is not installed; tools/ensure-deps.sh generates it";
    }
    StampedFile file;
};

TEST_P(RevisionTextTest, GermanDateOfTheFile)
{
    const DateCase& row = GetParam();
    file.stamp(row.fileTime);
    if (row.text == nullptr) {
        // Caught by hand because the message is checked as well as the type.
        try {
            RevisionText(file.path(), kGerman);
            FAIL() << "expected an error";
        } catch (const DateEncodeError& error) {
            EXPECT_STREQ(error.what(), "Invalid argument to date encode");
        }
        // row.text is null here and must not reach the comparison below.
        return;
    }
    EXPECT_EQ(RevisionText(file.path(), kGerman).toStdString(), row.text);
}

// Seconds drop to an even number: 43 gives 42, and 00:00:01 gives 00:00:00, which then counts as
// midnight and loses its time.
const DateCase kDateCases[] = {
    {"date and long time with a blank between", LocalTime(2004, 5, 7, 9, 15, 42), "07.05.2004 09:15:42"},
    {"odd seconds are rounded down", LocalTime(2004, 5, 7, 9, 15, 43), "07.05.2004 09:15:42"},
    {"the last second of a day is rounded down", LocalTime(2004, 12, 31, 23, 59, 59), "31.12.2004 23:59:58"},
    {"exactly midnight leaves out the time", LocalTime(2004, 5, 7, 0, 0, 0), "07.05.2004"},
    {"one second past midnight rounds down to midnight", LocalTime(2004, 5, 7, 0, 0, 1), "07.05.2004"},
    {"two seconds past midnight keeps the time", LocalTime(2004, 5, 7, 0, 0, 2), "07.05.2004 00:00:02"},
    {"a minute past midnight keeps the time", LocalTime(2004, 5, 7, 0, 1, 0), "07.05.2004 00:01:00"},
    {"the first day of 1980 is a file date", LocalTime(1980, 1, 1, 0, 0, 0), "01.01.1980"},
    {"the last second of 2107 is a file date", LocalTime(2107, 12, 31, 23, 59, 59), "31.12.2107 23:59:58"},
    {"a time before 1980 fails", LocalTime(1979, 12, 31, 23, 59, 59), nullptr},
    {"a time long before 1980 fails", LocalTime(1970, 1, 2, 12, 0, 0), nullptr},
    {"a time after 2107 fails", LocalTime(2108, 1, 1, 0, 0, 0), nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rules, RevisionTextTest, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST(RevisionText, UnreadableFileFails)
{
    EXPECT_THROW(RevisionText("/nonexistent/folder/tavolin"), DateEncodeError);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied before setenv, which may invalidate the pointer from getenv. m_old stays without
        // a value if the variable was unset, so the destructor removes it again.
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DateTimeText, WithoutALocaleNameUsesTheUsersTimeFormats)
{
    if (!GermanInstalled())
        GTEST_FAIL() << kGerman << " is not installed; tools/ensure-deps.sh generates it";
    // LC_ALL outranks LC_TIME, so a value inherited from the environment would hide the one set
    // next.
    const ScopedEnv all("LC_ALL", "");
    const ScopedEnv time("LC_TIME", kGerman.c_str());
    EXPECT_EQ(DateTimeText(LocalTime(2004, 5, 7, 9, 15, 42)).toStdString(), "07.05.2004 09:15:42");
}

TEST(DateTimeText, ALocaleThatIsNotInstalledGivesTheCFormats)
{
    // The C locale puts the month before the day and shortens the year to two digits.
    EXPECT_EQ(DateTimeText(LocalTime(2004, 5, 7, 9, 15, 42), "xx_XX.UTF-8").toStdString(), "05/07/04 09:15:42");
}

} // namespace
