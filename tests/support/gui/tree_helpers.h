#pragma once

// Helpers for window tests that look at or click into the configuration tree.
//   Ansi("Büro")            Windows-1252 bytes of a UTF-8 text (for config.ini fixtures)
//   FindItem(tree, "Büro")  the first item with that text in display order, or nullptr
//   ClickItem(tree, item)   a left click on the item's text
//   ClickExpander(tree, it) a left click on the item's expand button
//   ClickEmptySpace(tree)   a left click below the last item
//   TreeRows(tree)          one row per item in display order: two blanks of indent per
//                           level, the text, and the record as
//                           " [IP|GW|Subnet|Hinweis|DNS|Section|Entry]" ("-" without one),
//                           all in UTF-8

#include <QString>
#include <string>
#include <vector>

class ConfigTree;
class QTreeWidgetItem;

std::string Ansi(const char* utf8);

QTreeWidgetItem* FindItem(const ConfigTree& tree, const QString& text);
void ClickItem(ConfigTree& tree, QTreeWidgetItem* item);
void ClickExpander(ConfigTree& tree, QTreeWidgetItem* item);
void ClickEmptySpace(ConfigTree& tree);

std::vector<std::string> TreeRows(const ConfigTree& tree);
