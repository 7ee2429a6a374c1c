#pragma once

#include <QStatusBar>
#include <array>

class QLabel;

// The panel of the progress texts.
constexpr int kProgressPanel = 1;

// The status bar of the main window: panel 0 with a fixed notice, panel 1 with the
// progress texts, filling the rest of the width.
class StatusBar final : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    static constexpr int kPanelCount = 2;

    QString panelText(int panel) const;
    // Sets a panel's text and repaints the bar at once, without handling other
    // window messages, so the text shows while the caller keeps the thread busy.
    void setPanelText(int panel, const QString& text);

    QLabel* panel(int panel) const;

private:
    std::array<QLabel*, kPanelCount> m_panels{};
};
