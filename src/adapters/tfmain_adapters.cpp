// The adapter list: handlers of the main window.
#include "app/tfmain.h"

void TFMain::LoadAdapters() {}
void TFMain::ImportAdapterFile() {}
