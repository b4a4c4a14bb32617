// The buffers a dock returns through the driver's user client: the dock
// record, the drive's IDENTIFY DEVICE data and its SMART data, and the two
// conversions applied to them as they arrive. Pure functions on raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// The driver is always offered this much, whatever the record needs: a
// device that fills what it is offered must not write past our buffers.
constexpr size_t kDriverBufferSize = 512;

constexpr size_t kDockRecordSize = 256;
constexpr size_t kIdentifyBufferSize = 528; // 512 bytes of data, 16 spare
constexpr size_t kIdentifyDataSize = 512;
constexpr size_t kSmartBufferSize = 362; // revision and 30 attribute entries

// Offsets of the dock record, all numbers little-endian in the native form.
namespace DockOffset {
constexpr size_t kByteOrderMark = 0; // EC 5A native, 5A EC swapped
constexpr size_t kReserved = 2;
constexpr size_t kCode = 4; // text, 8 bytes
constexpr size_t kVersion = 12;
constexpr size_t kName = 16;   // text, 32 bytes
constexpr size_t kVendor = 48; // text, 20 bytes
constexpr size_t kFireWireVendorId = 68;
constexpr size_t kUsbVendorId = 72;
constexpr size_t kSerial = 76;   // text, 20 bytes
constexpr size_t kFirmware = 96; // text, 10 bytes
constexpr size_t kMaxCapacity = 108;
constexpr size_t kVisibleCapacity = 116;
constexpr size_t kNativeMax = 124;
constexpr size_t kAux0 = 132;
constexpr size_t kAux1 = 133;
constexpr size_t kWriteBlock = 135;
constexpr size_t kBayTemperature = 136; // + 2i
constexpr size_t kBayHealth = 137;      // + 2i
constexpr size_t kProductId = 144;
constexpr size_t kChipIdHi = 147;
constexpr size_t kChipIdLo = 148;
constexpr size_t kDockTag = 164;
constexpr size_t kDockBytes = 168;
constexpr size_t kDockFlags = 172;
constexpr size_t kModelCode = 178; // text, 6 bytes
constexpr size_t kHpaDcoMode = 184;
constexpr size_t kDriveValues = 188; // three 32-bit counts
} // namespace DockOffset

namespace DockTextSize {
constexpr size_t kCode = 8;
constexpr size_t kName = 32;
constexpr size_t kVendor = 20;
constexpr size_t kSerial = 20;
constexpr size_t kFirmware = 10;
constexpr size_t kModelCode = 6;
} // namespace DockTextSize

// Brings a dock record into its native form in place. False when its first
// two bytes are neither EC 5A nor 5A EC.
bool ConvertDockRecord(uint8_t record[kDockRecordSize]);

// Exchanges the two bytes of the IDENTIFY text words (serial number,
// firmware revision, model number) so that the texts read in order.
void SwapIdentifyTextWords(uint8_t identify[kIdentifyDataSize]);
