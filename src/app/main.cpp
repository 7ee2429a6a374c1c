#include <QApplication>

#include "app/tfmain.h"
#include "platform/system_info.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFMain window(FolderOf(ExecutablePath()));
    window.show();
    return app.exec();
}
