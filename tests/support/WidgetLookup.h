// Finds a named child widget of a window under test; a missing one ends the
// test run at once, since every check after it would be meaningless.
#pragma once

#include <QWidget>

template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c) qFatal("no %s", name);
    return c;
}
