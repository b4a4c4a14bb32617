#pragma once

#include <QString>

// How the connection of a failed call ended while its answer was awaited or read, when that is
// what ended the call: the service fell silent past the time-outs, or it closed the connection
// before the whole answer had come. None for every other failure.
enum class AnswerCut { None, TimedOut, Closed };

// The user's text for a failed update-service call, shared by both clients: context is the
// slot's name, code the runtime's code of the call, faultString its fault text (UTF-8) or null;
// an empty fault text counts as none. A cut answer is told as such, whatever code and fault text
// the runtime gave it (it reports the status line of an answer cut off after its header). The
// text may be the service's fault text alone, so it is for plain-text display only.
QString soapErrorText(const char *context, int code, const char *faultString,
                      AnswerCut cut = AnswerCut::None);
