/*
 * Helpers that element parsers use to check a tinyxml2 element's attributes. Each returns true to
 * go on. On a problem it records a located message in error_ through Fail and returns false, so a
 * parser can stop with `return Fail(...)` or `if (!Integer(...)) return false`.
 */
#include "RigElementReader.h"

#include "RigText.h"

#include <tinyxml2.h>

#include <cstring>

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

namespace rig {

bool RigElementReader::Fail(const XMLElement *element, const std::string &problem)
{
    // Each failure replaces error_, so only the latest problem is kept; the line number comes from
    // tinyxml2's parse.
    error_ = source_ + ":" + std::to_string(element->GetLineNum()) + ": <" + element->Name() +
             ">: " + problem;
    return false;
}

bool RigElementReader::Only(const XMLElement *element, std::initializer_list<const char *> names)
{
    // Reports the first attribute, in document order, that is not among `names`.
    for (const XMLAttribute *a = element->FirstAttribute(); a; a = a->Next()) {
        bool known = false;
        for (const char *name : names)
            known = known || std::strcmp(a->Name(), name) == 0;
        if (!known) return Fail(element, std::string("unknown attribute '") + a->Name() + "'");
    }
    return true;
}

bool RigElementReader::Integer(const XMLElement *element, const char *name, int64_t low,
                               int64_t high, int64_t *value)
{
    const char *text = element->Attribute(name);
    if (!text) return true;
    // A present but unparsable or out-of-range value fails with the allowed range in the message,
    // e.g. "from 0 to 255, not '300'".
    if (!RigText::ParseInteger(text, low, high, value))
        return Fail(element, std::string("'") + name + "' must be a number from " +
                                 std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                                 text + "'");
    return true;
}

bool RigElementReader::Flag(const XMLElement *element, const char *name, bool *value)
{
    const char *text = element->Attribute(name);
    if (!text) return true;
    // Only "true"/"1" or "false"/"0" exactly, case-sensitive; "TRUE" or "yes" fail.
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0)
        *value = true;
    else if (std::strcmp(text, "false") == 0 || std::strcmp(text, "0") == 0)
        *value = false;
    else
        return Fail(element, std::string("'") + name + "' must be true or false");
    return true;
}

bool RigElementReader::HexAttribute(const XMLElement *element, const char *name, Bytes *value)
{
    const char *text = element->Attribute(name);
    if (text && !RigText::ParseHex(text, value))
        return Fail(element, std::string("'") + name + "' must be pairs of hexadecimal digits");
    return true;
}

} // namespace rig
