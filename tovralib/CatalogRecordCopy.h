// The flat interface's copy of a catalog lookup, for its two catalog calls.
#pragma once

#include "Catalog.h"
#include "tovralib.h"

// Fills the record and gives 1 when the entry was found, else gives 0 and
// leaves the record alone.
int32_t CopyCatalogRecord(const CatalogEntry &entry, CatalogRecord *record);
