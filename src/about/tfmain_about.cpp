// The about window: handler of the main window.
#include "app/tfmain.h"

void TFMain::Info1Click() {}
