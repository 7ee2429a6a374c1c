#include <QApplication>

#include "gui/look.h"
#include "gui/tfmain.h"
#include "platform/system_info.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplyLook();
    TFMain window(FolderOf(ExecutablePath()));
    window.show();
    return app.exec();
}
