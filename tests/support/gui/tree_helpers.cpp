/*
 * Finds, clicks and prints rows of a ConfigTree. Clicks go to the viewport at points computed from
 * the current layout, so an item must be visible there; TreeRows gives the whole tree as text for
 * one comparison.
 */
#include "support/gui/tree_helpers.h"

#include <QTest>
#include <QTreeWidgetItemIterator>

#include "gui/config_tree.h"
#include "platform/code_page.h"

std::string Ansi(const char* utf8)
{
    return ToAnsi(QString::fromUtf8(utf8));
}

QTreeWidgetItem* FindItem(const ConfigTree& tree, const QString& text)
{
    // Walks parents before their children; with duplicate texts the first match wins.
    for (QTreeWidgetItemIterator it(const_cast<ConfigTree*>(&tree)); *it; ++it) {
        if ((*it)->text(0) == text)
            return *it;
    }
    return nullptr;
}

void ClickItem(ConfigTree& tree, QTreeWidgetItem* item)
{
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
}

void ClickExpander(ConfigTree& tree, QTreeWidgetItem* item)
{
    // The expander sits left of the item's rectangle: with left 40 and indentation 20 the click
    // lands at x 30.
    const QRect rect = tree.visualItemRect(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() - tree.indentation() / 2, rect.center().y()));
}

void ClickEmptySpace(ConfigTree& tree)
{
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(tree.viewport()->width() / 2, tree.viewport()->height() - 3));
}

std::vector<std::string> TreeRows(const ConfigTree& tree)
{
    std::vector<std::string> rows;
    for (QTreeWidgetItemIterator it(const_cast<ConfigTree*>(&tree)); *it; ++it) {
        // Any item with a parent gets two blanks, however deep it is.
        std::string row((*it)->parent() ? 2 : 0, ' ');
        row += (*it)->text(0).toStdString();
        const Tdaten* r = ConfigTree::record(*it);
        if (!r) {
            rows.push_back(row + " -");
            continue;
        }
        QStringList fields;
        // Empty fields keep their bars, so a record with only IP "x" ends in "[x||||||]".
        for (const std::string* field : {&r->IP, &r->GW, &r->Subnet, &r->Hinweis, &r->DNS, &r->Section, &r->Entry})
            fields.append(FromAnsi(*field));
        row += " [" + fields.join(QLatin1Char('|')).toStdString() + "]";
        rows.push_back(row);
    }
    return rows;
}
