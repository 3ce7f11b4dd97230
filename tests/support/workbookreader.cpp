#include "workbookreader.h"

#include <QProcess>
#include <gtest/gtest.h>

QList<double> workbookColumnWidths(const QString &path)
{
    static const char *script = "import sys, openpyxl\n"
                                "from openpyxl.utils import get_column_letter\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                "for i in range(1, ws.max_column + 1):\n"
                                "    print(ws.column_dimensions[get_column_letter(i)].width)\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), path});
    EXPECT_TRUE(python.waitForFinished(20000));
    QList<double> widths;
    for (const QString &line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n')) {
        if (!line.isEmpty())
            widths << line.toDouble();
    }
    return widths;
}

QStringList workbookRows(const QString &path)
{
    static const char *script = "import sys, openpyxl\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                "for row in ws.iter_rows(values_only=True):\n"
                                "    print('|'.join('None' if v is None else type(v).__name__ + "
                                "':' + str(v) for v in row))\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), path});
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QStringList rows = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
    rows.removeAll(QString());
    return rows;
}
