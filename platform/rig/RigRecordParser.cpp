/*
 * Builds the encoded bytes that each selector returns from that record's rig element. Each method
 * checks the element's attributes, collects fields or child items, and hands them to the matching
 * encoder. The result goes into the device, or, for UwbRecord, into the caller's buffer so that
 * RigParser can store it as a device or drive record. An encoder reports a problem as text, which
 * is raised against the element through Fail.
 */
#include "RigRecordParser.h"

#include "AtaBufferEncoder.h"
#include "DockRecordEncoder.h"
#include "RigText.h"
#include "UwbRecordEncoder.h"

#include <tinyxml2.h>

#include <cstring>

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

namespace rig {

namespace {

const char *Text(const XMLElement *element, const char *name)
{
    return element->Attribute(name);
}

} // namespace

// Attributes are walked by hand instead of through Only, because any name that
// DockRecordEncoder::IsField accepts is allowed besides 'hex' and 'byteOrder'.
bool RigRecordParser::DockRecord(const XMLElement *element, DeviceModel *device)
{
    DockRecordEncoder encoder;
    bool swapped = false, anyField = false;
    Bytes hex;
    for (const XMLAttribute *a = element->FirstAttribute(); a; a = a->Next()) {
        const std::string name = a->Name();
        if (name == "hex") {
            if (!HexAttribute(element, "hex", &hex)) return false;
            // 512 bytes is the most a dock record may hold.
            if (hex.size() > 512)
                return Fail(element, "'hex' is longer than the 512 bytes a dock can return");
        } else if (name == "byteOrder") {
            if (std::strcmp(a->Value(), "swapped") != 0 && std::strcmp(a->Value(), "native") != 0)
                return Fail(element, "'byteOrder' must be native or swapped");
            swapped = std::strcmp(a->Value(), "swapped") == 0;
        } else if (DockRecordEncoder::IsField(name)) {
            std::string problem;
            if (!encoder.Set(name, a->Value(), &problem)) return Fail(element, problem);
            anyField = true;
        } else {
            return Fail(element, "unknown attribute '" + name + "'");
        }
    }
    // This is checked after the loop because attributes may come in any order. 'hex' is taken as
    // the finished record and so excludes fields and byteOrder.
    if (Text(element, "hex") && (anyField || swapped))
        return Fail(element, "'hex' is the record as returned; it takes no fields or byteOrder");
    if (Text(element, "hex"))
        device->dockRecord = hex;
    else
        device->dockRecord =
            swapped ? DockRecordEncoder::Swapped(encoder.Native()) : encoder.Native();
    return true;
}

bool RigRecordParser::Identify(const XMLElement *element, DeviceModel *device)
{
    if (!Only(element, {"model", "serial", "firmware", "hex"})) return false;
    Bytes base, buffer;
    // Each text field is passed as an optional, so the encoder can tell an absent attribute from
    // an empty one.
    auto text = [element](const char *name) {
        const char *value = element->Attribute(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    std::string problem;
    if (!HexAttribute(element, "hex", &base)) return false;
    if (!AtaBufferEncoder::Identify(base, text("model"), text("serial"), text("firmware"), &buffer,
                                    &problem))
        return Fail(element, problem);
    device->identify = std::move(buffer);
    return true;
}

bool RigRecordParser::Smart(const XMLElement *element, DeviceModel *device)
{
    if (!Only(element, {"hex"})) return false;
    Bytes base, buffer;
    if (!HexAttribute(element, "hex", &base)) return false;
    std::vector<AtaBufferEncoder::SmartAttribute> attributes;
    for (const XMLElement *child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "attribute") != 0) return Fail(child, "unknown element");
        // The id of -1 is a marker left in place when 'id' is absent, which makes a missing id
        // detectable below.
        int64_t id = -1, raw = 0;
        if (!Only(child, {"id", "raw"}) || !Integer(child, "id", 0, 255, &id) ||
            !Integer(child, "raw", 0, (int64_t(1) << 48) - 1, &raw))
            return false;
        if (id < 0) return Fail(child, "'id' is required");
        attributes.push_back({static_cast<uint8_t>(id), static_cast<uint64_t>(raw)});
    }
    std::string problem;
    if (!AtaBufferEncoder::Smart(base, attributes, &buffer, &problem))
        return Fail(element, problem);
    device->smart = std::move(buffer);
    return true;
}

bool RigRecordParser::UwbRecord(const XMLElement *element, Bytes *record)
{
    if (!Only(element, {"hex"})) return false;
    Bytes base;
    if (!HexAttribute(element, "hex", &base)) return false;
    std::vector<UwbRecordEncoder::Item> items;
    for (const XMLElement *child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "item") != 0) return Fail(child, "unknown element");
        if (!Only(child, {"type", "status", "encoding", "value", "text", "payload"})) return false;
        // The defaults apply to absent attributes: status 1, UTF-16 little-endian encoding and
        // value 0. Type -1 marks a missing 'type'.
        int64_t type = -1, status = 1, encoding = UwbRecordEncoder::kUtf16Little, value = 0;
        if (!Integer(child, "type", 0, 255, &type) || !Integer(child, "status", 0, 255, &status) ||
            !Integer(child, "encoding", 0, 255, &encoding) ||
            !Integer(child, "value", 0, 0xFFFF, &value))
            return false;
        if (type < 0) return Fail(child, "'type' is required");
        UwbRecordEncoder::Item item;
        item.type = static_cast<uint8_t>(type);
        item.status = static_cast<uint8_t>(status);
        item.encoding = static_cast<uint8_t>(encoding);
        // The value is set on the item only when the attribute was given, so an item without
        // 'value' carries none.
        if (Text(child, "value")) item.value = static_cast<uint16_t>(value);
        if (const char *text = Text(child, "text")) item.text = std::string(text);
        if (Text(child, "payload")) {
            Bytes payload;
            if (!HexAttribute(child, "payload", &payload)) return false;
            item.payload = std::move(payload);
        }
        items.push_back(std::move(item));
    }
    std::string problem;
    if (!UwbRecordEncoder::Record(base, items, record, &problem)) return Fail(element, problem);
    return true;
}

bool RigRecordParser::Hash(const XMLElement *element, DeviceModel *device)
{
    // The hash delay is stored on the device before the record is built, and may be up to 600,000
    // ms.
    if (!Only(element, {"value", "payload", "hex", "delayMs", "status"})) return false;
    int64_t delay = 0, status = 1;
    if (!Integer(element, "delayMs", 0, 600000, &delay) ||
        !Integer(element, "status", 0, 255, &status))
        return false;
    device->hashDelayMs = static_cast<uint32_t>(delay);
    Bytes base;
    std::vector<UwbRecordEncoder::Item> items;
    if (!HexAttribute(element, "hex", &base)) return false;
    // When both are given, 'value' wins over 'payload'. With only 'hex', the record is the base
    // with no items added.
    if (Text(element, "value") || Text(element, "payload")) {
        // The digest is the first item's payload; its type is not read.
        UwbRecordEncoder::Item item;
        item.type = 1;
        item.status = static_cast<uint8_t>(status);
        Bytes payload;
        if (const char *value = Text(element, "value")) {
            // The length is checked before parsing, so only exactly 32 digits are accepted.
            if (std::strlen(value) != 32 || !RigText::ParseHex(value, &payload))
                return Fail(element, "'value' must be 32 hexadecimal digits");
        } else if (!HexAttribute(element, "payload", &payload)) {
            return false;
        }
        item.payload = std::move(payload);
        items.push_back(std::move(item));
    } else if (!Text(element, "hex")) {
        return Fail(element, "needs 'value', 'payload' or 'hex'");
    }
    Bytes record;
    std::string problem;
    if (!UwbRecordEncoder::Record(base, items, &record, &problem)) return Fail(element, problem);
    device->hashRecord = std::move(record);
    return true;
}

} // namespace rig
