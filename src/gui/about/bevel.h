#pragma once

#include <QWidget>

// The top edge of a lowered bevel: an etched line across the widget's width, a row
// in the palette's shadow colour over a row in its highlight colour. The rest of the
// widget paints nothing but still takes the mouse.
class Bevel final : public QWidget {
public:
    explicit Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
