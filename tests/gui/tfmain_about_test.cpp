/*
 * Opens the about window through the main window's menu action and checks what it shows and that
 * it is gone afterwards. The window is modal, so the checks run from a callback while trigger() is
 * blocked, and their results are carried out in a small record. A second test gives the running
 * executable a very old file time, expects an error in place of the window and restores the time
 * afterwards.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "about/revision_text.h"
#include "gui/about/Info.h"
#include "platform/system_info.h"
#include "support/gui/modal_answer.h"
#include "support/gui/window_fixture.h"

namespace {

// What the about window showed while it was open.
struct Seen {
    // A QPointer turns null when the window is destroyed, which lets the test wait for that after
    // the dialog has closed.
    QPointer<TFinfo> window;
    QWidget* parent = nullptr;
    bool modal = false;
    QString date;
};

// Triggers the menu action and returns only after the about window was closed by its button. The
// values are copied while the window is open, because it may be destroyed right after.
Seen OpenInfoAndPressOK(TFMain& main)
{
    Seen seen;
    ModalAnswer answer([&](QWidget* dialog) {
        seen.window = qobject_cast<TFinfo*>(dialog);
        // Another kind of dialog leaves the record with its defaults, so the caller's checks on
        // parent and modality fail.
        if (!seen.window)
            return;
        seen.parent = seen.window->parentWidget();
        seen.modal = seen.window->isModal();
        seen.date = seen.window->revision->text();
        QTest::mouseClick(seen.window->Button1, Qt::LeftButton);
    });
    EXPECT_TRUE(main.Info1->isEnabled());
    main.Info1->trigger();
    EXPECT_TRUE(answer.answered()) << "no about window opened";
    return seen;
}

TEST(Info1Click, EachUseOpensAFreshModalWindowOwnedByTheMainWindow)
{
    WindowFixture f;
    // The expected text is computed from the same executable with the same function, so the test
    // holds no fixed date.
    const QString expectedDate = RevisionText(ExecutablePath());
    // The second round shows that the action still works after the first window was closed and
    // destroyed.
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        Seen seen = OpenInfoAndPressOK(f.window);
        EXPECT_EQ(seen.parent, &f.window);
        EXPECT_TRUE(seen.modal);
        EXPECT_EQ(seen.date, expectedDate) << "the executable's date";
        // Events are handled while waiting, so a deletion that was put off until the event loop
        // runs also counts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen.window.isNull(); }, 2000)) << "the window is destroyed";
    }
    EXPECT_TRUE(f.dialogs.errors().empty());
}

// Gives the running executable another last-write time for the life of the object.
class ExecutableTime {
public:
    explicit ExecutableTime(std::time_t seconds) : m_path(ExecutablePath())
    {
        struct stat info {};
        // The old time is used only if stat succeeded. m_changed includes this result, so the
        // destructor cannot write back a time that was never read.
        m_saved = stat(m_path.c_str(), &info) == 0;
        m_old = info.st_mtim;
        // The first entry is the access time, left alone by UTIME_OMIT. The second is the
        // last-write time in whole seconds.
        const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
        m_changed = m_saved && utimensat(AT_FDCWD, m_path.c_str(), times, 0) == 0;
    }
    ~ExecutableTime()
    {
        // Puts back the saved time with its nanoseconds, but only if the constructor had changed
        // it.
        const timespec times[2] = {{0, UTIME_OMIT}, m_old};
        if (m_changed)
            utimensat(AT_FDCWD, m_path.c_str(), times, 0);
    }
    bool changed() const { return m_changed; }

private:
    std::string m_path;
    timespec m_old{};
    bool m_saved = false;
    bool m_changed = false;
};

TEST(Info1Click, AnExecutableDatedBefore1980ShowsTheErrorAndNoWindow)
{
    WindowFixture f;
    bool windowOpened = false;
    // Ends a wrongly opened window instead of hanging in its modal loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            windowOpened = true;
            modal->close();
        }
    });
    guard.start(1000);
    {
        // 365 days of 86400 seconds after the start of 1970 lies well before 1980. The inner block
        // ends the object's life right after the trigger, so the executable has its own time again
        // before the checks.
        const ExecutableTime time(86400 * 365); // 1971
        ASSERT_TRUE(time.changed()) << "cannot set the test program's file time";
        f.window.Info1->trigger();
    }
    EXPECT_FALSE(windowOpened);
    EXPECT_EQ(f.dialogs.errors(), std::vector<QString>{QStringLiteral("Invalid argument to date encode.")});
    // A window that was built but never shown would escape the timer, so the top-level widgets are
    // searched too.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFinfo*>(widget), nullptr) << "no about window may be left";
}

} // namespace
