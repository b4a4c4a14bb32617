#pragma once

#include <QString>

// A device that a scan did not accept, and why.
struct IncompatibleDevice {
    QString name;      // cleaned product name
    QString serial;    // cleaned serial number
    int productId = 0; // converted product id
    int reason = 0;    // one of the reasons below

    // Why the identification rules did or did not accept a device.
    static constexpr int kAccepted = 0;
    static constexpr int kNotMakersDevice = 1;
    static constexpr int kNotInCatalog = 2;
    static constexpr int kNotHandledHere = 3; // in the catalog, for another program
    // The device gave no name or vendor to judge by.
    static constexpr int kNoReason = -1;
};
