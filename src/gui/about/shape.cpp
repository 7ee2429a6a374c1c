/*
 * Draws a rounded rectangle from a stored colour and corner size, gives the same form as a region
 * for masking, and turns mouse presses into a signal.
 */
#include "gui/about/shape.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::setBrushColor(const QColor& color)
{
    m_brushColor = color;
    update();
}

void Shape::setCornerSize(int size)
{
    m_cornerSize = size;
    update();
}

QRegion Shape::region() const
{
    QPainterPath path;
    // The corner size is a diameter: 21 gives a radius of 10.5.
    const qreal radius = m_cornerSize / 2.0;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_brushColor);
    // The half-pixel inset puts the outline on the outermost row and column of pixels.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_cornerSize / 2.0;
    painter.drawRoundedRect(outline, radius, radius);
}

void Shape::mousePressEvent(QMouseEvent* event)
{
    // An accepted press does not travel on to the parent widget.
    event->accept();
    emit mouseDown(event->button());
}
