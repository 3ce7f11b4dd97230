/*
 * Reads workbooks the way outside programs do, so tests can check what was written. For the
 * openpyxl readers, python3 runs a script that prints one line per value. For the LibreOffice
 * reader, soffice converts the workbook to CSV in a temporary folder. Each returns the nonempty
 * lines; a failing process is recorded as a test failure, and the lines there are still come back.
 */
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The lines a Python script with openpyxl prints about the workbook's first sheet (`ws`).
QStringList readWithOpenpyxl(const QString &path, const char *script)
{
    // The prefix loads the workbook named by sys.argv[1] into ws; the caller's script follows it,
    // so its lines start at column zero.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "from openpyxl.utils import get_column_letter\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n") +
                      QString::fromLatin1(script),
                  path});
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
    // Removing empty strings drops the one after the trailing newline.
    lines.removeAll(QString());
    return lines;
}

} // namespace

QList<double> workbookColumnWidths(const QString &path)
{
    QList<double> widths;
    for (const QString &line :
         readWithOpenpyxl(path, "for i in range(1, ws.max_column + 1):\n"
                                "    print(ws.column_dimensions[get_column_letter(i)].width)\n"))
        widths << line.toDouble();
    return widths;
}

QStringList workbookRows(const QString &path)
{
    return readWithOpenpyxl(path, "for row in ws.iter_rows(values_only=True):\n"
                                  "    print('|'.join('None' if v is None else type(v).__name__ + "
                                  "':' + str(v) for v in row))\n");
}

QStringList workbookRowsByLibreOffice(const QString &path)
{
    // A profile inside the temporary folder keeps soffice off the user's own profile.
    QTemporaryDir out;
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8")); // a reader elsewhere
    environment.remove(QStringLiteral("LC_ALL"));
    office.setProcessEnvironment(environment);
    // CSV, comma-separated, UTF-8, the values as stored rather than as formatted
    office.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"),
         QStringLiteral("--outdir"), out.path(), path});
    EXPECT_TRUE(office.waitForFinished(120000));
    // The output is named after the input's base name with .csv, in the output folder.
    QFile csv(
        QDir(out.path()).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString()
                                               << office.readAllStandardOutput().toStdString();
    QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n');
    lines.removeAll(QString());
    return lines;
}
