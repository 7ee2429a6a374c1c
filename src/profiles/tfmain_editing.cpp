// Editing the library: handlers of the main window.
#include "app/tfmain.h"

void TFMain::neuIPEintrag1Click() {}
void TFMain::neuKnoten1Click() {}
void TFMain::SaveEintragClick() {}
void TFMain::ToolButton1Click() {}
void TFMain::titelbearbeiten1Click() {}
void TFMain::setHinweisClick() {}
void TFMain::treeEdited(QTreeWidgetItem*, const QString&) {}
