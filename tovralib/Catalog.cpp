/*
 * Builds one process-wide device catalog from an XML document (the built-in bytes, a file, or text
 * the caller passes) and answers lookups against it. Each load first drops the current catalog,
 * then parses into a fresh Catalog, indexes it and publishes it through gCatalog. Lookups read
 * gCatalog and return CatalogEntry copies, so callers hold no pointers into it. A failed parse
 * still publishes the devices read before the failure and puts the reason in gCatalogError. The
 * built-in document is parsed once, and every later null-path load shares that result.
 */
#include "Catalog.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace {

// A loaded catalog: its entries in document order and, for the lookups, the
// first entry of each name, code and product id. Never changed once made,
// so that every start of the library can share the built-in one.
struct Catalog {
    // Document order; every index below stores positions in this vector.
    std::vector<TovraDevice> entries;
    std::unordered_map<std::string, size_t> byName;
    std::unordered_map<std::string, size_t> byCode;
    std::unordered_map<int32_t, size_t> byProductId;

    // emplace leaves an existing key alone, so the earlier device wins a shared name, code or id:
    // devices with id 54 at positions 3 and 7 map 54 to 3.
    void Index()
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            const TovraDevice &device = entries[i];
            for (const std::string &name : device.names)
                byName.emplace(name, i);
            // An empty code would otherwise match the first product without one.
            if (!device.hvCode.empty()) byCode.emplace(device.hvCode, i);
            byProductId.emplace(device.productId, i);
        }
    }
};

// Null until a load; when the built-in catalog is loaded it shares ownership with the static copy,
// so resetting it never frees that one.
std::shared_ptr<const Catalog> gCatalog;
// Set only by parse failures; a successful load leaves the previous text in place.
std::string gCatalogError;

const char *ChildText(const tinyxml2::XMLElement *parent, const char *name)
{
    const tinyxml2::XMLElement *child = parent->FirstChildElement(name);
    // Null when the child is missing or has no text.
    return child ? child->GetText() : nullptr;
}

// Leading decimal digits, like atoi, but without its overflow.
int32_t ParseProductId(const tinyxml2::XMLElement *element)
{
    const char *text = element->GetText();
    // No text gives -1, the id a lookup reports as not found.
    if (!text) return -1;
    // strtoll skips leading whitespace and stops at the first non-digit: "54" gives 54, "12 x"
    // gives 12, text with no digits gives 0, and "9999999999" is clamped to INT32_MAX rather than
    // wrapped.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::vector<std::string> SplitNames(const char *text)
{
    // Each line is one name; CR and LF both end a line and empty lines are dropped, but spaces
    // stay: "FB4\r\n\r\n  Dock" gives "FB4" and "  Dock".
    std::vector<std::string> names;
    if (!text) return names;
    std::string current;
    for (const char *p = text; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (!current.empty()) names.push_back(current);
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    if (!current.empty()) names.push_back(current);
    return names;
}

bool IsTrue(const char *text)
{
    // Only the first letter counts: "true" or "T" is true; "false", empty text or a missing
    // element is false.
    return text && (text[0] == 't' || text[0] == 'T');
}

CatalogEntry ToEntry(const TovraDevice &device)
{
    // The names list is not carried; CatalogEntry has no field for it.
    CatalogEntry entry;
    entry.productId = device.productId;
    entry.hvCode = device.hvCode;
    entry.display = device.display;
    entry.displayEsata = device.displayEsata;
    entry.appTunewright = device.appTunewright;
    entry.appLmx = device.appLmx;
    return entry;
}

// The entry that an index of the current catalog gives for the key, or null.
template <typename Key>
const TovraDevice *FirstOf(const std::unordered_map<Key, size_t> *index, const Key &key)
{
    if (!index) return nullptr;
    const auto found = index->find(key);
    // The position is read from gCatalog's entries, so the index passed in must belong to
    // gCatalog.
    return found == index->end() ? nullptr : &gCatalog->entries[found->second];
}

bool HasName(const TovraDevice &device, const char *name)
{
    for (const std::string &candidate : device.names)
        if (candidate == name) return true;
    return false;
}

// Appends the document's entries; on failure sets the error text and keeps
// the entries appended before it.
bool ParseDocument(const char *text, size_t length, std::vector<TovraDevice> &catalog,
                   std::string &error)
{
    // Whitespace is preserved so the line breaks that separate the <names> survive into
    // SplitNames.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text, length) != tinyxml2::XML_SUCCESS) {
        error = "failed to parse device catalog";
        if (const char *detail = document.ErrorStr()) error += detail;
        return false;
    }
    const tinyxml2::XMLElement *root = document.RootElement();
    if (!root) {
        error = "failed to get root element";
        return false;
    }
    if (std::strcmp(root->Name(), "catalog") != 0) {
        error = "root element not <catalog>";
        return false;
    }
    for (const tinyxml2::XMLElement *element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        // Other children of <catalog> are skipped; a device without <productId> or <names> ends
        // the parse with the earlier devices already appended.
        if (std::strcmp(element->Name(), "device") != 0) continue;
        const tinyxml2::XMLElement *productId = element->FirstChildElement("productId");
        if (!productId) {
            error = "Failed to find <productId> for <device>";
            return false;
        }
        const tinyxml2::XMLElement *names = element->FirstChildElement("names");
        if (!names) {
            error = "Failed to find <names> for <device>";
            return false;
        }
        TovraDevice device;
        device.productId = ParseProductId(productId);
        device.names = SplitNames(names->GetText());
        if (const char *code = ChildText(element, "hvCode")) device.hvCode = code;
        if (const char *display = ChildText(element, "display")) device.display = display;
        if (const char *esata = ChildText(element, "displayEsata")) device.displayEsata = esata;
        device.appTunewright = IsTrue(ChildText(element, "appTunewright"));
        device.appLmx = IsTrue(ChildText(element, "appLmx"));
        catalog.push_back(std::move(device));
    }
    // A well-formed document with no <device> still fails.
    if (catalog.empty()) {
        error = "failed to find any <device>s";
        return false;
    }
    return true;
}

} // namespace

bool ParseCatalogBytes(const char *text, size_t length)
{
    // The old catalog is dropped first, so after a failure lookups see the partial new one, never
    // the previous.
    ClearCatalog();
    auto catalog = std::make_shared<Catalog>();
    const bool parsed = ParseDocument(text, length, catalog->entries, gCatalogError);
    // Indexed even on failure so the partially read devices stay searchable.
    catalog->Index();
    gCatalog = std::move(catalog);
    return parsed;
}

bool ParseCatalog(const char *text)
{
    // A null text is passed on with length 0 and fails like an empty document.
    return ParseCatalogBytes(text, text ? std::strlen(text) : 0);
}

bool LoadCatalog(const char *path)
{
    // Cleared first, so a file that cannot be opened or read leaves no catalog and gCatalogError
    // unchanged.
    ClearCatalog();
    if (!path) {
        // The built-in document never changes: it is parsed once per process,
        // and every start of the library shares the result.
        struct Builtin {
            std::shared_ptr<Catalog> catalog = std::make_shared<Catalog>();
            std::string error;
            bool ok = false;
        };
        // A function-local static is initialised once per process, even when first loads race;
        // later calls only take another share.
        static const Builtin builtin = [] {
            Builtin parsed;
            parsed.ok = ParseDocument(reinterpret_cast<const char *>(kBuiltinCatalog),
                                      kBuiltinCatalogSize, parsed.catalog->entries, parsed.error);
            parsed.catalog->Index();
            return parsed;
        }();
        gCatalog = builtin.catalog;
        if (!builtin.ok) gCatalogError = builtin.error;
        return builtin.ok;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    return ParseCatalogBytes(bytes.data(), bytes.size());
}

void ClearCatalog()
{
    gCatalog.reset();
}

bool IsCatalogLoaded()
{
    // A catalog published after a failure with no devices counts as not loaded.
    return gCatalog && !gCatalog->entries.empty();
}

const std::vector<TovraDevice> &CatalogEntries()
{
    // An empty static lets a reference be returned before any load.
    static const std::vector<TovraDevice> none;
    return gCatalog ? gCatalog->entries : none;
}

std::string CatalogErrorText()
{
    return gCatalogError;
}

CatalogEntry FindCatalogEntryByProductId(int32_t productId)
{
    const TovraDevice *device = FirstOf(gCatalog ? &gCatalog->byProductId : nullptr, productId);
    return device ? ToEntry(*device) : CatalogEntry();
}

CatalogEntry FindCatalogEntry(const char *name, int32_t productId)
{
    if (!name || !gCatalog) return CatalogEntry();
    // With id 54 only the first device with id 54 is checked: it is returned if its names hold
    // name, else nothing, even when a later id-54 device has it. With 0 or -1 the first device
    // listing name wins.
    if (productId != 0 && productId != -1) {
        const TovraDevice *device = FirstOf(&gCatalog->byProductId, productId);
        return device && HasName(*device, name) ? ToEntry(*device) : CatalogEntry();
    }
    const TovraDevice *device = FirstOf(&gCatalog->byName, std::string(name));
    return device ? ToEntry(*device) : CatalogEntry();
}

CatalogEntry FindCatalogEntryByHvCode(const char *code)
{
    if (!code || !gCatalog) return CatalogEntry();
    // Empty codes are never indexed, so "" finds nothing.
    const TovraDevice *device = FirstOf(&gCatalog->byCode, std::string(code));
    return device ? ToEntry(*device) : CatalogEntry();
}
