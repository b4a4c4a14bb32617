/*
 * Reads a source file into a flat token list, then scans it twice. The first pass finds array
 * constants of the form name[] = "literal". The second finds each named call followed by "(" and
 * collects the texts up to its matching ")". Comments and character literals never reach the token
 * list, so a call written inside a comment is not seen.
 */
#include "SourceTexts.h"

#include <QFile>
#include <QList>

namespace {

struct Token {
    enum Kind { Literal, Word, Punct } kind;
    QString text;
};

// String literals (adjacent ones joined), words and punctuation; comments
// and character literals dropped. Of the escapes only \n means more than the
// character it escapes, which is all the program's texts use.
QList<Token> tokensOf(const QString &code)
{
    QList<Token> out;
    int i = 0;
    while (i < code.size()) {
        const QChar c = code.at(i);
        // A line comment skips to its newline, which is then read as space; with no newline the
        // rest of the file is comment.
        if (code.midRef(i, 2) == QLatin1String("//")) {
            i = code.indexOf(QLatin1Char('\n'), i);
            if (i < 0) break;
        } else if (code.midRef(i, 2) == QLatin1String("/*")) {
            i = code.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0) break;
            i += 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString text;
            // A backslash takes the next character literally, so an escaped quote does not end the
            // literal, and only n becomes a newline: the source a\"b gives the text a"b.
            for (++i; i < code.size() && code.at(i) != c; ++i) {
                if (code.at(i) == QLatin1Char('\\') && i + 1 < code.size()) {
                    ++i;
                    text += code.at(i) == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : code.at(i);
                } else {
                    text += code.at(i);
                }
            }
            // Steps past the closing quote; an unterminated literal runs to the end of the file.
            ++i;
            if (c == QLatin1Char('\'')) continue;
            // Joining works because comments and spaces leave no token: "ab" "cd" gives the one
            // literal abcd.
            if (!out.isEmpty() && out.last().kind == Token::Literal)
                out.last().text += text;
            else
                out.append({Token::Literal, text});
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            int end = i;
            while (end < code.size() &&
                   (code.at(end).isLetterOrNumber() || code.at(end) == QLatin1Char('_')))
                ++end;
            out.append({Token::Word, code.mid(i, end - i)});
            i = end;
        } else {
            if (!c.isSpace()) out.append({Token::Punct, QString(c)});
            ++i;
        }
    }
    return out;
}

} // namespace

QStringList textsOfCalls(const QString &path, const QStringList &calls,
                         const QHash<QString, QString> &textFunctions, QStringList *unknown)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    const QList<Token> t = tokensOf(QString::fromUtf8(source.readAll()));
    auto is = [&t](int i, Token::Kind kind, const char *text = nullptr) {
        return i < t.size() && t.at(i).kind == kind &&
               (!text || t.at(i).text == QLatin1String(text));
    };

    QHash<QString, QString> constants;
    // For const char kName[] = "Hi"; the tokens kName [ ] = "Hi" map kName to Hi. A later
    // definition with the same name replaces the earlier one.
    for (int i = 0; i + 4 < t.size(); ++i)
        if (is(i, Token::Word) && is(i + 1, Token::Punct, "[") && is(i + 2, Token::Punct, "]") &&
            is(i + 3, Token::Punct, "=") && is(i + 4, Token::Literal))
            constants.insert(t.at(i).text, t.at(i + 4).text);

    QStringList texts;
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (!is(i, Token::Word) || !calls.contains(t.at(i).text) || !is(i + 1, Token::Punct, "("))
            continue;
        // depth counts parentheses so that nested arguments are included: in f(g("a"), "b") both a
        // and b are taken.
        int depth = 1;
        for (int j = i + 2; j < t.size() && depth > 0; ++j) {
            const Token &token = t.at(j);
            if (is(j, Token::Punct, "("))
                ++depth;
            else if (is(j, Token::Punct, ")"))
                --depth;
            else if (token.kind == Token::Literal)
                texts << token.text;
            else if (constants.contains(token.text))
                texts << constants.value(token.text);
            else if (textFunctions.contains(token.text))
                texts << textFunctions.value(token.text);
            else if (token.text.endsWith(QLatin1String("Text")) && is(j + 1, Token::Punct, "("))
                *unknown << path + ": " + token.text;
        }
    }
    return texts;
}
