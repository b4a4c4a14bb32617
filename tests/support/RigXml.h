// Builds the XML of rig files (docs/rig.md) for tests: an
// element with its attributes, in the order first set, and its children. A
// case starts from a sample (RigSamples.h) and changes only what it is about:
//     RigXml dock = rigDock("disk2");
//     dock.child("dockRecord").set("productId", "0x23");
//     rig.load(dock + clampwell("disk3"));
// Attribute values and texts are escaped, control characters as character
// references so that they arrive as written (a NUL cannot: it ends the
// value); raw XML goes in only through addXml, for the odd element a case
// writes out itself.
#pragma once

#include <QString>

#include <list>
#include <utility>
#include <vector>

class RigXml {
public:
    explicit RigXml(const QString &tag);

    // Sets an attribute; setting it again replaces the value in its place.
    RigXml &set(const QString &name, const QString &value);
    RigXml &set(const QString &name, const char *value)
    {
        return set(name, QString::fromUtf8(value));
    }
    RigXml &set(const QString &name, qint64 value) { return set(name, QString::number(value)); }
    RigXml &set(const QString &name, int value) { return set(name, QString::number(value)); }
    RigXml &unset(const QString &name);
    // The attribute's value; empty when it is not set.
    QString attribute(const QString &name) const;

    // Appends a child element, or raw XML written out by the case.
    RigXml &add(const RigXml &child);
    RigXml &addXml(const QString &xml);
    // The first child element of that tag (with that attribute value, when
    // one is given), appended empty when there is none. The reference stays
    // valid while that child is in place.
    RigXml &child(const QString &tag);
    RigXml &child(const QString &tag, const QString &attributeName, const QString &attributeValue);
    // Drops every child element of that tag.
    RigXml &remove(const QString &tag);

    QString xml() const;
    operator QString() const { return xml(); }

private:
    QString mTag;
    std::vector<std::pair<QString, QString>> mAttributes;
    std::list<RigXml> mChildren; // raw XML children have an empty tag and their text in mRaw
    QString mRaw;
};

// Devices one after another, as the loaders of RigFixture take them.
QString operator+(const RigXml &a, const RigXml &b);
QString operator+(const QString &a, const RigXml &b);
QString operator+(const RigXml &a, const QString &b);
QString operator+(const char *a, const RigXml &b);
QString operator+(const RigXml &a, const char *b);
