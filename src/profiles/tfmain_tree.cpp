// Loading the tree and the editor panel: handlers of the main window.
#include "app/tfmain.h"

void TFMain::LoadTree() {}
void TFMain::treeClick() {}
void TFMain::ClearFields() {}
void TFMain::ipChange() {}
void TFMain::ipExit() {}
