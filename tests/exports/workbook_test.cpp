/*
 * Checks the workbook export. It picks xlsx or xls from the Office versions named in the program's
 * settings and builds the workbook path. It exports computed stock rows in both formats and reads
 * them back, through helper readers and LibreOffice. It also checks what writeWorkbook leaves
 * behind when its table fails part-way or its folder is missing. FailingTable is an ExportTable
 * that throws while rows are being read.
 */
#include "app/apppaths.h"
#include "db/error.h"
#include "exports/tableexports.h"
#include "exports/workbook.h"
#include "stock/stockcomputation.h"
#include "support/testdatabase.h"
#include "support/workbookreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

TEST(Workbook, extensionFollowsTheNewestOfficeFound)
{
    // In these cases the newest version decides, whatever the list order: 12.0 and above gives
    // xlsx, 10.0 and 11.0 give xls, and 9.0 or an empty list gives no extension.
    const struct {
        QStringList versions;
        const char *extension;
    } cases[] = {
        {{"11.0", "16.0"}, "xlsx"}, {{"11.0"}, "xls"}, {{"10.0"}, "xls"},
        {{"12.0"}, "xlsx"},         {{}, ""},          {{"9.0"}, ""},
        {{"16.0", "11.0"}, "xlsx"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exports::excelExtension(c.versions), QLatin1String(c.extension))
            << c.versions.join(u',').toStdString();
    // An empty extension still leaves the trailing point. A root folder gives a single slash, not
    // two.
    EXPECT_EQ(exports::workbookPath(QStringLiteral("/data"), QStringLiteral("vovuva"), {}),
              QStringLiteral("/data/vovuva."));
    EXPECT_EQ(exports::workbookPath(QStringLiteral("/"), QStringLiteral("vovuvas"),
                                    QStringLiteral("xls")),
              QStringLiteral("/vovuvas.xls"));
}

// The Office versions come from the program's settings; a missing key and an empty one (as a
// shipped settings file has it) both give today's default, so a workbook never lacks its
// extension.
TEST(Workbook, anEmptyOrMissingVersionListIsTheDefault)
{
    QTemporaryDir dir;
    const app::AppPaths paths(dir.path(), dir.path());
    // A value of only blanks and a comma counts the same as an empty or missing key.
    const struct {
        const char *ini;
        QStringList versions;
    } cases[] = {
        {"", {"16.0"}},
        {"[Office]\r\nVersions=\r\n", {"16.0"}},
        {"[Office]\r\nVersions= , \r\n", {"16.0"}},
        {"[Office]\r\nVersions=11.0\r\n", {"11.0"}},
    };
    // The settings file is truncated and rewritten on every case, so no key from an earlier case
    // is still there.
    for (const auto &c : cases) {
        QFile file(paths.programIni());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
        EXPECT_EQ(exports::officeVersions(paths), c.versions) << c.ini;
    }
}

TEST(Workbook, stockRowsInBothFormats)
{
    TestDatabase database;
    QTemporaryDir working;
    // computeStock is given a working folder holding an empty sklady.txt. It runs for August 2026
    // before any ticket exists.
    QFile names(working.filePath(QStringLiteral("sklady.txt")));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.close();
    const stock::StockRequest august{QDate(2026, 8, 1), QDate(2026, 8, 31)};
    stock::computeStock(database.connection(), working.path(), QStringLiteral("00"), august);

    // no tickets: the title row only
    const QString empty = exports::exportStock(database.connection(), QStringLiteral("00"),
                                               working.path(), QStringLiteral("xlsx"));
    // workbookRows gives each row as type:value cells joined by '|'.
    const QStringList titleOnly = workbookRows(empty);
    ASSERT_EQ(titleOnly.size(), 1);
    EXPECT_TRUE(titleOnly[0].startsWith(QStringLiteral("str:id|str:CISLODOKLA|str:DATUM|")));

    // The name carries &, < and >, which the xls form must escape as XML. The Data check further
    // down reads them back unescaped.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, SKLAD, KOMODITA, TYPDOKLADU, NETTO, NAZEVOSIVA) "
        "values "
        "(815, '2026-08-03', '01', 'PS', '01 Příjem', 12500.5, 'Pšenice & <žito>')"));
    // Stock is computed again so the new ticket reaches the export.
    stock::computeStock(database.connection(), working.path(), QStringLiteral("00"), august);
    const QStringList rows = workbookRows(exports::exportStock(
        database.connection(), QStringLiteral("00"), working.path(), QStringLiteral("xlsx")));
    ASSERT_EQ(rows.size(), 2);
    // The ticket number is an int cell, the date a datetime at midnight, and the type a string.
    EXPECT_TRUE(
        rows[1].contains(QStringLiteral("|int:815|datetime:2026-08-03 00:00:00|str:01 Příjem|")))
        << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("float:12500.5"))) << rows[1].toStdString();
    // readable columns: a date column wide enough for the date, a text for its text
    const QList<double> widths =
        workbookColumnWidths(working.filePath(QStringLiteral("vovuvas.xlsx")));
    const QStringList titles = rows[0].split(u'|');
    ASSERT_EQ(widths.size(), titles.size());
    // The limits 11 and 16 cover '2026-08-03' (10 characters) and 'Pšenice & <žito>' (16
    // characters).
    EXPECT_GE(widths[titles.indexOf(QStringLiteral("str:DATUM"))], 11);
    EXPECT_GE(widths[titles.indexOf(QStringLiteral("str:NAZEVOSIVA"))], 16);

    // the Excel 2003 form: the same cells as XML Spreadsheet
    const QString xls = exports::exportStock(database.connection(), QStringLiteral("00"),
                                             working.path(), QStringLiteral("xls"));
    EXPECT_TRUE(xls.endsWith(QStringLiteral("/vovuvas.xls")));
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList cells;
    // Every Data element is collected as its Type attribute, a colon and its text. readElementText
    // gives the unescaped text.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Data")
            continue;
        QString type;
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            if (attribute.name() == u"Type")
                type = attribute.value().toString();
        cells << type + u':' + xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("Number:815")));
    // The xls form writes dates as ISO date-times with a T and milliseconds.
    EXPECT_TRUE(cells.contains(QStringLiteral("DateTime:2026-08-03T00:00:00.000")));
    EXPECT_TRUE(cells.contains(QStringLiteral("String:Pšenice & <žito>")));
    // and as a spreadsheet program reads it
    const QStringList office = workbookRowsByLibreOffice(xls);
    ASSERT_EQ(office.size(), 2);
    EXPECT_TRUE(office[1].contains(QStringLiteral(",815,"))) << office[1].toStdString();
    EXPECT_TRUE(office[1].contains(QStringLiteral(",12500.5,"))) << office[1].toStdString();
}

namespace {

// A table whose reading fails after some rows, as a write stopped half-way by a full disk.
class FailingTable : public exports::ExportTable {
public:
    int columnCount() const override { return 1; }
    QString title(int) const override { return QStringLiteral("CISLODOKLA"); }
    int rowCount() const override { return 1000; }
    // Rows 0 to 599 give their own index as a number cell, and row 600 throws. The writer has
    // therefore already taken 600 rows when the failure comes.
    exports::ExportCell cell(int row, int) const override
    {
        if (row == 600)
            throw vk::Error(QStringLiteral("stopped"));
        exports::ExportCell cell;
        cell.kind = exports::ExportCell::Kind::Number;
        cell.number = row;
        return cell;
    }
};

} // namespace

// A write that stops leaves the workbook that was there, whole, and nothing half-written beside.
TEST(Workbook, aStoppedWriteLeavesTheOldWorkbookWhole)
{
    QTemporaryDir folder;
    // Both formats write into the same folder, one after the other.
    for (const char *extension : {"xlsx", "xls"}) {
        const QString path = folder.filePath(QStringLiteral("vovuva.%1").arg(extension));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the workbook of yesterday");
        old.close();
        EXPECT_THROW(exports::writeWorkbook(path, QString::fromLatin1(extension), FailingTable()),
                     vk::Error);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the workbook of yesterday") << extension;
        old.close();
        // After the xlsx pass only the old vovuva.xlsx is there. After the xls pass the folder
        // also holds that xlsx, so the count is 2.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(),
                  extension == QByteArrayView("xlsx") ? 1 : 2);
    }
}

// A workbook that cannot be written is said in Czech, naming the file and its folder.
TEST(Workbook, aFolderThatIsNotThereIsNamedInCzech)
{
    // The folder chybi is never created.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("chybi"));
    for (const char *extension : {"xlsx", "xls"}) {
        const QString path = folder + QStringLiteral("/vovuva.") + QLatin1String(extension);
        try {
            // Had the rows been read first, FailingTable's 'stopped' would be the message. The
            // folder message is expected instead, so the failure comes from the missing folder.
            exports::writeWorkbook(path, QString::fromLatin1(extension), FailingTable());
            ADD_FAILURE() << "wrote into a folder that is not there";
        } catch (const vk::Error &error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Soubor %1 nelze zapsat: zkontrolujte, že složka %2 existuje")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder))))
                << error.message().toStdString();
        }
    }
}
