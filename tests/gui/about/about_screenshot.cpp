// Shows the about window on the current X display over a plain desktop, saves a
// picture of the whole screen and ends. Used by tools/screenshot-about.sh.
//   about_screenshot <file whose date is shown> <picture.png>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "gui/about/Info.h"
#include "gui/look.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file> <picture.png>\n", argv[0]);
        return 2;
    }
    ApplyLook();
    const QString picture = QString::fromLocal8Bit(argv[2]);
    QScreen* screen = QGuiApplication::primaryScreen();

    // A desktop of one colour, so that whatever the window leaves unpainted shows.
    QWidget desktop(nullptr, Qt::FramelessWindowHint);
    desktop.setPalette(QPalette(QColor(0x00, 0x80, 0x80)));
    desktop.setAutoFillBackground(true);
    desktop.setGeometry(screen->geometry());
    desktop.show();

    auto* info = new TFinfo(argv[1]);
    bool saved = false;
    QTimer::singleShot(1500, info, [&] {
        saved = screen->grabWindow(0).save(picture);
        info->accept();
    });
    info->exec();
    if (!saved)
        std::fprintf(stderr, "cannot save %s\n", argv[2]);
    return saved ? 0 : 1;
}
