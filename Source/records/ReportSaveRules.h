#pragma once

#include <QString>

// How a device report is saved: what the save question proposes for the
// report type setting (0 HTML, 1 text), and the format a chosen name is
// written in.
namespace ReportSaveRules {

// "HTML File (*.html);;Text File (*.txt)": the question's filters.
QString filters();
// The filter of the report type; a stored type the Settings page never
// writes means HTML.
QString selectedFilter(int reportType);
// "New Device Report" with the type's extension, in the folder.
QString proposedPath(const QString &folder, int reportType);
// Whether a chosen name is written as text: all but a name that ends in
// ".html" (case-sensitive, so "r.HTML" is text).
bool savesAsText(const QString &fileName);

} // namespace ReportSaveRules
