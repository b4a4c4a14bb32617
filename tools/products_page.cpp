// products_page OUTPUT [CATALOG]
// Writes the supported-products page that the About page opens: the display
// names of the catalog's products that Lumaris handles, in catalog order, as
// an HTML list. The catalog is the built-in one unless a file is given. Runs
// at build time; exits 1 with a reason on standard error when the catalog
// does not load or the page cannot be written.
#include <cstdio>
#include <fstream>
#include <string>

#include "Catalog.h"

namespace {

std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The name the product is shown under: its display name, else its eSATA
// display name, else the first name it reports.
std::string displayName(const TovraDevice &device)
{
    if (!device.display.empty()) return device.display;
    if (!device.displayEsata.empty()) return device.displayEsata;
    return device.names.empty() ? std::string() : device.names.front();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: products_page OUTPUT [CATALOG]\n");
        return 2;
    }
    if (!LoadCatalog(argc == 3 ? argv[2] : nullptr)) {
        std::fprintf(stderr, "products_page: the catalog did not load: %s\n",
                     CatalogErrorText().c_str());
        return 1;
    }

    std::string page = "<!DOCTYPE html>\n"
                       "<html lang=\"en\">\n"
                       "<head>\n"
                       "<meta charset=\"utf-8\">\n"
                       "<title>Lumaris: Supported Products</title>\n"
                       "<style>\n"
                       "body { font-family: sans-serif; margin: 2em; }\n"
                       "h1 { font-size: 18pt; }\n"
                       "li { margin: 0.3em 0; }\n"
                       "</style>\n"
                       "</head>\n"
                       "<body>\n"
                       "<h1>Products supported by Lumaris</h1>\n"
                       "<ul>\n";
    for (const TovraDevice &device : CatalogEntries())
        if (device.appLmx) page += "<li>" + escaped(displayName(device)) + "</li>\n";
    page += "</ul>\n</body>\n</html>\n";
    ClearCatalog();

    const std::string output = argv[1];
    const std::string partial = output + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << page;
        file.close();
        if (!file) {
            std::fprintf(stderr, "products_page: cannot write %s\n", partial.c_str());
            std::remove(partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "products_page: cannot write %s\n", output.c_str());
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
