#pragma once

#include <QString>

#include "device/Device.h"
#include "device/IncompatibleDevice.h"

struct CatalogRecord;

// Which devices this program handles, and two product tests for the pages.
// No state; sanitizeDevice and identifyDevice run on the scan thread while
// the device library is started.

namespace IdentificationRules {

// Removes from the product name, serial number and vendor text every
// character that the pages, reports and logs should not carry.
void sanitizeDevice(Device *device);

// True when the device is one of the maker's catalog products that this
// program handles. *record receives the catalog lookup; *reason a reason code
// on every path except an empty name or vendor, where it is left alone.
bool identifyDevice(CatalogRecord *record, int *reason, const QString &name, const QString &vendor,
                    int productId, int usbVendorId);

// The product name without a parenthesised part that holds a digit (a
// revision or a size), trimmed: "Sample Dock (rev 2)" is "Sample Dock", as
// the catalog and the firmware service know the product.
QString productNameWithoutRevision(const QString &name);

// Whether the product handles HPA/DCO areas.
bool supportsHpaDco(int productId, const QString &name, const QString &firmware);
// Whether the product picks its HPA/DCO action on its own LCD screen.
bool supportsLcdHpaDco(int productId, const QString &name);
// The firmware service's chip type for a model code, -1 when unknown.
int firmwareProductCode(const QString &modelCode);

// The device's product id is hexadecimal digits that spell the catalog's
// decimal id: 0x0100 is product 100; digits that are not decimal give 0.
int convertProductId(int reportedId);

} // namespace IdentificationRules
