#include "gui/look.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

#include "gui/pictures.h"

void ApplyLook()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 8));
    QApplication::setWindowIcon(ApplicationIcon());
}
