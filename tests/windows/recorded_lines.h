#pragma once

// The lines a test script under the Windows Script Host wrote with
// CreateTextFile(..., True, True): UTF-16 with a byte order mark, CR LF. "<no file>"
// when it wrote none.

#include <QFile>
#include <QStringList>

inline QStringList RecordedLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
