#include "gui/look.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QTranslator>

#include "gui/pictures.h"

// The resource's initialiser must be declared outside any namespace.
static void LoadTranslationResource()
{
    Q_INIT_RESOURCE(translations);
}

namespace {

// Qt's own texts in German: shortcut names ("Strg+S"), the context menus of edit
// fields ("&Rückgängig") and the standard buttons. The catalogue is compiled in.
void InstallQtGermanTexts()
{
    static QTranslator translator;
    if (translator.isEmpty()) {
        LoadTranslationResource();
        if (!translator.load(QStringLiteral(":/translations/qtbase_de.qm")))
            return;
    }
    QCoreApplication::removeTranslator(&translator); // installed once, also when called again
    QCoreApplication::installTranslator(&translator);
}

} // namespace

void ApplyLook()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 8));
    QApplication::setWindowIcon(ApplicationIcon());
    // The desktop entry's name: Wayland desktops find the window's icon and name through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tavolin"));
    InstallQtGermanTexts();
}
