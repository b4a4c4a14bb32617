/*
 * RigXml keeps a tag, an ordered list of attributes and a list of children. Its builders change
 * the element in place and return *this, so calls can be chained. xml() writes the tree out
 * recursively. A raw child has an empty tag and writes its mRaw text as is. The operator+
 * overloads join the written text of each side.
 */
#include "RigXml.h"

namespace {

// Markup characters as entities, and control characters as character
// references: the reader turns a raw carriage return into a line feed, and
// other control characters would be taken for the file's own layout.
QString escaped(const QString &value)
{
    // toHtmlEscaped handles &, <, > and the double quote; the apostrophe is added here.
    QString text = value.toHtmlEscaped();
    text.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Control characters become decimal references: a tab gives "&#9;", a carriage return
        // "&#13;" and 0x7F "&#127;".
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

} // namespace

RigXml::RigXml(const QString &tag) : mTag(tag) {}

RigXml &RigXml::set(const QString &name, const QString &value)
{
    // A linear search; replacing a value keeps the attribute's place in the output.
    for (auto &attribute : mAttributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return *this;
        }
    }
    mAttributes.emplace_back(name, value);
    return *this;
}

RigXml &RigXml::unset(const QString &name)
{
    for (auto it = mAttributes.begin(); it != mAttributes.end(); ++it) {
        if (it->first == name) {
            // set never adds a duplicate name, so there is at most one match to erase.
            mAttributes.erase(it);
            break;
        }
    }
    return *this;
}

QString RigXml::attribute(const QString &name) const
{
    for (const auto &attribute : mAttributes)
        if (attribute.first == name) return attribute.second;
    return QString();
}

RigXml &RigXml::add(const RigXml &child)
{
    mChildren.push_back(child);
    return *this;
}

RigXml &RigXml::addXml(const QString &xml)
{
    // The empty tag is what marks this child as raw for xml().
    RigXml raw{QString()};
    raw.mRaw = xml;
    mChildren.push_back(raw);
    return *this;
}

RigXml &RigXml::child(const QString &tag)
{
    for (RigXml &c : mChildren)
        if (c.mTag == tag) return c;
    // mChildren is a std::list, so this reference survives later push_backs of more children.
    mChildren.push_back(RigXml(tag));
    return mChildren.back();
}

RigXml &RigXml::child(const QString &tag, const QString &attributeName,
                      const QString &attributeValue)
{
    for (RigXml &c : mChildren)
        if (c.mTag == tag && c.attribute(attributeName) == attributeValue) return c;
    mChildren.push_back(RigXml(tag));
    // The new child gets the matching attribute, so the same call finds it again next time.
    return mChildren.back().set(attributeName, attributeValue);
}

RigXml &RigXml::remove(const QString &tag)
{
    mChildren.remove_if([&](const RigXml &c) { return c.mTag == tag; });
    return *this;
}

QString RigXml::xml() const
{
    // Raw text is returned without any escaping.
    if (mTag.isEmpty()) return mRaw;
    QString text = QLatin1Char('<') + mTag;
    for (const auto &attribute : mAttributes)
        text += QLatin1Char(' ') + attribute.first + QLatin1String("=\"") +
                escaped(attribute.second) + QLatin1Char('"');
    // An element with no children is self-closed, for example <volume name="DATA"/>.
    if (mChildren.empty()) return text + QLatin1String("/>");
    text += QLatin1Char('>');
    for (const RigXml &c : mChildren)
        text += c.xml();
    return text + QLatin1String("</") + mTag + QLatin1Char('>');
}

QString operator+(const RigXml &a, const RigXml &b)
{
    return a.xml() + b.xml();
}

QString operator+(const QString &a, const RigXml &b)
{
    return a + b.xml();
}

QString operator+(const RigXml &a, const QString &b)
{
    return a.xml() + b;
}

QString operator+(const char *a, const RigXml &b)
{
    return QString::fromUtf8(a) + b.xml();
}

QString operator+(const RigXml &a, const char *b)
{
    return a.xml() + QString::fromUtf8(b);
}
