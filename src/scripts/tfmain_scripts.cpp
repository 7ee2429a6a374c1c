// Running the network scripts: handlers of the main window.
#include "app/tfmain.h"

void TFMain::WaitForScript() {}
void TFMain::ApplyConfig(bool) {}
void TFMain::ShowIPConfig() {}
void TFMain::setIPClick() {}
void TFMain::btnDHCPClick() {}
void TFMain::ipconfigClick() {}
