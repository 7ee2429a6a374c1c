#include <QApplication>
#include <QThread>

#include "gui/look.h"
#include "gui/tfmain.h"
#include "platform/ini/ini_file.h"
#include "platform/system_info.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplyLook();
    // While a write waits for another program's lock on a library, the window repaints
    // but takes no input, so no second command starts in the middle of the first.
    SetIniLockWaitHook([] {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    TFMain window(FolderOf(ExecutablePath()));
    window.show();
    return app.exec();
}
