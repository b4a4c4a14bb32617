/*
 * Reads a corpus file of tab-separated lines into named byte strings. Each line that is not empty
 * and not a # comment holds a name, then an escaped text that decodeHostileText turns into raw
 * bytes, then an optional *N field that repeated uses to stretch those bytes to N. The first bad
 * line or reused name stops loading, and the error gives the file and line.
 */
#include "HostileTexts.h"

#include <QFile>
#include <QSet>

namespace {

int hexValue(const QByteArray &digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    // Returns -1 when the digits are not valid hex, so callers can reject the escape.
    return ok ? value : -1;
}

// "*N": the text repeated until it is exactly N bytes long.
bool repeated(const QByteArray &field, QByteArray *bytes)
{
    bool ok = false;
    const int size = field.startsWith('*') ? field.mid(1).toInt(&ok) : 0;
    // Rejects a field without '*', an N of zero or less, or empty bytes, which could never grow.
    // Example: "ab" with *5 becomes "ababab", then is cut to "ababa".
    if (!ok || size <= 0 || bytes->isEmpty()) return false;
    QByteArray whole;
    while (whole.size() < size)
        whole += *bytes;
    *bytes = whole.left(size);
    return true;
}

} // namespace

bool decodeHostileText(const QByteArray &escaped, QByteArray *bytes)
{
    bytes->clear();
    for (int i = 0; i < escaped.size(); ++i) {
        const char c = escaped.at(i);
        if (c != '\\') {
            *bytes += c;
            continue;
        }
        // A backslash as the last character is an error.
        if (++i >= escaped.size()) return false;
        switch (escaped.at(i)) {
        case 'n': *bytes += '\n'; break;
        case 'r': *bytes += '\r'; break;
        case 't': *bytes += '\t'; break;
        case '0': *bytes += '\0'; break;
        case '\\': *bytes += '\\'; break;
        case 'x': {
            const int value = hexValue(escaped.mid(i + 1, 2));
            // Rejects an escape with fewer than two characters after the x, such as a trailing
            // \x4.
            if (value < 0 || i + 2 >= escaped.size()) return false;
            *bytes += char(value);
            i += 2;
            break;
        }
        case 'u': {
            const int value = hexValue(escaped.mid(i + 1, 4));
            if (value < 0 || i + 4 >= escaped.size()) return false;
            *bytes += QString(QChar(value)).toUtf8();
            i += 4;
            break;
        }
        default: return false;
        }
    }
    return true;
}

QList<HostileText> loadHostileTexts(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return {};
    }
    QList<HostileText> texts;
    QSet<QString> names;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QByteArray line = file.readLine();
        if (line.endsWith('\n')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> fields = line.split('\t');
        HostileText text;
        text.name = QString::fromUtf8(fields.value(0));
        // The checks run in order, so a text is decoded only for a new name, and repeated runs
        // only when there is a third field.
        const bool ok = (fields.size() == 2 || fields.size() == 3) && !text.name.isEmpty() &&
                        !names.contains(text.name) &&
                        decodeHostileText(fields.at(1), &text.bytes) &&
                        (fields.size() == 2 || repeated(fields.at(2), &text.bytes));
        if (!ok) {
            *error = QStringLiteral("%1:%2: not a name, a tab and a text (and *N), or a "
                                    "name used before")
                         .arg(path)
                         .arg(lineNumber);
            return {};
        }
        names.insert(text.name);
        texts.append(text);
    }
    return texts;
}
