/*
 * Maps the report-type setting to the save question's filter and proposed file name, and maps a
 * chosen name back to a report format.
 */
#include "records/ReportSaveRules.h"

#include <QDir>

namespace ReportSaveRules {

namespace {

// Per report type: the filter and the extension it proposes.
const char *const kFilters[2] = {"HTML File (*.html)", "Text File (*.txt)"};
const char *const kExtensions[2] = {".html", ".txt"};

// Only 1 selects text. 0, negatives and any other value fall back to HTML, so both arrays are
// indexed within range.
int knownType(int reportType)
{
    return reportType == 1 ? 1 : 0;
}

} // namespace

QString filters()
{
    return QString::fromLatin1(kFilters[0]) + QStringLiteral(";;") +
           QString::fromLatin1(kFilters[1]);
}

QString selectedFilter(int reportType)
{
    return QString::fromLatin1(kFilters[knownType(reportType)]);
}

QString proposedPath(const QString &folder, int reportType)
{
    return folder + QDir::separator() + QStringLiteral("New Device Report") +
           QString::fromLatin1(kExtensions[knownType(reportType)]);
}

bool savesAsText(const QString &fileName)
{
    return !fileName.endsWith(QLatin1String(".html"));
}

} // namespace ReportSaveRules
