// The rig file parser and its record encoders on any text.
#include "RigParser.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    rig::RigModel model;
    std::string error;
    rig::RigParser::Parse(text, "fuzz", &model, &error);
    return 0;
}
