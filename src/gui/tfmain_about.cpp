// The about window: handler of the main window.
#include "gui/about/Info.h"
#include "gui/tfmain.h"
#include "platform/system_info.h"

void TFMain::Info1Click()
{
    // Owned by the main window; exec() deletes it when it has closed. An error
    // while creating it leaves this handler before any window opens.
    // The date is that of the file that runs, also when a newer one has replaced it.
    auto* info = new TFinfo(RunningExecutableFile(), this);
    info->exec();
}
