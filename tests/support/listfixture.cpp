/*
 * Implements ListFixture. SetUp routes error reports into `errors`, inserts five tickets numbered
 * 815 to 819, writes the site's logon for the test database and starts the main window. The
 * helpers reach the list through listing(), which waits for all rows first, so every selection and
 * read sees complete data.
 */
#include "listfixture.h"

#include "support/listingselection.h"
#include "ui/errorguard.h"
#include "ui/ticketgrid.h"

#include <QFile>
#include <QTest>

void ListFixture::SetUp()
{
    ui::setErrorReporter([this](const QString &message) { errors << message; });
    // The rows differ in type, warehouse, date and company, and include a name with an apostrophe
    // and one NULL moisture.
    database.connection().exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, SKLAD, NAZEVPODNI, SPZ, "
                       "VLHKOST) values "
                       "(815, '2015-02-01', '01 Příjem', '12', 'ABC', '3M0600', 14.5),"
                       "(816, '2015-03-01', '04 Výdej', '14', 'Kovo Novák', '1T0001', 13),"
                       "(817, '2016-01-10', '01 Příjem', '12', 'O''Brien', '2J0592', 13),"
                       "(818, '2016-05-05', '10 Převod', '21', 'Zlatovka', '5C0594', null),"
                       "(819, '2016-06-06', '01 Příjem', '14', 'Provoz Brno', '7B0596', 16.25)"));
    site.writeLogonFor(database);
    window = startWindow();
}

void ListFixture::TearDown()
{
    // The tester holds the window's model, so it is released before the window. The reporter is
    // cleared last, so errors raised while the window is destroyed still land in `errors`.
    modelTester.reset();
    window.reset();
    ui::setErrorReporter({});
}

std::unique_ptr<ui::MainWindow> ListFixture::startWindow()
{
    // A new window brings a new model, so the old tester is dropped before the window is built.
    modelTester.reset();
    auto started =
        std::make_unique<ui::MainWindow>(app::AppPaths{site.programDir(), site.workingDir()},
                                         QStringList{QStringLiteral("vovuvaKOR")});
    // The tester is attached before start(), so it watches the first rows arrive; in Fatal mode
    // the first broken contract aborts the run.
    modelTester = std::make_unique<QAbstractItemModelTester>(
        &started->listing().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    started->start();
    started->show();
    ui::MainWindow *raw = started.get();
    // the rows arrive as the event loop runs
    EXPECT_TRUE(QTest::qWaitFor(
        [raw] { return raw->listing().isOpen() && !raw->listing().isReading(); }, 5000));
    return started;
}

tickets::TicketListing &ListFixture::listing() const
{
    window->listing().waitForAllRows();
    return window->listing();
}

void ListFixture::arrive() const
{
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->listing().isReading(); }, 10000));
}

int ListFixture::gridColumn(const QString &fieldName) const
{
    const auto &columns = listing().model().gridColumns();
    // An unknown field gives -1, which makes selectCell set an invalid index.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].fieldName == fieldName)
            return i;
    }
    return -1;
}

void ListFixture::selectCell(int row, const QString &fieldName)
{
    window->grid()->setCurrentIndex(listing().model().index(row, gridColumn(fieldName)));
}

void ListFixture::selectRows(const QList<int> &rows)
{
    selectListingRows(listing(), rows);
}

QStringList ListFixture::listedNumbers() const
{
    const db::ResultSet &rows = listing().rows();
    const int field = rows.columnIndex(QStringLiteral("CISLODOKLA"));
    QStringList numbers;
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers << rows.text(row, field);
    return numbers;
}

QString ListFixture::currentNumber() const
{
    // value() gives an empty string when currentRow is out of range, such as -1 with no current
    // row.
    return listedNumbers().value(listing().currentRow());
}

QString ListFixture::workingFile(const QString &name) const
{
    QFile file(site.workingDir() + u'/' + name);
    // A file that cannot be opened reads as "<missing>", so a test can compare contents without
    // checking that the file exists.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<missing>");
}
