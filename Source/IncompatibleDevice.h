#ifndef INCOMPATIBLEDEVICE_H
#define INCOMPATIBLEDEVICE_H

#include <QString>

// A device that a scan did not accept, and why.
struct IncompatibleDevice {
    QString name;    // cleaned product name
    QString serial;  // cleaned serial number
    int productId = 0; // converted product id
    // 1 not the maker's device, 2 not in the catalog, 3 not handled by this
    // program; kNoReason when the device gave no name or vendor to judge by.
    int reason = 0;

    static constexpr int kNoReason = -1;
};

#endif
