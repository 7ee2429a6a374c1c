#pragma once

#include <QString>
#include <QStringList>

// Output that scripts parse (--format tsv and --format json).

// One field of a tab-separated record: a backslash, tab, line feed and carriage
// return become \\, \t, \n and \r, so a record is always one line.
QString TsvField(const QString& text);

// A record of fields joined by tabs.
QString TsvRecord(const QStringList& fields);

// A JSON string literal in double quotes. Everything outside printable ASCII is
// written as \uXXXX, so the text reads the same in every terminal character set.
QString JsonString(const QString& text);

// A read-back line "Name: Wert" split at its first ": " ("Name:" alone has an empty
// value); any other line has an empty name and is all value.
struct NamedValue {
    QString name;
    QString value;
};
NamedValue SplitNamedValue(const QString& line);
