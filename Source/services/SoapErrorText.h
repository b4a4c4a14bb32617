#pragma once

#include <QString>

// The user's text for a failed update-service call, shared by both clients: context is the
// slot's name, code the runtime's code of the call, faultString its fault text (UTF-8) or null;
// an empty fault text counts as none. The text may be the service's fault text alone, so it is
// for plain-text display only.
QString soapErrorText(const char *context, int code, const char *faultString);
