#include "reportfiles.h"

#include "app/apppaths.h"
#include "layoutengine.h"
#include "reporttemplate.h"

namespace reports {

QString templatePath(const app::AppPaths &paths, const QString &baseName)
{
    return paths.inProgramDir(QStringLiteral("fr3/") + baseName + QStringLiteral(".fr3"));
}

bool isDesignMode(const QStringList &arguments)
{
    return !arguments.isEmpty() && arguments.first() == QStringLiteral("/ES");
}

PreparedReport prepareFromFile(const app::AppPaths &paths, const QString &path,
                               const RowSource &rows, const PrepareOptions &options)
{
    return prepareReport(std::make_shared<const ReportTemplate>(
                             ReportTemplate::load(path, paths.inProgramDir(QStringLiteral("fr3")))),
                         rows, options);
}

} // namespace reports
