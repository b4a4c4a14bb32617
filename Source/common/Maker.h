#pragma once

#include <QString>

// The maker as the program names it on its own: the company, its web site and
// its e-mail addresses. Every address is a placeholder under example.com. The
// web site is the one web address; the pages the program opens lie under it.
// Sentences that name the maker keep their own wording.
namespace Maker {

constexpr const char *kCompanyName = "Tovra, Inc.";
// The organisation domain given to Qt; the e-mail addresses are under it.
constexpr const char *kDomain = "tovra.example.com";
constexpr const char *kWebSite = "https://www.tovra.example.com/";
constexpr const char *kSupportEmail = "support@tovra.example.com";
constexpr const char *kSalesEmail = "sales@tovra.example.com";

// The web site's host, as the About page's button shows it.
QString webHost();
// This program's page on the web site.
QString productPage();
// Where Tunewright can be downloaded, on the web site.
QString tunewrightDownloadPage();

} // namespace Maker
