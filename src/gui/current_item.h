#pragma once

#include <string>

#include "library/library_operations.h"
#include "library/library_texts.h"

class QTreeWidgetItem;
class TFMain;

// The current item of the main window (CurSection, CurEntry, CurTitle): what the
// editing commands act on, kept naming an item that exists.

// The current item as the library operations take it.
LibraryOperations::ShownItem CurrentItem(const TFMain& window);

// Selects `item` and makes it the current item without touching the four edit fields,
// which stay the user's working copy; the group caption and the note label follow it.
void MakeCurrent(TFMain& window, QTreeWidgetItem* item);

// Nothing is current: no item selected, CurSection, CurEntry and CurTitle empty, the
// panel empty. The commands that act on the current item then do nothing.
void ClearCurrent(TFMain& window);

// The end of every deletion: reloads the tree and makes an item current; the item at
// display index 1 when there are two or more, the only one when one is left.
void ReloadAndReselect(TFMain& window);

// Another process changed the item the window acted on, so nothing was written:
// reloads the tree, makes the item current again where it now stands (same node
// letter and title; for a node any letter), or nothing when it is gone, and raises
// the German message that says so.
[[noreturn]] void ReportItemChanged(TFMain& window, const LibraryOperations::ShownItem& item);

// Raises the German message for a text the library cannot hold; returns for a good one.
void RefuseText(LibraryTexts::Problem problem, const std::string& text);
