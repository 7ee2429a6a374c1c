#pragma once

#include <QColor>
#include <QRegion>
#include <QWidget>

// A rounded rectangle filling the whole widget: a fill colour, a one-pixel black
// outline and corner ellipses of a given size. Every mouse button pressed anywhere
// on the widget, the corners outside the outline included, is reported by mouseDown.
class Shape final : public QWidget {
    Q_OBJECT

public:
    explicit Shape(QWidget* parent = nullptr);

    void setBrushColor(const QColor& color);
    void setCornerSize(int size);

    // The pixels the rounded rectangle covers, its outline included, in the widget's
    // coordinates.
    QRegion region() const;

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_brushColor = Qt::white;
    int m_cornerSize = 0;
};
