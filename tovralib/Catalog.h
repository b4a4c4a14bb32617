// The device catalog: which products the maker makes and how to name them.
// One process-wide list, filled from the built-in XML document (or a file)
// when the library starts and emptied when it stops; read-only in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One product of the catalog.
struct TovraDevice {
    int32_t productId = -1;
    std::string hvCode;             // "HV" and three digits, may be shared
    std::vector<std::string> names; // every model name the product may report
    std::string display;
    std::string displayEsata; // used when display is empty
    bool appTunewright = false;
    bool appLmx = false;
};

// What a lookup returns; found when productId is not -1.
struct CatalogEntry {
    int32_t productId = -1;
    std::string hvCode;
    std::string display;
    std::string displayEsata;
    bool appTunewright = false;
    bool appLmx = false;

    bool found() const { return productId != -1; }
};

// Null path: the built-in document. Otherwise the file's bytes; false when it
// cannot be read (the error text is then left alone) or does not parse.
bool LoadCatalog(const char *path);
// Replaces the catalog with the entries of a NUL-terminated document.
bool ParseCatalog(const char *text);
// Same, for a document of the given length that need not be NUL-terminated.
bool ParseCatalogBytes(const char *text, size_t length);
void ClearCatalog();
bool IsCatalogLoaded();

// The catalog in document order, and the text of the last load failure.
const std::vector<TovraDevice> &CatalogEntries();
std::string CatalogErrorText();

CatalogEntry FindCatalogEntryByProductId(int32_t productId);
// By exact name; a productId other than 0 and -1 narrows the search to the
// first entry with that id.
CatalogEntry FindCatalogEntry(const char *name, int32_t productId);
CatalogEntry FindCatalogEntryByHvCode(const char *code);

// The built-in document, exactly as it stands in the source tree.
extern const unsigned char kBuiltinCatalog[];
extern const size_t kBuiltinCatalogSize;
