/*
 * Copies a found catalog lookup's id, code, display texts and application flags into the flat
 * interface's record.
 */
#include "CatalogRecordCopy.h"

#include "TextCopy.h"

int32_t CopyCatalogRecord(const CatalogEntry &entry, CatalogRecord *record)
{
    if (!entry.found() || !record) return 0;
    record->productId = entry.productId;
    CopyText(record->hvCode, entry.hvCode);
    CopyText(record->display, entry.display);
    CopyText(record->displayEsata, entry.displayEsata);
    record->appTunewright = entry.appTunewright;
    record->appLmx = entry.appLmx;
    return 1;
}
