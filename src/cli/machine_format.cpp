/*
 * Turns text into the tab-separated and JSON forms that scripts read, and splits "Name: value"
 * lines back into their two parts.
 */
#include "cli/machine_format.h"

QString TsvField(const QString& text)
{
    QString field;
    field.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            field += QStringLiteral("\\\\");
            break;
        case u'\t':
            field += QStringLiteral("\\t");
            break;
        case u'\n':
            field += QStringLiteral("\\n");
            break;
        case u'\r':
            field += QStringLiteral("\\r");
            break;
        default:
            field += c;
        }
    }
    return field;
}

QString TsvRecord(const QStringList& fields)
{
    QStringList escaped;
    for (const QString& field : fields)
        escaped.append(TsvField(field));
    // Escaping each field before joining leaves the separators as the only real tabs in a record.
    return escaped.join(u'\t');
}

QString JsonString(const QString& text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // QChar is a UTF-16 unit, so a character beyond U+FFFF becomes two escapes, the surrogate
        // pair JSON expects.
        if (unit == u'"' || unit == u'\\')
            literal += u'\\' + QString(c);
        else if (unit >= 0x20 && unit < 0x7f)
            literal += c;
        else
            literal += QStringLiteral("\\u%1").arg(static_cast<int>(unit), 4, 16, QLatin1Char('0'));
    }
    return literal + u'"';
}

NamedValue SplitNamedValue(const QString& line)
{
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    if (colon < 0 && line.endsWith(u':'))
        return {line.chopped(1), QString()};
    if (colon < 0)
        return {QString(), line};
    // Later separators stay in the value: "A: b: c" gives "A" and "b: c".
    return {line.left(colon), line.mid(colon + 2)};
}
