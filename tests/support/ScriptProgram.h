// Writes a small shell program that stands in for a helper the program starts
// (succeeds, fails, crashes or writes a file on request): "#!/bin/sh", then
// the body, made executable. Replaces whatever was at the path.
#pragma once

#include <QByteArray>
#include <QString>

void WriteScriptProgram(const QString &path, const QByteArray &body);
