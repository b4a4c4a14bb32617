/*
 * Reads a write-blocker's device and drive records on the caller's thread and its hash on the
 * worker thread. The hash reaches other threads only through mHash under its mutex, so IsHashReady
 * and GetHashString may run while run() fills the block.
 */
#include "hvUwbDevice.h"

#include "hvMutex.h"

#include <cstring>

hvUwbDevice::hvUwbDevice(bool /*unused*/) : mHash()
{
    MutexInit(&mHash.mutex);
}

hvUwbDevice::~hvUwbDevice()
{
    // The worker must be gone before the records and the hash block are.
    Join();
    MutexDestroy(&mHash.mutex);
}

bool hvUwbDevice::ReadInfo()
{
    uint8_t buffer[kUwbRecordSize] = {};
    if (!ReadDeviceRecord(buffer, sizeof buffer)) return false;
    if (!ParseUwbRecords(buffer, mDeviceRecord)) return false;
    // Clears what the device record left, so the second walk meets a zero status where the drive
    // record ends.
    std::memset(buffer, 0, sizeof buffer);
    if (!ReadDriveRecord(buffer, sizeof buffer)) return false;
    return ParseUwbRecords(buffer, mDriveRecord);
}

int32_t hvUwbDevice::run()
{
    uint8_t buffer[kUwbRecordSize] = {};
    uint8_t hash[kUwbHashSize];
    if (!ReadHashRecord(buffer, sizeof buffer) || !ParseUwbHashRecord(buffer, hash)) return 1;
    MutexLock(&mHash.mutex);
    std::memcpy(mHash.bytes, hash, sizeof hash);
    mHash.valid = true;
    MutexUnlock(&mHash.mutex);
    return 0;
}

bool hvUwbDevice::IsHashReady() const
{
    MutexLock(&mHash.mutex);
    const bool valid = mHash.valid;
    MutexUnlock(&mHash.mutex);
    return valid;
}

std::wstring hvUwbDevice::GetHashString()
{
    // Once a valid hash is cached, the mutex is no longer taken.
    if (!mHashText.empty()) return mHashText;
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text;
    MutexLock(&mHash.mutex);
    // Each byte gives two digits, high nibble first: 0x3A gives "3a".
    for (uint8_t byte : mHash.bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    const bool valid = mHash.valid;
    MutexUnlock(&mHash.mutex);
    // Zeros are not worth keeping: the hash may still arrive.
    if (valid) mHashText = text;
    return text;
}
