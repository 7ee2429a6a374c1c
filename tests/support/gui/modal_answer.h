#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the next modal dialog of the application with real key presses, for tests of
// the real dialogs. Create it before the action that opens the dialog: from then on it
// looks every 10 ms for a modal window and, once one is shown, runs `act` on it once
// (record what it shows, press keys). The test fails, and does not hang, when no
// dialog appears within `bound`, or when the dialog is still open `bound` after `act`
// (it is then closed).
class ModalAnswer final : public QObject {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> act, int boundMs = 5000);

    // True once `act` has run.
    bool answered() const { return m_answered; }

private:
    void poll();

    std::function<void(QWidget*)> m_act;
    int m_boundMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_dialog;
    bool m_answered = false;
};
