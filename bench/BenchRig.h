// Rigs of many devices for the benchmarks: three docks of the maker to every
// USB write-blocker, each with a drive and one mounted volume.
#pragma once

#include <string>

namespace bench {

std::string RigXml(int devices);
// Loads RigXml(devices) on a fresh state folder inside `folder`.
bool LoadRig(int devices, const std::string &folder);

} // namespace bench
