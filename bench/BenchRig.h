// Rigs of many devices for the benchmarks: three docks of the maker to every
// USB write-blocker, each with a drive and one mounted volume.
#ifndef BENCH_BENCHRIG_H
#define BENCH_BENCHRIG_H

#include <string>

namespace bench {

std::string RigXml(int devices);
// Loads RigXml(devices) on a fresh state folder inside `folder`.
bool LoadRig(int devices, const std::string &folder);

} // namespace bench

#endif
