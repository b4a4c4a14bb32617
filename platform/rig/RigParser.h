// Reads a rig file into a RigModel. Every problem is reported once, as
// "<source>:<line>: <problem>", and nothing of a malformed file is kept.
#pragma once

#include "RigRecordParser.h"

namespace rig {

class RigParser : public RigElementReader {
public:
    static bool Parse(const std::string &xml, const std::string &source, RigModel *model,
                      std::string *error);

private:
    explicit RigParser(const std::string &source) : RigElementReader(source), records_(source) {}

    bool Rig(const tinyxml2::XMLElement *root, RigModel *model);
    bool Device(const tinyxml2::XMLElement *element, DeviceModel *device);
    bool DeviceChild(const tinyxml2::XMLElement *element, DeviceModel *device);
    bool Record(const tinyxml2::XMLElement *element, DeviceModel *device);
    bool Fault(const tinyxml2::XMLElement *element, DeviceModel *device);
    bool Volume(const tinyxml2::XMLElement *element, VolumeModel *volume);

    RigRecordParser records_;
};

} // namespace rig
