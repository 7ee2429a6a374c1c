/*
 * Builds two labels in a fixed-height bar and reaches both through one range-checked lookup, so an
 * unknown index reads as empty text and a write to it is dropped.
 */
#include "gui/status_bar.h"

#include <QLabel>

namespace {

constexpr int kBarHeight = 19;
constexpr int kNoticeWidth = 115;

QLabel* MakePanel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Without this QLabel guesses the format, and text that looks like HTML would be rendered
    // instead of shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setIndent(2);
    label->setMinimumWidth(0);
    return label;
}

} // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setFixedHeight(kBarHeight);
    m_panels[0] = MakePanel(this);
    m_panels[0]->setFixedWidth(kNoticeWidth);
    m_panels[0]->setText(tr("IP-Profilwechsel"));
    m_panels[1] = MakePanel(this);
    addWidget(m_panels[0], 0);
    addWidget(m_panels[1], 1);
}

QString StatusBar::panelText(int panel) const
{
    const QLabel* label = this->panel(panel);
    return label ? label->text() : QString();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    QLabel* label = this->panel(panel);
    if (!label)
        return;
    label->setText(text);
    label->repaint();
}

QLabel* StatusBar::panel(int panel) const
{
    // The check precedes the cast: -1 would otherwise become a huge index; -1 and 2 both give
    // nullptr.
    return panel >= 0 && panel < kPanelCount ? m_panels[static_cast<std::size_t>(panel)] : nullptr;
}
