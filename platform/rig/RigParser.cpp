/*
 * Turns rig XML text into a RigModel, checking every element and attribute as it goes. Parse
 * rejects blank, malformed or multi-rooted text, then Rig walks the <registry> and <device>
 * children. Device reads a device's attributes and hands each child to DeviceChild, which sends
 * <fail> to Fault, <volume> to Volume and record elements through Record to the RigRecordParser
 * held in records_. Each step stops at the first problem and returns false. Parse builds into a
 * local model and copies it to the caller only when the whole tree succeeded.
 */
#include "RigParser.h"

#include "RigRecordParser.h"

#include <tinyxml2.h>

#include <cstring>
#include <set>

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

namespace rig {

namespace {

// A name that can stand alone as one folder or file name: no separators,
// no control characters, not a relative step.
bool IsPlainName(const std::string &name)
{
    // The 255-byte cap and the ban on "." and ".." mean a name always names one real entry inside
    // its folder.
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // The byte is compared as unsigned, so UTF-8 bytes above 0x7F pass while control characters
    // below 0x20 and DEL are refused.
    for (char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// Splits on '/' and requires every part to be a plain name. So "a/b.txt" passes, but "a//b" and
// "a/" fail on their empty part, and "a/../b" fails on "..".
bool IsRelativePath(const std::string &path)
{
    if (path.empty() || path[0] == '/') return false;
    size_t start = 0;
    // The condition uses <= so that after a trailing slash, start equals the size and the empty
    // last part is still checked.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!IsPlainName(part)) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Accepts "disk" followed by one to eight digits, such as "disk4" or "disk12". "disk" alone and
// "disk4s1" fail.
bool IsBsdName(const std::string &bsd)
{
    if (bsd.size() < 5 || bsd.size() > 12 || bsd.compare(0, 4, "disk") != 0) return false;
    for (size_t i = 4; i < bsd.size(); ++i)
        if (bsd[i] < '0' || bsd[i] > '9') return false;
    return true;
}

// Returns null when the attribute is absent, and callers use that to tell "not given" from an
// empty value.
const char *Text(const XMLElement *element, const char *name)
{
    return element->Attribute(name);
}

// Any device may carry a fault for any of these calls; one its kind never
// receives simply never fires.
const std::set<std::string> kCalls = {"open",  "begin",        "dockRecord",  "identify",
                                      "smart", "deviceRecord", "driveRecord", "hash",
                                      "end",   "close"};

} // namespace

bool RigParser::Parse(const std::string &xml, const std::string &source, RigModel *model,
                      std::string *error)
{
    // The parser keeps the source name so that every message it builds starts with it.
    RigParser parser(source);
    tinyxml2::XMLDocument document;
    // A whitespace-only file is caught before the XML library sees it, so it gets a line-1 message
    // naming the missing <rig>.
    if (xml.find_first_not_of(" \t\r\n") == std::string::npos) {
        *error = source + ":1: empty rig file, no <rig> element";
        return false;
    }
    // The line number is the XML library's error line; the library's detail text is added in
    // parentheses only when it has one.
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        const char *detail = document.ErrorStr();
        *error = source + ":" + std::to_string(document.ErrorLineNum()) + ": not well-formed XML" +
                 (detail ? std::string(" (") + detail + ")" : std::string());
        return false;
    }
    const XMLElement *root = document.RootElement();
    // Filling a local model keeps the caller's model untouched on every failure; it is moved out
    // only on success.
    RigModel parsed;
    // Text holding only comments or declarations can parse without error yet have no root element.
    if (!root) {
        *error = source + ":1: no <rig> element";
        return false;
    }
    // Exactly one top-level element is allowed, and the error points at the second one's line.
    if (root->NextSiblingElement()) {
        *error = source + ":" + std::to_string(root->NextSiblingElement()->GetLineNum()) +
                 ": a second top-level element";
        return false;
    }
    // The message comes from the parser's own error, which Record also fills when a record fails.
    if (!parser.Rig(root, &parsed)) {
        *error = parser.Error();
        return false;
    }
    *model = std::move(parsed);
    return true;
}

bool RigParser::Rig(const XMLElement *root, RigModel *model)
{
    if (std::strcmp(root->Name(), "rig") != 0) return Fail(root, "the root element must be <rig>");
    // The empty list given to Only allows <rig> no attributes at all.
    if (!Only(root, {})) return false;
    // Volume names must be unique across the whole rig, not just within one device, because every
    // volume is mounted under the same volumes folder by name.
    std::set<std::string> bsdNames, volumeNames;
    bool registrySeen = false;
    for (const XMLElement *child = root->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "registry") {
            if (registrySeen) return Fail(child, "only one <registry> is allowed");
            registrySeen = true;
            if (!Only(child, {"fail"})) return false;
            const char *fail = Text(child, "fail");
            // A <registry> without 'fail' leaves the model at RegistryFail::None.
            if (!fail) continue;
            if (std::strcmp(fail, "matching") == 0)
                model->registryFail = RegistryFail::Matching;
            else if (std::strcmp(fail, "search") == 0)
                model->registryFail = RegistryFail::Search;
            else
                return Fail(child, "'fail' must be matching or search");
        } else if (name == "device") {
            DeviceModel device;
            if (!Device(child, &device)) return false;
            // Duplicates are checked only after the device parsed fully, so a problem inside the
            // device is reported first.
            if (!bsdNames.insert(device.bsd).second)
                return Fail(child, "a second device named '" + device.bsd + "'");
            for (const VolumeModel &volume : device.volumes)
                if (!volumeNames.insert(volume.name).second)
                    return Fail(child, "a second volume named '" + volume.name + "'");
            model->devices.push_back(std::move(device));
        } else {
            return Fail(child, "unknown element");
        }
    }
    return true;
}

bool RigParser::Device(const XMLElement *element, DeviceModel *device)
{
    if (!Only(element, {"bsd", "kind", "idVendor", "idProduct", "interconnect", "blockSize",
                        "parentFails", "writes", "readOnlyMedia", "unmountFailures",
                        "mountFailures", "remountDelayMs", "buttonRemountDelayMs"}))
        return false;
    const char *bsd = Text(element, "bsd");
    if (!bsd || !IsBsdName(bsd)) return Fail(element, "'bsd' must be \"disk\" and a number");
    device->bsd = bsd;
    const char *kind = Text(element, "kind");
    if (!kind) return Fail(element, "'kind' is required");
    if (std::strcmp(kind, "dock") == 0)
        device->kind = Kind::Dock;
    else if (std::strcmp(kind, "uwb") == 0)
        device->kind = Kind::Uwb;
    else if (std::strcmp(kind, "other") == 0)
        device->kind = Kind::Other;
    else
        return Fail(element, "'kind' must be dock, uwb or other");

    // One scratch number is shared by the optional integer attributes below; each is checked for
    // presence first because its optional field has no default to leave in place.
    int64_t number = 0;
    for (const char *name : {"idVendor", "idProduct"}) {
        if (!Text(element, name)) continue;
        // The range INT32_MIN..UINT32_MAX accepts both signed and unsigned 32-bit spellings of an
        // ID, and the int64 field holds either.
        if (!Integer(element, name, INT32_MIN, UINT32_MAX, &number)) return false;
        (std::strcmp(name, "idVendor") == 0 ? device->idVendor : device->idProduct) = number;
    }
    if (const char *interconnect = Text(element, "interconnect"))
        device->interconnect = std::string(interconnect);
    // Without 'blockSize' the field stays empty, and MediaBlockSize then answers false for this
    // device.
    if (Text(element, "blockSize")) {
        if (!Integer(element, "blockSize", INT32_MIN, INT32_MAX, &number)) return false;
        device->blockSize = static_cast<int32_t>(number);
    }
    if (const char *writes = Text(element, "writes")) {
        if (std::strcmp(writes, "pass") == 0)
            device->writes = Writes::Pass;
        else if (std::strcmp(writes, "blocked") == 0)
            device->writes = Writes::Blocked;
        else if (std::strcmp(writes, "fail") == 0)
            device->writes = Writes::Fail;
        else
            return Fail(element, "'writes' must be pass, blocked or fail");
    }
    // These attributes are optional and are not checked for presence first, so the field's
    // existing default stands when one is absent. The delays run from -1 to 86,400,000 ms, which
    // is one day.
    if (!Flag(element, "parentFails", &device->parentFails) ||
        !Flag(element, "readOnlyMedia", &device->readOnlyMedia) ||
        !Integer(element, "unmountFailures", 0, INT32_MAX, &device->unmountFailures) ||
        !Integer(element, "mountFailures", 0, INT32_MAX, &device->mountFailures) ||
        !Integer(element, "remountDelayMs", -1, 24 * 3600 * 1000, &device->remountDelayMs))
        return false;
    // Copying the remount delay first makes it the default for the button delay. So
    // remountDelayMs="500" with no buttonRemountDelayMs gives 500 for both.
    device->buttonRemountDelayMs = device->remountDelayMs;
    if (!Integer(element, "buttonRemountDelayMs", -1, 24 * 3600 * 1000,
                 &device->buttonRemountDelayMs))
        return false;

    // Children are read after every attribute, so DeviceChild already knows the kind when it
    // checks which records are allowed.
    for (const XMLElement *child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
        if (!DeviceChild(child, device)) return false;
    return true;
}

bool RigParser::DeviceChild(const XMLElement *child, DeviceModel *device)
{
    const std::string name = child->Name();
    if (name == "fail") return Fault(child, device);
    if (name == "volume") {
        // The volume is appended before it is parsed. If parsing fails, the half-filled volume is
        // dropped along with the whole model.
        device->volumes.emplace_back();
        return Volume(child, &device->volumes.back());
    }
    // Records are grouped by the kind that can return them: three for docks and three for uwb
    // devices.
    const bool dockRecord = name == "dockRecord" || name == "identify" || name == "smart";
    const bool uwbRecord = name == "deviceRecord" || name == "driveRecord" || name == "hash";
    if (!dockRecord && !uwbRecord) return Fail(child, "unknown element");
    if (dockRecord && device->kind != Kind::Dock)
        return Fail(child, "only a kind=\"dock\" device has this record");
    if (uwbRecord && device->kind != Kind::Uwb)
        return Fail(child, "only a kind=\"uwb\" device has this record");

    // The slot is picked only to reject a second copy of the same record; Record is what fills it.
    std::optional<Bytes> *slot = name == "dockRecord"     ? &device->dockRecord
                                 : name == "identify"     ? &device->identify
                                 : name == "smart"        ? &device->smart
                                 : name == "deviceRecord" ? &device->deviceRecord
                                 : name == "driveRecord"  ? &device->driveRecord
                                                          : &device->hashRecord;
    if (slot->has_value()) return Fail(child, "only one <" + name + "> per device");
    return Record(child, device);
}

// Dock records and the hash are written into the device by the record parser itself. Device and
// drive records come back as bytes and are stored here by name.
bool RigParser::Record(const XMLElement *child, DeviceModel *device)
{
    const std::string name = child->Name();
    bool parsed;
    if (name == "dockRecord") {
        parsed = records_.DockRecord(child, device);
    } else if (name == "identify") {
        parsed = records_.Identify(child, device);
    } else if (name == "smart") {
        parsed = records_.Smart(child, device);
    } else if (name == "hash") {
        parsed = records_.Hash(child, device);
    } else {
        Bytes record;
        parsed = records_.UwbRecord(child, &record);
        if (parsed)
            (name == "deviceRecord" ? device->deviceRecord : device->driveRecord) =
                std::move(record);
    }
    // The record parser keeps its own error, so it is copied into this parser's error for Parse to
    // report.
    if (!parsed) error_ = records_.Error();
    return parsed;
}

// 'times' defaults to -1, so a <fail> without it fails every call. times="0" fails none. A later
// <fail> for the same call replaces the earlier one.
bool RigParser::Fault(const XMLElement *element, DeviceModel *device)
{
    if (!Only(element, {"on", "times"})) return false;
    const char *on = Text(element, "on");
    if (!on) return Fail(element, "'on' is required");
    if (!kCalls.count(on))
        return Fail(element, std::string("there is no call '") + on + "' to fail");
    int64_t times = -1;
    if (!Integer(element, "times", 0, INT32_MAX, &times)) return false;
    device->faults[on] = times;
    return true;
}

// Values are read as int64 within ranges that fit their fields before the casts. Every byte count
// is non-negative, so the casts to uint64 keep its value.
bool RigParser::Volume(const XMLElement *element, VolumeModel *volume)
{
    if (!Only(element, {"name", "slice", "totalBytes", "freeBytes", "fsBlockSize"})) return false;
    const char *name = Text(element, "name");
    if (!name || !IsPlainName(name)) return Fail(element, "'name' must be a plain folder name");
    volume->name = name;
    // The slice defaults to the field's own starting value of 1, and the filesystem block size
    // defaults to 4096.
    int64_t slice = volume->slice, total = 0, free = 0, blockSize = 4096;
    if (!Integer(element, "slice", 0, 9999, &slice) ||
        !Integer(element, "totalBytes", 0, INT64_MAX, &total) ||
        !Integer(element, "freeBytes", 0, INT64_MAX, &free) ||
        !Integer(element, "fsBlockSize", 1, INT32_MAX, &blockSize))
        return false;
    volume->slice = static_cast<int32_t>(slice);
    volume->totalBytes = static_cast<uint64_t>(total);
    volume->freeBytes = static_cast<uint64_t>(free);
    volume->fsBlockSize = static_cast<uint64_t>(blockSize);
    for (const XMLElement *child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "file") != 0) return Fail(child, "unknown element");
        if (!Only(child, {"path", "text"})) return false;
        const char *path = Text(child, "path");
        if (!path || !IsRelativePath(path))
            return Fail(child, "'path' must be a relative path without '.' or '..'");
        const char *text = Text(child, "text");
        volume->files.emplace_back(path, text ? text : "");
    }
    return true;
}

} // namespace rig
