#pragma once

#include <QString>
#include <QStringList>

namespace app {
struct AppPaths;
}

namespace reports {

class DataSets;
class RowSource;
struct PreparedReport;
struct PrepareOptions;

// The folders a report's template is looked for in, first to last: the site's (beside
// kavrid05.ini), the machine's, the installed templates of the program.
QStringList templateFolders(const app::AppPaths &paths);
// The template of a report, "<name>.fr3": the first of those folders that has it; the installed
// one's path when none has.
QString templatePath(const app::AppPaths &paths, const QString &baseName);
// Where the site keeps its own copy of a template.
QString siteTemplatePath(const app::AppPaths &paths, const QString &baseName);
// Started with "/ES" as its first argument, the program opens templates for editing instead
// of printing them; the arguments come without the program's own name.
bool isDesignMode(const QStringList &arguments);
// Reads the template afresh and lays it out over the rows; a missing file gives a report
// without pages. A template that inherits another finds its parent beside itself, then in the
// program's templates. Throws TemplateError or PrepareError.
PreparedReport prepareFromFile(const app::AppPaths &paths, const QString &path,
                               const RowSource &rows, const PrepareOptions &options);
PreparedReport prepareFromFile(const app::AppPaths &paths, const QString &path,
                               const DataSets &sets, const PrepareOptions &options);

} // namespace reports
