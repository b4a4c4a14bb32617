// A USB write-blocker for one request: its device and drive records, and its
// firmware hash, which the device may take up to a minute to compute and is
// therefore read on a worker thread of its own.
#pragma once

#include "UwbRecords.h"
#include "hvUwbDeviceInterface.h"
#include "hvWorkerThread.h"

#include <pthread.h>

#include <string>

class hvUwbDevice : private hvWorkerThread, public hvUwbDeviceInterface {
public:
    explicit hvUwbDevice(bool unused);
    ~hvUwbDevice() override;

    // Reads and parses the device record, then the drive record.
    bool ReadInfo();

    // Starts the hash read on the worker thread.
    using hvWorkerThread::IsFinished;
    using hvWorkerThread::Start;
    // Frees the object now, or lets its worker free it when a hash read that
    // is still running ends (the connection is closed then).
    using hvWorkerThread::DeleteWhenFinished;

    bool IsHashReady() const;
    // 32 lower-case hexadecimal digits; zeros until the hash has arrived.
    std::wstring GetHashString();

    const UwbInfoRecord &GetDeviceRecord() const { return mDeviceRecord; }
    const UwbInfoRecord &GetDriveRecord() const { return mDriveRecord; }

private:
    int32_t run() override;

    UwbInfoRecord mDeviceRecord;
    UwbInfoRecord mDriveRecord;
    struct HashBlock {
        mutable pthread_mutex_t mutex;
        uint8_t bytes[kUwbHashSize];
        bool valid;
    } mHash;
    std::wstring mHashText; // cached once the hash is valid
};
