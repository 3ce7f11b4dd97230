/*
 * Packs this build as a Debian archive with cpack, unpacks it with dpkg, and checks the unpacked
 * tree as a user would meet it. The unpacked vovuvakor-cli must report its version and print a
 * table from a real test database at a test site. The watch service unit is scored by
 * systemd-analyze, and lintian checks the archive. Every external tool runs through runProgram, so
 * a tool that hangs fails its step instead of the whole test.
 */
#include "clirun.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The Debian package of this build, unpacked into a folder as dpkg would install it: its
// programs find their templates and work at a site from there.
TEST(Package, unpackedItRunsAndPrintsAtASiteAndLintianFindsNoError)
{
    // cpack must run in the build folder, where it finds the project's packaging setup; packing
    // can be slow, so it gets 600 s instead of the default 20.
    const QString build = QStringLiteral(VK_BUILD_DIR);
    const Outcome packed =
        runProgram(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB")}, build,
                   nullptr, 600);
    ASSERT_EQ(packed.exitCode, 0) << packed.output.toStdString() << packed.errors.toStdString();
    // The archive name follows the pattern vovuvakor_<project version>_amd64.deb, so a version
    // bump in the build changes the expected path with it.
    const QString deb =
        build + QStringLiteral("/vovuvakor_%1_amd64.deb").arg(QLatin1String(VK_PROJECT_VERSION));
    ASSERT_TRUE(QFileInfo::exists(deb)) << deb.toStdString();

    // dpkg -x only extracts the archive's files under the temporary root, with no installing and
    // no maintainer scripts; the folder is deleted when root goes out of scope.
    QTemporaryDir root;
    const Outcome unpacked =
        runProgram(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, root.path()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.errors.toStdString();
    const QString cli = root.filePath(QStringLiteral("usr/bin/vovuvakor-cli"));
    // Each path is relative to the unpacked root; a missing one is reported by name, and the test
    // goes on to check the rest.
    for (const char *file :
         {"usr/bin/vovuvakor", "usr/lib/vovuvakor/fr3/tab1.fr3", "usr/lib/vovuvakor/vovuvaKOR.ini",
          "usr/share/applications/vovuvakor.desktop",
          "usr/share/icons/hicolor/scalable/apps/vovuvakor.svg",
          "usr/share/man/man1/vovuvakor-cli.1.gz",
          "usr/lib/systemd/system/vovuvakor-watch@.service"})
        EXPECT_TRUE(QFileInfo::exists(root.filePath(QLatin1String(file)))) << file;

    // The CLI must be runnable straight from the unpacked usr/bin, so this also checks it needs no
    // installed copy.
    const Outcome version = runProgram(cli, {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output,
              QStringLiteral("vovuvakor-cli %1\n").arg(QLatin1String(VK_PROJECT_VERSION)));

    // The site's logon file points the CLI at this test database, and one ticket row is inserted
    // for the table print to find.
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, KODPAR, NAZEVPODNI, KOMODITA, NETTO) "
        "values (701, '2026-08-01', '01 Příjem', '10001', 'ZD Kněžice', '61', 10000)"));
    const QString pdf = site.workingDir() + QStringLiteral("/tab1.pdf");
    // Run in the site's working folder under the cs_CZ.UTF-8 language, so the Czech name with
    // diacritics must reach the PDF text intact.
    const Outcome printed = runProgram(
        cli, {QStringLiteral("print"), QStringLiteral("table"), QStringLiteral("--pdf"), pdf},
        site.workingDir(), "cs_CZ.UTF-8");
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    EXPECT_EQ(printed.output, QStringLiteral("printed 1 rows on 1 pages to %1\n").arg(pdf));
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("ZD Kněžice")));

    // the watch service runs sandboxed: systemd's own measure of its exposure stays low
    const Outcome security = runProgram(
        QStringLiteral("systemd-analyze"),
        {QStringLiteral("security"), QStringLiteral("--offline=yes"), QStringLiteral("--no-pager"),
         root.filePath(QStringLiteral("usr/lib/systemd/system/vovuvakor-watch@.service"))});
    // Only the first number after "Overall exposure level for <unit>:" is taken; if the format
    // changes and nothing matches, the ASSERT stops the test instead of comparing garbage.
    const QRegularExpressionMatch exposure =
        QRegularExpression(QStringLiteral("Overall exposure level for \\S+: ([0-9.]+)"))
            .match(security.output);
    ASSERT_TRUE(exposure.hasMatch())
        << security.output.toStdString() << security.errors.toStdString();
    EXPECT_LE(exposure.captured(1).toDouble(), 2.0) << security.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("usr/share/vovuvakor/schema.sql"))));

    // Lintian may exit nonzero merely for warnings, so only -1 (not finished within 600 s or not
    // started) fails here; errors are judged by its "E: " lines.
    const Outcome lint = runProgram(QStringLiteral("lintian"), {deb}, {}, nullptr, 600);
    EXPECT_NE(lint.exitCode, -1) << lint.errors.toStdString();
    EXPECT_FALSE(lint.output.contains(QStringLiteral("E: "))) << lint.output.toStdString();
}
