/*
 * Checks how a report name becomes a template file: siteTemplatePath gives the fr3 folder next to
 * the working folder, and templatePath picks the first existing file among the site, machine and
 * installed folders, with empty placeholder files.
 */
#include "app/apppaths.h"
#include "reports/reportfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A template is taken from the site's folder beside kavrid05.ini, then the machine's, then the
// installed ones; a site's changed copy goes beside kavrid05.ini.
TEST(ReportFiles, aTemplateIsTakenFromTheSiteThenTheMachineThenTheInstalledOnes)
{
    QTemporaryDir root;
    // The site file goes to site/fr3, a sibling of the working folder site/work rather than a
    // folder inside it.
    QDir(root.path()).mkpath(QStringLiteral("site/work"));
    app::AppPaths paths(root.filePath(QStringLiteral("usr/lib/vovuvakor")),
                        root.filePath(QStringLiteral("site/work")));
    paths.systemTemplatesDir = root.filePath(QStringLiteral("var/lib/vovuvakor/templates"));
    const QString installed = root.filePath(QStringLiteral("usr/lib/vovuvakor/fr3/tab1.fr3"));
    const QString machine = root.filePath(QStringLiteral("var/lib/vovuvakor/templates/tab1.fr3"));
    const QString site = root.filePath(QStringLiteral("site/fr3/tab1.fr3"));
    EXPECT_EQ(reports::siteTemplatePath(paths, QStringLiteral("tab1")), site);
    const auto put = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // With no file in any folder, the installed path is still returned as the last fallback.
    EXPECT_EQ(reports::templatePath(paths, QStringLiteral("tab1")), installed); // none there yet
    put(installed);
    EXPECT_EQ(reports::templatePath(paths, QStringLiteral("tab1")), installed);
    put(machine);
    EXPECT_EQ(reports::templatePath(paths, QStringLiteral("tab1")), machine);
    put(site);
    EXPECT_EQ(reports::templatePath(paths, QStringLiteral("tab1")), site);
    // A name with no file in any folder falls back to the installed path, even while tab1 exists
    // at the site.
    EXPECT_EQ(reports::templatePath(paths, QStringLiteral("cmr")),
              root.filePath(QStringLiteral("usr/lib/vovuvakor/fr3/cmr.fr3")));
}
