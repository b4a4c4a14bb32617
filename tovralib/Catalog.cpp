#include "Catalog.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
std::vector<TovraDevice> gCatalog;
std::string gCatalogError;

const char *ChildText(const tinyxml2::XMLElement *parent, const char *name)
{
    const tinyxml2::XMLElement *child = parent->FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

// Leading decimal digits, like atoi, but without its overflow.
int32_t ParseProductId(const tinyxml2::XMLElement *element)
{
    const char *text = element->GetText();
    if (!text) return -1;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::vector<std::string> SplitNames(const char *text)
{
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
    return text && (text[0] == 't' || text[0] == 'T');
}

CatalogEntry ToEntry(const TovraDevice &device)
{
    CatalogEntry entry;
    entry.productId = device.productId;
    entry.hvCode = device.hvCode;
    entry.display = device.display;
    entry.displayEsata = device.displayEsata;
    entry.appTunewright = device.appTunewright;
    entry.appLmx = device.appLmx;
    return entry;
}

bool HasName(const TovraDevice &device, const char *name)
{
    for (const std::string &candidate : device.names)
        if (candidate == name) return true;
    return false;
}

} // namespace

bool ParseCatalogBytes(const char *text, size_t length)
{
    ClearCatalog();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text, length) != tinyxml2::XML_SUCCESS) {
        gCatalogError = "failed to parse device catalog";
        if (const char *detail = document.ErrorStr()) gCatalogError += detail;
        return false;
    }
    const tinyxml2::XMLElement *root = document.RootElement();
    if (!root) {
        gCatalogError = "failed to get root element";
        return false;
    }
    if (std::strcmp(root->Name(), "catalog") != 0) {
        gCatalogError = "root element not <catalog>";
        return false;
    }
    for (const tinyxml2::XMLElement *element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (std::strcmp(element->Name(), "device") != 0) continue;
        const tinyxml2::XMLElement *productId = element->FirstChildElement("productId");
        if (!productId) {
            gCatalogError = "Failed to find <productId> for <device>";
            return false;
        }
        const tinyxml2::XMLElement *names = element->FirstChildElement("names");
        if (!names) {
            gCatalogError = "Failed to find <names> for <device>";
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
        gCatalog.push_back(std::move(device));
    }
    if (gCatalog.empty()) {
        gCatalogError = "failed to find any <device>s";
        return false;
    }
    return true;
}

bool ParseCatalog(const char *text)
{
    return ParseCatalogBytes(text, text ? std::strlen(text) : 0);
}

bool LoadCatalog(const char *path)
{
    ClearCatalog();
    if (!path)
        return ParseCatalogBytes(reinterpret_cast<const char *>(kBuiltinCatalog),
                                 kBuiltinCatalogSize);
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    return ParseCatalogBytes(bytes.data(), bytes.size());
}

void ClearCatalog()
{
    gCatalog.clear();
}

bool IsCatalogLoaded()
{
    return !gCatalog.empty();
}

const std::vector<TovraDevice> &CatalogEntries()
{
    return gCatalog;
}

std::string CatalogErrorText()
{
    return gCatalogError;
}

CatalogEntry FindCatalogEntryByProductId(int32_t productId)
{
    for (const TovraDevice &device : gCatalog)
        if (device.productId == productId) return ToEntry(device);
    return CatalogEntry();
}

CatalogEntry FindCatalogEntry(const char *name, int32_t productId)
{
    if (!name) return CatalogEntry();
    if (productId != 0 && productId != -1) {
        for (const TovraDevice &device : gCatalog) {
            if (device.productId != productId) continue;
            return HasName(device, name) ? ToEntry(device) : CatalogEntry();
        }
        return CatalogEntry();
    }
    for (const TovraDevice &device : gCatalog)
        if (HasName(device, name)) return ToEntry(device);
    return CatalogEntry();
}

CatalogEntry FindCatalogEntryByHvCode(const char *code)
{
    // An empty code would otherwise match the first product without one.
    if (!code || !*code) return CatalogEntry();
    for (const TovraDevice &device : gCatalog)
        if (device.hvCode == code) return ToEntry(device);
    return CatalogEntry();
}
