#pragma once

#include <QString>
#include <QStringList>

namespace app {
struct AppPaths;
}

namespace reports {

class RowSource;
struct PreparedReport;
struct PrepareOptions;

// The template of a report: "fr3/<name>.fr3" in the program's folder.
QString templatePath(const app::AppPaths &paths, const QString &baseName);
// Started with "/ES" as its first argument, the program opens templates for editing instead
// of printing them; the arguments come without the program's own name.
bool isDesignMode(const QStringList &arguments);
// Reads the template afresh and lays it out over the rows; a missing file gives a report
// without pages. A template that inherits another finds its parent beside itself, then in the
// program's templates. Throws TemplateError or PrepareError.
PreparedReport prepareFromFile(const app::AppPaths &paths, const QString &path,
                               const RowSource &rows, const PrepareOptions &options);

} // namespace reports
