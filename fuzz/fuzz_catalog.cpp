// The catalog parser on any document, then every lookup on what it kept.
#include "Catalog.h"
#include "CatalogRecordCopy.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every byte, NULs too, as a catalog file would give them.
    ParseCatalogBytes(reinterpret_cast<const char *>(data), size);
    CatalogRecord record;
    for (const TovraDevice &device : CatalogEntries()) {
        for (const std::string &name : device.names) {
            CopyCatalogRecord(FindCatalogEntry(name.c_str(), device.productId), &record);
            FindCatalogEntry(name.c_str(), -1);
        }
        FindCatalogEntryByHvCode(device.hvCode.c_str());
        CopyCatalogRecord(FindCatalogEntryByProductId(device.productId), &record);
    }
    ClearCatalog();
    return 0;
}
