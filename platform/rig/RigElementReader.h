// Attribute reading shared by the rig file's element parsers: every problem
// becomes one message "<source>:<line>: <element>: <problem>".
#pragma once

#include "RigModel.h"

#include <initializer_list>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace rig {

class RigElementReader {
public:
    explicit RigElementReader(const std::string &source) : source_(source) {}
    const std::string &Error() const { return error_; }

protected:
    bool Fail(const tinyxml2::XMLElement *element, const std::string &problem);
    // False for any attribute not in `names`: a misspelt attribute must not
    // pass silently.
    bool Only(const tinyxml2::XMLElement *element, std::initializer_list<const char *> names);
    // The next three leave *value alone when the attribute is absent.
    bool Integer(const tinyxml2::XMLElement *element, const char *name, int64_t low, int64_t high,
                 int64_t *value);
    bool Flag(const tinyxml2::XMLElement *element, const char *name, bool *value);
    bool HexAttribute(const tinyxml2::XMLElement *element, const char *name, Bytes *value);

    std::string source_;
    std::string error_;
};

} // namespace rig
