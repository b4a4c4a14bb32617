#pragma once

#include <QByteArray>
#include <QString>

#include "StandInAnswers.h"

// The stand-in's side of the services' wire format: what a request asks for,
// and the SOAP 1.1 envelopes of its answers. Texts are escaped for XML, and
// "$(origin)" in them becomes the given origin.
namespace SoapAnswers {

// The request's operation (the local name of the Body's first element) and,
// when it has one, its productId; empty and -1 when the body says neither.
struct Request {
    QString operation;
    int productId = -1;
};
Request read(const QByteArray &body);

QByteArray preview(const StandInAnswers::Preview &preview, const QString &origin);
QByteArray appUpdate(const StandInAnswers::AppUpdate &update, const QString &origin);
QByteArray fault(const StandInAnswers::Fault &fault, const QString &origin);

} // namespace SoapAnswers
