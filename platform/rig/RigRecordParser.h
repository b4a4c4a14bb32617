// The records a device's selectors return, from their rig elements:
// <dockRecord>, <identify>, <smart>, <deviceRecord>, <driveRecord>, <hash>.
#pragma once

#include "RigElementReader.h"

namespace rig {

class RigRecordParser : public RigElementReader {
public:
    using RigElementReader::RigElementReader;

    bool DockRecord(const tinyxml2::XMLElement *element, DeviceModel *device);
    bool Identify(const tinyxml2::XMLElement *element, DeviceModel *device);
    bool Smart(const tinyxml2::XMLElement *element, DeviceModel *device);
    bool UwbRecord(const tinyxml2::XMLElement *element, Bytes *record);
    bool Hash(const tinyxml2::XMLElement *element, DeviceModel *device);
};

} // namespace rig
