/*
 * Finds report templates and prepares reports from them. templateFolders gives the search order,
 * templatePath takes the first folder that holds "<name>.fr3", and siteTemplatePath names the
 * site's copy whether or not it exists. prepareFromFile loads the template on each call and hands
 * it to prepareReport as a shared pointer.
 */
#include "reportfiles.h"

#include "app/apppaths.h"
#include "data/datasets.h"
#include "layoutengine.h"
#include "reporttemplate.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

QStringList templateFolders(const app::AppPaths &paths)
{
    // Only the site folder's path is cleaned; the last entry is the installed folder that
    // templatePath falls back to.
    return {QDir::cleanPath(paths.siteTemplatesDir()), paths.systemTemplatesDir,
            paths.inProgramDir(QStringLiteral("fr3"))};
}

QString templatePath(const app::AppPaths &paths, const QString &baseName)
{
    const QString file = baseName + QStringLiteral(".fr3");
    const QStringList folders = templateFolders(paths);
    for (const QString &folder : folders)
        if (QFileInfo(folder + u'/' + file).isFile())
            return folder + u'/' + file;
    // Example: no folder has "x.fr3" → the installed folder's path is returned anyway; load then
    // finds no file and gives an empty template, so the report has no pages.
    return folders.last() + u'/' + file;
}

QString siteTemplatePath(const app::AppPaths &paths, const QString &baseName)
{
    return templateFolders(paths).first() + u'/' + baseName + QStringLiteral(".fr3");
}

bool isDesignMode(const QStringList &arguments)
{
    return !arguments.isEmpty() && arguments.first() == QStringLiteral("/ES");
}

PreparedReport prepareFromFile(const app::AppPaths &paths, const QString &path,
                               const DataSets &sets, const PrepareOptions &options)
{
    // The program's fr3 folder is also where an inheriting template's parent is searched after the
    // template's own folder.
    return prepareReport(std::make_shared<const ReportTemplate>(
                             ReportTemplate::load(path, paths.inProgramDir(QStringLiteral("fr3")))),
                         sets, options);
}

PreparedReport prepareFromFile(const app::AppPaths &paths, const QString &path,
                               const RowSource &rows, const PrepareOptions &options)
{
    // The rows are wrapped in a DataSets and prepared like any other set.
    return prepareFromFile(paths, path, DataSets(rows), options);
}

} // namespace reports
