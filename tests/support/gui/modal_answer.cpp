/*
 * Polls from a timer in two phases that share one clock: waiting for a modal dialog, then waiting
 * for it to close.
 */
#include "support/gui/modal_answer.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> act, int boundMs) : m_act(std::move(act)), m_boundMs(boundMs)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswer::poll);
    m_timer.start(10);
    m_clock.start();
}

void ModalAnswer::poll()
{
    if (!m_answered) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible()) {
            // Set before act runs, because key presses can spin the event loop and re-enter
            // poll(), which must not call act twice.
            m_answered = true;
            m_dialog = dialog;
            m_clock.restart();
            m_act(dialog);
        } else if (m_clock.elapsed() > m_boundMs) {
            m_timer.stop();
            ADD_FAILURE() << "no dialog appeared";
        }
        return;
    }
    // The QPointer turns null when the dialog is destroyed.
    if (!m_dialog || !m_dialog->isVisible()) {
        m_timer.stop();
    } else if (m_clock.elapsed() > m_boundMs) {
        m_timer.stop();
        ADD_FAILURE() << "the dialog stayed open after the key presses";
        m_dialog->close();
    }
}
