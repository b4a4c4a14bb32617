// The records the device library hands out, one definition for the library
// and the application. Plain structures: copying the bytes copies the record,
// so no pointers, no owned memory and no virtual functions may be added.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// The SMART attributes the library keeps, in slot order.
inline constexpr uint8_t kSmartAttributeIds[22] = {
    1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 193, 194, 195, 196, 197, 198, 199, 200, 202, 221, 228};

// The slot of an attribute id in SMART_DATA::values, or -1 when it has none.
inline int SmartSlot(int attributeId)
{
    for (int i = 0; i < 22; ++i)
        if (kSmartAttributeIds[i] == attributeId) return i;
    return -1;
}

// Raw values of the SMART attributes the library keeps, low 16 bits each,
// one slot per id of kSmartAttributeIds.
struct SMART_DATA {
    int32_t values[22];

    SMART_DATA()
    {
        for (int32_t &v : values)
            v = -1;
    }
};

struct VolumeElt {
    uint8_t letter;    // never set by the library
    char name[32];     // last component of the mount point
    int32_t partition; // number after the last "s" of the device name
    char device[10];   // mounted device without its directory (disk2s1)
    uint64_t totalBytes;
    uint64_t usedBytes;
    uint64_t freeBytes;

    VolumeElt()
        : letter(0), partition(-1), totalBytes(UINT64_MAX), usedBytes(UINT64_MAX),
          freeBytes(UINT64_MAX)
    {
        std::memset(name, 0, sizeof name);
        std::memset(device, 0, sizeof device);
    }
};

struct DiskInfo {
    bool present;
    int32_t diskNumber;  // N of the whole-disk BSD name diskN
    int32_t volumeCount; // valid entries in volumes
    VolumeElt volumes[32];
    char vendor[32];
    char model[41];
    char serialNumber[21];
    char firmware[9];
    uint32_t uwbValueA; // USB write-blocker drive record, item type 1
    uint32_t uwbValueB; // USB write-blocker drive record, item type 2
    uint64_t diskValue;

    DiskInfo()
        : present(false), diskNumber(-1), volumeCount(0), uwbValueA(0), uwbValueB(0),
          diskValue(UINT64_MAX)
    {
        std::memset(vendor, 0, sizeof vendor);
        std::memset(model, 0, sizeof model);
        std::memset(serialNumber, 0, sizeof serialNumber);
        std::memset(firmware, 0, sizeof firmware);
    }
};

struct DriveInfo {
    bool present;
    DiskInfo disk;
    uint64_t maxCapacity;     // sectors, HPA and DCO removed
    uint64_t visibleCapacity; // sectors the host sees
    uint64_t hpaSize;
    uint64_t dcoSize;
    int32_t temperature[4]; // per bay; 1..99 is a valid reading
    int32_t health[4];
    bool smartValid;
    SMART_DATA smart;
    uint32_t blockSize;      // bytes per sector, from the disk services
    uint32_t driveValues[3]; // dock's start/stop, power-cycle, bad-sector counts

    DriveInfo()
        : present(false), maxCapacity(UINT64_MAX), visibleCapacity(UINT64_MAX), hpaSize(UINT64_MAX),
          dcoSize(UINT64_MAX), smartValid(false), blockSize(0)
    {
        for (int i = 0; i < 4; ++i) {
            temperature[i] = -1;
            health[i] = -1;
        }
        for (uint32_t &v : driveValues)
            v = UINT32_MAX;
    }
};

struct DockInfo {
    bool present;
    int32_t version; // decoding level of the dock record
    int32_t kind;    // 2 write-blocker dock models, 3 other docks
    char hvCode[6];
    int32_t productId; // hex digits spell the catalog's decimal id
    char name[100];
    char vendor[100];
    int32_t fireWireVendorId;
    int32_t usbVendorId;
    char serialNumber[21];
    char firmwareNumber[13];
    char hashText[33]; // written by the application, never the library
    int32_t chipIdHi;
    int32_t chipIdLo;
    uint8_t auxByte0;
    uint8_t auxByte1;
    int32_t mode;       // 0 read/write, 1 write-blocked
    int32_t hpaDcoMode; // 0..3
    char modelCode[6];  // not NUL-terminated when all six bytes are used
    char dockTag[4];
    int32_t dockBytes[4];
    int32_t dockFlags[4];

    DockInfo()
        : present(false), version(-1), kind(0), productId(-1), fireWireVendorId(-1),
          usbVendorId(-1), chipIdHi(-1), chipIdLo(-1), auxByte0(0), auxByte1(0), mode(-1),
          hpaDcoMode(-1)
    {
        std::memset(hvCode, 0, sizeof hvCode);
        std::memset(name, 0, sizeof name);
        std::memset(vendor, 0, sizeof vendor);
        std::memset(serialNumber, 0, sizeof serialNumber);
        std::memset(firmwareNumber, 0, sizeof firmwareNumber);
        std::memset(hashText, 0, sizeof hashText);
        std::memset(modelCode, 0, sizeof modelCode);
        std::memset(dockTag, 0, sizeof dockTag);
        for (int i = 0; i < 4; ++i) {
            dockBytes[i] = -1;
            dockFlags[i] = -1;
        }
    }
};

struct DeviceInfo {
    uint32_t id;          // position in the manager's list at scan time
    int32_t interconnect; // 7 USB, 4 FireWire, 11 SATA, 0 other
    DockInfo dock;
    DriveInfo drive;
    bool isUwbDevice;

    DeviceInfo() : id(0), interconnect(0), isUwbDevice(false) {}
};

#define TOVRALIB_PLAIN_RECORD(T)                                                                   \
    static_assert(std::is_trivially_copyable<T>::value, #T " must copy as bytes");                 \
    static_assert(std::is_standard_layout<T>::value, #T " must keep its field order")

TOVRALIB_PLAIN_RECORD(SMART_DATA);
TOVRALIB_PLAIN_RECORD(VolumeElt);
TOVRALIB_PLAIN_RECORD(DiskInfo);
TOVRALIB_PLAIN_RECORD(DriveInfo);
TOVRALIB_PLAIN_RECORD(DockInfo);
TOVRALIB_PLAIN_RECORD(DeviceInfo);

#undef TOVRALIB_PLAIN_RECORD
