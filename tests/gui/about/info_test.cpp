/*
 * Drives the about window as a user would and checks how it closes, which date it shows, where its
 * parts lie and which pixels it paints. The closing rules form a table: each row holds a gesture,
 * and RunModal carries it out inside the window's modal loop and reports the result and whether
 * the window deleted itself. The remaining tests build a window directly, on a temporary file
 * whose time stamp they set where the date matters. All points are in window coordinates, for a
 * window of 258 by 88 pixels.
 */
#include "gui/about/Info.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "about/about_fixture.h"
#include "about/revision_text.h"
#include "gui/about/bevel.h"
#include "gui/about/shape.h"
#include "support/core/table_helpers.h"

using namespace about_test;

namespace {

// It must differ from QDialog::Accepted (1) and QDialog::Rejected (0), or a window that stayed
// open would look like one that closed.
constexpr int kStillOpen = 42; // the result a test gives a window that stayed open

// Delivers a mouse press where a user's press at point of the window would land:
// on the topmost component there, else on the window itself.
QWidget* TargetAt(TFinfo& info, QPoint point)
{
    // childAt gives null where no child lies under the point, and then the window itself gets the
    // event.
    QWidget* child = info.childAt(point);
    return child != nullptr ? child : &info;
}

void Press(TFinfo& info, Qt::MouseButton button, QPoint point)
{
    QWidget* target = TargetAt(info, point);
    // QTest wants the position relative to the widget that receives the event, hence the mapping
    // from window coordinates.
    QTest::mousePress(target, button, {}, target->mapFrom(&info, point));
}

void Release(TFinfo& info, Qt::MouseButton button, QPoint point)
{
    QWidget* target = TargetAt(info, point);
    QTest::mouseRelease(target, button, {}, target->mapFrom(&info, point));
}

// A gesture returns whether the window was still open right after its decisive moment.
using Gesture = std::function<bool(TFinfo&)>;

// Looks at the window between press and release, which tells closing on the press from closing on
// the release. Target and local point are worked out beforehand, so the release repeats exactly
// those of the press.
Gesture PressOnly(Qt::MouseButton button, QPoint point)
{
    return [=](TFinfo& info) {
        QPointer<TFinfo> guard(&info);
        QWidget* target = TargetAt(info, point);
        const QPoint local = target->mapFrom(&info, point);
        QTest::mousePress(target, button, {}, local);
        // The guard is asked first, so that isVisible is not called on a window the press has
        // destroyed.
        const bool open = guard && info.isVisible();
        QTest::mouseRelease(target, button, {}, local);
        return open;
    };
}

// Reports open only if the window is visible both after the press and after the release.
Gesture Click(Qt::MouseButton button, QPoint point)
{
    return [=](TFinfo& info) {
        Press(info, button, point);
        const bool openAfterPress = info.isVisible();
        Release(info, button, point);
        // A click closes on its release, never on its press.
        return openAfterPress && info.isVisible();
    };
}

Gesture Key(Qt::Key key)
{
    return [=](TFinfo& info) {
        // Keys go to the widget that has the focus, so the Enter and space rows also depend on OK
        // having it from the start.
        QTest::keyClick(info.focusWidget() != nullptr ? info.focusWidget() : &info, key);
        return info.isVisible();
    };
}

struct CloseCase {
    const char* rule;
    Gesture gesture;
    bool closes;
    int result; // the modal result when it closes
};

// googletest finds this by argument-dependent lookup and prints the rule in its messages instead
// of the raw bytes of the row.
void PrintTo(const CloseCase& row, std::ostream* out)
{
    *out << row.rule;
}

// The starting result of -1 matches none of the results a row can expect.
struct Outcome {
    bool openAfterGesture = true;
    int result = -1;
    bool destroyed = false;
};

// Shows a fresh window modally, makes the gesture, and ends the loop with
// kStillOpen when the gesture left the window open.
Outcome RunModal(const std::string& path, const Gesture& gesture)
{
    QPointer<TFinfo> info = new TFinfo(path);
    Outcome outcome;
    // The timer has to be set before exec, which blocks until the window closes; the gesture then
    // runs inside the modal loop. Capturing by reference works because this function is still
    // waiting in exec at that time.
    QTimer::singleShot(0, info, [&] {
        outcome.openAfterGesture = gesture(*info);
        // Without this an ignored gesture, such as Escape, would leave exec waiting forever.
        if (info->isVisible())
            info->done(kStillOpen);
    });
    // The result is taken from exec's return value, since the window may already be gone when it
    // returns.
    outcome.result = info->exec();
    outcome.destroyed = info.isNull();
    return outcome;
}

class ClosingTest : public testing::TestWithParam<CloseCase> {
protected:
    // Each row gets its own fixture and so its own file, which lasts until the window is closed.
    StampedFile file;
};

TEST_P(ClosingTest, Gesture)
{
    const CloseCase& row = GetParam();
    const Outcome outcome = RunModal(file.path(), row.gesture);
    EXPECT_EQ(!outcome.openAfterGesture, row.closes);
    // When the window should stay open the row's result is not used; kStillOpen proves that
    // RunModal itself had to end the loop.
    EXPECT_EQ(outcome.result, row.closes ? row.result : kStillOpen);
    EXPECT_TRUE(outcome.destroyed) << "the window must delete itself when it closes";
}

const QPoint faceBetweenButtonAndNotice(115, 75);
const QPoint faceCorner(0, 0); // outside the rounded outline, inside the shape's rectangle
const QPoint title(80, 16);
const QPoint line(150, 35);
const QPoint icon(20, 25);
const QPoint iconPanelEdge(5, 10);
// Column 255 lies right of the outline's last column, 251, but still inside the window's width of
// 258.
const QPoint stripRight(255, 40);
// Row 87 is the window's last; the shape ends at row 86.
const QPoint stripBottom(120, 87);

// The face closes on the press of any of the three buttons tried, while the strips beside and
// below the shape take a left click. The 0 in rows that stay open is only a filler.
const CloseCase kCloseCases[] = {
    {"a click on OK closes with OK",
     [](TFinfo& info) {
         QTest::mouseClick(info.Button1, Qt::LeftButton);
         return info.isVisible();
     },
     true, QDialog::Accepted},
    {"Enter on the focused OK closes with OK", Key(Qt::Key_Return), true, QDialog::Accepted},
    {"keypad Enter on the focused OK closes with OK", Key(Qt::Key_Enter), true, QDialog::Accepted},
    {"space on the focused OK closes with OK", Key(Qt::Key_Space), true, QDialog::Accepted},
    {"Escape does nothing", Key(Qt::Key_Escape), false, 0},
    {"a left press on the face closes at once", PressOnly(Qt::LeftButton, faceBetweenButtonAndNotice), true,
     QDialog::Rejected},
    {"a right press on the face closes at once", PressOnly(Qt::RightButton, faceBetweenButtonAndNotice), true,
     QDialog::Rejected},
    {"a middle press on the face closes at once", PressOnly(Qt::MiddleButton, faceBetweenButtonAndNotice), true,
     QDialog::Rejected},
    {"a press on a rounded corner closes at once", PressOnly(Qt::LeftButton, faceCorner), true, QDialog::Rejected},
    {"a click on the title does nothing", Click(Qt::LeftButton, title), false, 0},
    {"a right click on the title does nothing", Click(Qt::RightButton, title), false, 0},
    {"a click on the line does nothing", Click(Qt::LeftButton, line), false, 0},
    {"a click on the icon does nothing", Click(Qt::LeftButton, icon), false, 0},
    {"a click on the icon panel's frame does nothing", Click(Qt::LeftButton, iconPanelEdge), false, 0},
    {"a click on the notice does nothing", Click(Qt::LeftButton, QPoint(150, 60)), false, 0},
    {"a click on the date does nothing", Click(Qt::LeftButton, QPoint(240, 45)), false, 0},
    {"a click beside the shape on the right closes", Click(Qt::LeftButton, stripRight), true, QDialog::Rejected},
    {"a click below the shape closes", Click(Qt::LeftButton, stripBottom), true, QDialog::Rejected},
    {"a right click beside the shape is no click", Click(Qt::RightButton, stripRight), false, 0},
};

INSTANTIATE_TEST_SUITE_P(Rules, ClosingTest, testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST(TFinfo, EachUseIsAFreshWindowReadingTheDateAnew)
{
    if (!GermanInstalled())
        GTEST_FAIL() << kGerman << " is not installed; tools/ensure-deps.sh generates it";
    StampedFile file;
    file.stamp(LocalTime(2004, 5, 7, 9, 15, 42));
    QString shown;
    // The text is copied before the click, because the window is not available after it closes.
    const auto readAndClose = [&](TFinfo& info) {
        shown = info.revision->text();
        QTest::mouseClick(info.Button1, Qt::LeftButton);
        return info.isVisible();
    };
    // Runs one whole life of a window, from construction to closing, and returns whether it was
    // destroyed. It is called three times, each time with a new window on the same path.
    const auto first = [&] {
        QPointer<TFinfo> info = new TFinfo(file.path(), nullptr, kGerman);
        QTimer::singleShot(0, info, [&] { readAndClose(*info); });
        info->exec();
        return info.isNull();
    };
    EXPECT_TRUE(first());
    EXPECT_EQ(shown.toStdString(), "07.05.2004 09:15:42");
    EXPECT_TRUE(first());
    EXPECT_EQ(shown.toStdString(), "07.05.2004 09:15:42") << "the same file shows the same date";
    file.stamp(LocalTime(2011, 11, 30, 17, 3, 9));
    EXPECT_TRUE(first());
    // The stamp has second 9 but 08 is expected, whereas the even second 42 above appears
    // unchanged.
    EXPECT_EQ(shown.toStdString(), "30.11.2011 17:03:08") << "a replaced file shows its new date";
}

TEST(TFinfo, AnInvalidFileDateOpensNoWindow)
{
    StampedFile file;
    file.stamp(LocalTime(1979, 6, 1, 12, 0, 0));
    try {
        // The constructor itself must throw. C++ then frees the memory of the new expression, so
        // there is nothing to delete here.
        new TFinfo(file.path());
        FAIL() << "expected an error";
    } catch (const DateEncodeError& error) {
        EXPECT_STREQ(error.what(), "Invalid argument to date encode");
    }
    // Looks for a window that the failed constructor left registered with the application.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFinfo*>(widget), nullptr) << "no about window may be left";
}

TEST(TFinfo, DateEndsAtTheLineEndAndGrowsToTheLeft)
{
    if (!GermanInstalled())
        GTEST_FAIL() << kGerman << " is not installed; tools/ensure-deps.sh generates it";
    StampedFile file;
    file.stamp(LocalTime(2004, 5, 7, 9, 15, 42));
    // This window is never shown or closed, so the test owns it and deletes it.
    const std::unique_ptr<TFinfo> info(new TFinfo(file.path(), nullptr, kGerman));
    EXPECT_EQ(info->revision->text().toStdString(), "07.05.2004 09:15:42");
    // x plus width is the first column past the label. The same 246 is expected for Bevel1 below,
    // so date and line end together; with that edge fixed and the width at least that of the text,
    // a longer date can only extend to the left.
    EXPECT_EQ(info->revision->x() + info->revision->width(), 246);
    EXPECT_EQ(info->revision->y(), 40);
    const QFontMetrics metrics(info->revision->font());
    EXPECT_GE(info->revision->width(), metrics.horizontalAdvance(info->revision->text())) << "the whole date is shown";
    EXPECT_EQ(info->Bevel1->x() + info->Bevel1->width(), 246);
}

TEST(TFinfo, BorderlessCentredAndOnlyOKTakesTheFocus)
{
    StampedFile file;
    QPointer<TFinfo> info = new TFinfo(file.path());
    info->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
    EXPECT_EQ(info->size(), QSize(258, 88));
    EXPECT_TRUE(info->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(info->frameGeometry().center(), QRect(desktop.topLeft(), desktop.size()).center())
        << "centred on the desktop";
    EXPECT_EQ(info->focusWidget(), info->Button1);
    // The search also covers nested children. Qt::TabFocus is a bit contained in StrongFocus and
    // WheelFocus too, so those policies are caught as well, while a mere ClickFocus passes.
    for (QWidget* child : info->findChildren<QWidget*>()) {
        if (child != info->Button1) {
            EXPECT_FALSE(child->focusPolicy() & Qt::TabFocus) << child->metaObject()->className();
        }
    }
    info->close();
    // Deletion may come only once events are processed, so the test waits up to two seconds
    // instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return info.isNull(); }, 2000)) << "closing deletes the window";
}

TEST(TFinfo, NothingOfTheWindowBackgroundIsPaintedOutsideTheShape)
{
    StampedFile file;
    const std::unique_ptr<TFinfo> info(new TFinfo(file.path()));
    // grab renders the window without showing it, and pixels that nothing paints keep an alpha of
    // 0.
    const QImage image = info->grab().toImage();
    // The pixel positions below hold only for this size, so a different one ends the test here.
    ASSERT_EQ(image.size(), QSize(258, 88));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "outside the rounded corner";
    EXPECT_EQ(qAlpha(image.pixel(255, 40)), 0) << "the strip on the right";
    EXPECT_EQ(qAlpha(image.pixel(120, 87)), 0) << "the row below";
    EXPECT_EQ(image.pixelColor(120, 0), QColor(Qt::black)) << "the outline";
    EXPECT_EQ(image.pixelColor(251, 40), QColor(Qt::black)) << "the outline's right column";
    EXPECT_EQ(image.pixelColor(115, 75), QColor(0xC0, 0xC0, 0xC0)) << "the silver face";
}

TEST(TFinfo, IsCutToTheShapeSoNoBlackShowsWithoutACompositor)
{
    StampedFile file;
    const std::unique_ptr<TFinfo> info(new TFinfo(file.path()));
    const QRegion mask = info->mask();
    // Together with the inside points this brackets the edges: at row 40 column 251 belongs to the
    // shape and 255 does not, at column 120 row 86 does and 87 does not. In column 0, row 40 is
    // inside but the corners at rows 0 and 86 are cut off.
    for (const QPoint outside : {QPoint(0, 0), QPoint(257, 0), QPoint(0, 86), QPoint(255, 40), QPoint(120, 87)})
        EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
    // A window without a mask has an empty region, which would pass the checks above; these points
    // make that case fail.
    for (const QPoint inside : {QPoint(120, 0), QPoint(251, 40), QPoint(0, 40), QPoint(120, 86), QPoint(115, 75)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
}

} // namespace
