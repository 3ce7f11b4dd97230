/*
 * Runs the command-line program as a separate process through runCli and checks its exit code,
 * standard output and standard error against a real test database and a temporary site folder
 * holding the logon settings. The tests rely on these exit codes: 0 success, 1 failure while
 * running, 2 wrong use, 3 done with warnings, 4 an incomplete strict print. runCli's optional
 * third argument is the locale the child runs under. Results are read back from the database, from
 * the files written and, for PDFs, from pdftotext output.
 */
#include "app/platforminfo.h"
#include "app/regionalformat.h"
#include "clirun.h"
#include "support/testdatabase.h"
#include "support/workbookreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Cli, versionAndConnectionCheck)
{
    // --version needs neither settings nor a database. Its text must match
    // platform::exeVersionText as read in this test process.
    const Outcome version = runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, QStringLiteral("vovuvakor-cli %1\n").arg(platform::exeVersionText()));

    TestDatabase database;
    TestSite site;
    // CisloPC=04 must show in the output, and a successful check-connection writes the one login
    // history row counted below.
    site.writeLogonFor(database, QStringLiteral("CisloPC=04\r\n"));
    const Outcome connected = runCli({QStringLiteral("check-connection")}, site.workingDir());
    EXPECT_EQ(connected.exitCode, 0) << connected.errors.toStdString();
    EXPECT_TRUE(connected.output.contains(QStringLiteral("as workstation 04")))
        << connected.output.toStdString();
    EXPECT_TRUE(connected.output.startsWith(QStringLiteral("connected to %1:%2/")
                                                .arg(database.settings().host)
                                                .arg(database.settings().port)))
        << connected.output.toStdString(); // the node that answered, not the whole list
    EXPECT_EQ(database.count(QStringLiteral("historiem")), 1);

    // SQLport=1 leaves no server to reach, so the command fails with exit 1 and a reason on
    // standard error.
    site.writeLogonFor(database, QStringLiteral("SQLport=1\r\n"));
    const Outcome refused = runCli({QStringLiteral("check-connection")}, site.workingDir());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.errors.isEmpty());

    // An unknown command is a wrong use and gives exit 2.
    EXPECT_EQ(runCli({QStringLiteral("nonsense")}).exitCode, 2);
}

TEST(Cli, importTakesTheFileOverAndFailsLoudly)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    const QString ticket = site.workingDir() + QStringLiteral("/wgschein_data.xml");
    // The sample is copied, so every run works on a copy in the site's working folder.
    QFile::copy(sourcePath(QStringLiteral("samples/wgschein_data.xml")), ticket);

    const Outcome imported =
        runCli({QStringLiteral("import"), ticket}, site.workingDir(), "cs_CZ.UTF-8");
    EXPECT_EQ(imported.exitCode, 0) << imported.errors.toStdString();
    EXPECT_TRUE(imported.output.startsWith(QStringLiteral("imported ticket 5001 from ")))
        << imported.output.toStdString();
    EXPECT_EQ(
        database.scalar(QStringLiteral("select concat(cislodokla, ' ', datbrutto) from vazlab")),
        QStringLiteral("5001 2026-12-11 07:42:10"));
    EXPECT_TRUE(QFile::exists(site.workingDir() + QStringLiteral("/apo.txt")));

    // a service's environment with another locale or none reads the weighbridge's dates too
    for (const char *language : {"en_US.UTF-8", "C", ""}) {
        // The same file is imported again under each locale. vazlab still holds a single row
        // afterwards, so a repeated import adds no second one.
        const Outcome otherRegion =
            runCli({QStringLiteral("import"), ticket}, site.workingDir(), language);
        EXPECT_EQ(otherRegion.exitCode, 0) << language << otherRegion.errors.toStdString();
    }
    EXPECT_EQ(
        database.scalar(QStringLiteral("select concat(cislodokla, ' ', datbrutto) from vazlab")),
        QStringLiteral("5001 2026-12-11 07:42:10"));
    // The file is edited in place to give the weighing time a day that no month has, and the
    // import must fail with exit 1 and a date message.
    QFile broken(ticket);
    ASSERT_TRUE(broken.open(QIODevice::ReadWrite));
    QByteArray content = broken.readAll();
    content.replace("11.12.2026 07:42:10", "41.12.2026 07:42:10");
    // resize(0) drops the old content before the edited bytes are written back.
    broken.resize(0);
    broken.write(content);
    broken.close();
    const Outcome wrongDate =
        runCli({QStringLiteral("import"), ticket}, site.workingDir(), "cs_CZ.UTF-8");
    EXPECT_EQ(wrongDate.exitCode, 1);
    EXPECT_TRUE(wrongDate.errors.contains(QStringLiteral("is not a valid date and time")))
        << wrongDate.errors.toStdString();

    // A path that does not exist is a failure while running (exit 1), not a wrong use, and vazlab
    // keeps its one row.
    const Outcome missing =
        runCli({QStringLiteral("import"), site.workingDir() + QStringLiteral("/none.xml")},
               site.workingDir(), "cs_CZ.UTF-8");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 1);
}

// After a power cut the weighbridge computer may boot before the server: the watch keeps running
// and takes the file over once the server is there.
TEST(Cli, watchStartedBeforeTheServerKeepsRunningAndImportsLater)
{
    TestSite site;
    // The settings name a database that is not running yet; the TestDatabase appears only later in
    // the test.
    site.writeLogonForDatabaseToCome();
    const QString ticket = site.workingDir() + QStringLiteral("/wgschein_data.xml");
    QFile::copy(sourcePath(QStringLiteral("samples/wgschein_data.xml")), ticket);

    QProcess watch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANG sets the child's locale. LC_ALL is removed because it would override LANG.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("cs_CZ.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    watch.setProcessEnvironment(environment);
    watch.setWorkingDirectory(site.workingDir());
    watch.start(QStringLiteral(VK_CLI_PATH), {QStringLiteral("watch"), ticket});
    // Waits up to ten seconds for the watch to say it is watching, which it does with no server to
    // reach.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return watch.readAllStandardOutput().contains("watching"); }, 10000));
    // Still running: a missing server is no reason to stop.
    EXPECT_EQ(watch.state(), QProcess::Running);

    TestDatabase database; // the server comes up
    // Gives the watch up to twenty seconds to reach the newly started database and import ticket
    // 5001.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return database.count(QStringLiteral("vazlab where cislodokla=5001")) == 1; },
        20000));
    EXPECT_EQ(watch.state(), QProcess::Running);
    // stopped as systemctl stops it: the lock file beside the watched file goes with it
    const QString lock = site.workingDir() + QStringLiteral("/.wgschein_data.xml.vovuvakor-lock");
    EXPECT_TRUE(QFile::exists(lock));
    // terminate asks the process to stop; the watch must end normally with exit 0 and remove its
    // lock file.
    watch.terminate();
    ASSERT_TRUE(watch.waitForFinished(10000));
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(lock));
}

TEST(Cli, settleRunsThePriceAssignmentForTheTicketsGiven)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    // One price list row for commodity 61: 5000 per tonne, base moisture 14, and impurities
    // accepted from 0 to 2.
    database.connection().exec(QStringLiteral(
        "insert into vazlabcenik (KOMODITA, N_OD, N_DO, OBJEM_OD, OBJEM_DO, SITO_OD, SITO_DO, "
        "NECIST_OD, NECIST_DO, ZAKL_VLHKOST, PC, KURZ) values "
        "('61', 0, 9.99, 0, 99, 0, 100, 0, 2, 14, 5000, 1)"));
    // Ticket 41 is one point over the base moisture and has 1 of impurities; ticket 42 is at the
    // base with none.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (id, CISLODOKLA, DATUM, KOMODITA, NETTO, VLHKOST, NECISTOTY) values "
        "(41, 1, curdate(), '61', 20000, 15, 1), (42, 2, curdate(), '61', 10000, 14, 0)"));
    // The ids are given out of order, 42 before 41; the result below is read ordered by id.
    const Outcome settled =
        runCli({QStringLiteral("settle"), QStringLiteral("--id"), QStringLiteral("42"),
                QStringLiteral("--id"), QStringLiteral("41")},
               site.workingDir());
    EXPECT_EQ(settled.exitCode, 0) << settled.errors.toStdString();
    // For 41, 20000 kg loses 1 % for moisture and 1 % for impurities, leaving VYKUP 19600, and
    // 19.6 t at 5000 makes NCCELKEM 98000. Ticket 42 has no deduction: 10 t at 5000 is 50000.
    EXPECT_EQ(
        database.scalar(QStringLiteral(
            "select group_concat(concat_ws('|', NC, VYKUP, NCCELKEM) order by id) from vazlab")),
        QStringLiteral("5000.00|19600.00|98000.00,5000.00|10000.00|50000.00"));

    // 43 has no impurities recorded, and 44 has commodity 70, for which no price list row exists.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (id, CISLODOKLA, DATUM, KOMODITA, NETTO, VLHKOST, NECISTOTY) values "
        "(43, 3, curdate(), '61', 10000, 14, null), (44, 4, curdate(), '70', 10000, 14, 0)"));
    const Outcome unpriced =
        runCli({QStringLiteral("settle"), QStringLiteral("--id"), QStringLiteral("43"),
                QStringLiteral("--id"), QStringLiteral("44")},
               site.workingDir());
    EXPECT_EQ(unpriced.exitCode, 3); // done, with tickets to look at
    // Each ticket left unpriced is named on standard error with its number and reason.
    EXPECT_TRUE(unpriced.errors.contains(QStringLiteral("3 – nečistoty neuvedeny")))
        << unpriced.errors.toStdString();
    EXPECT_TRUE(unpriced.errors.contains(QStringLiteral("4 – bez ceníku")));

    // "Rozpis ceny" of a settled ticket: its figures, and that today's lists give the same
    const Outcome explained =
        runCli({QStringLiteral("explain"), QStringLiteral("--id"), QStringLiteral("41")},
               site.workingDir(), "cs_CZ.UTF-8");
    EXPECT_EQ(explained.exitCode, 0) << explained.errors.toStdString();
    EXPECT_TRUE(explained.output.startsWith(QStringLiteral("Vážní list 1, komodita 61")))
        << explained.output.toStdString();
    // The total is grouped with a no-break space and has a decimal comma, as the Czech locale
    // writes it.
    EXPECT_TRUE(explained.output.contains(QStringLiteral(" = 98\u00A0000,00 Kč\nOceněno ")))
        << explained.output.toStdString();
    // The explanation ends by comparing with today's price lists, which here give the stored
    // values.
    EXPECT_TRUE(explained.output.endsWith(QStringLiteral("Dnešní ceníky dávají tytéž hodnoty.\n")));

    // the settlement is in the ticket's history, found by its id or by its number and year
    const QString year = QString::number(QDate::currentDate().year());
    for (const QStringList &ticket : {QStringList{QStringLiteral("--id"), QStringLiteral("41")},
                                      QStringList{QStringLiteral("--number"), QStringLiteral("1"),
                                                  QStringLiteral("--year"), year}}) {
        const Outcome history = runCli(QStringList{QStringLiteral("history")} + ticket,
                                       site.workingDir(), "cs_CZ.UTF-8");
        EXPECT_EQ(history.exitCode, 0) << history.errors.toStdString();
        // No-break spaces in grouped numbers become plain spaces, so the literals below can use
        // ordinary ones.
        const QString output = QString(history.output).replace(QChar(0xA0), u' ');
        EXPECT_TRUE(output.startsWith(
            QStringLiteral("Vážní list 1 ze dne %1, id 41, tabulka "
                           "vazlab\n")
                .arg(regional::formatDate(QDate::currentDate(),
                                          QLocale(QLocale::Czech, QLocale::CzechRepublic)))))
            << output.toStdString();
        // The settlement shows as a change of NCCELKEM from empty to the settled total, followed
        // by the station that made it.
        EXPECT_TRUE(output.contains(
            QStringLiteral("  dosazení cen  Nákup celkem (NCCELKEM): (prázdné) → 98 000,00  "
                           "(stanice ")))
            << output.toStdString();
    }
    // Ticket 77 is in neither table nor in the history, so the lookup fails with exit 1 and names
    // all three places searched.
    const Outcome unknown = runCli({QStringLiteral("history"), QStringLiteral("--number"),
                                    QStringLiteral("77"), QStringLiteral("--year"), year},
                                   site.workingDir());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.errors.contains(
        QStringLiteral(
            "Vážní list 77 z roku %1 není v tabulce vazlab ani vazlab_arch ani v historii změn.")
            .arg(year)))
        << unknown.errors.toStdString();
    // --id and --number together are a wrong use (exit 2), refused even without a working folder.
    EXPECT_EQ(runCli({QStringLiteral("history"), QStringLiteral("--id"), QStringLiteral("41"),
                      QStringLiteral("--number"), QStringLiteral("1")})
                  .exitCode,
              2);

    // An id that no ticket has fails the same way, with exit 1 and the same message, for all three
    // commands.
    for (const char *command : {"settle", "explain", "history"}) {
        const Outcome missing =
            runCli({QLatin1String(command), QStringLiteral("--id"), QStringLiteral("99")},
                   site.workingDir());
        EXPECT_EQ(missing.exitCode, 1) << command;
        EXPECT_TRUE(missing.errors.contains(QStringLiteral("vazlab nemá vážní list s id 99")))
            << command << missing.errors.toStdString();
    }
    // A --id that is not a number is refused as a wrong use.
    EXPECT_EQ(
        runCli({QStringLiteral("settle"), QStringLiteral("--id"), QStringLiteral("x")}).exitCode,
        2);
}

TEST(Cli, printTableWritesTheSettlementTableAsPdf)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    // Three tickets: 501 for one customer, 502 and 503 for another. The sums asserted below cover
    // all three.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, KODPAR, NAZEVPODNI, SIDLO, KOMODITA, "
        "NAZEVOSIVA, NETTO, VYKUP, NC, NCCELKEM, SUSENI, CISTENI) values "
        "(501, '2026-08-01', '01 Příjem', '20002', 'Sladovna Bříza', 'Bříza', '62', 'Ječmen', "
        "10000, 9800, 4500, 44100, 1200.50, 300),"
        "(502, '2026-08-02', '01 Příjem', '10001', 'ZD Kněžice', 'Kněžice', '61', 'Pšenice', "
        "12000, 11760, 5000, 58800, 0, 250.25),"
        "(503, '2026-08-03', '01 Příjem', '10001', 'ZD Kněžice', 'Kněžice', '61', 'Pšenice', "
        "8000, 7840, 5000, 39200, 640, 0)"));
    const QString pdf = site.workingDir() + QStringLiteral("/tab1.pdf");
    // Every run writes to the same PDF path, replacing the last; the Czech locale is used unless a
    // language is given.
    const auto print = [&](const QStringList &options, const char *language = "cs_CZ.UTF-8") {
        return runCli(QStringList{QStringLiteral("print"), QStringLiteral("table"),
                                  QStringLiteral("--pdf"), pdf} +
                          options,
                      site.workingDir(), language);
    };
    // a service's environment without a locale prints as a Czech workstation does
    for (const char *language : {"C", "cs_CZ.UTF-8"}) {
        const Outcome printed =
            print({QStringLiteral("--type"), QStringLiteral("receipts")}, language);
        ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
        // Three rows fit on one page.
        EXPECT_EQ(printed.output, QStringLiteral("printed 3 rows on 1 pages to %1\n").arg(pdf));

        QString page = runTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        page.replace(QChar(0xA0), u' ');
        // NETTO 10000 + 12000 + 8000 = 30000 and VYKUP 9800 + 11760 + 7840 = 29400. NCCELKEM
        // totals 142100, 15 % of it is 21315, together 163415. Drying 1200.50 + 640 = 1840.50 and
        // cleaning 300 + 250.25 = 550.25 make 2390.75, whose 21 % rounds 502.0575 to 502.06,
        // giving 2892.81.
        for (const char *expected :
             {"zákazník:",    "ZD Kněžice",   "Datum",      "Výkupní",
              "Platba za",    "Celkem s DPH", "DPH 15%",    "DPH 21%",
              "Datum tisku:", "Strana",       "30000",      "29400", // sums as computed
              "142 100,00",   "21 315,00",    "163 415,00", // purchase total, its VAT, with VAT
              "1 840,50",     "550,25",       "2 390,75",   "502,06",
              "2 892,81", // services, 21 % VAT
              "58 800,00",    "01.08.2026"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << language << expected;
        EXPECT_FALSE(
            page.contains(QStringLiteral("Sladovna Bříza"))); // the first row's customer only
        // The first 502 on the page must come before 501 followed by a space.
        EXPECT_LT(page.indexOf(QStringLiteral("502")), page.indexOf(QStringLiteral("501 ")));
    }

    // a second statement in the filter is refused before anything is sent
    const Outcome smuggled =
        print({QStringLiteral("--filter"), QStringLiteral("where CISLODOKLA=501; update vazlab set "
                                                          "NETTO=1 where CISLODOKLA=502")});
    // The filter is refused with exit 1, and 502's NETTO still reads 12000.00, so the update in
    // the filter never ran.
    EXPECT_EQ(smuggled.exitCode, 1);
    EXPECT_TRUE(smuggled.errors.startsWith(QStringLiteral("Filtr smí být jen jedna podmínka")))
        << smuggled.errors.toStdString();
    EXPECT_EQ(database.scalar(QStringLiteral("select NETTO from vazlab where CISLODOKLA=502")),
              QStringLiteral("12000.00"));

    // A filter naming a column vazlab lacks fails with exit 1, and the column's name reaches
    // standard error.
    const Outcome rejected = print({QStringLiteral("--filter"), QStringLiteral("where NOSUCH=1")});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_TRUE(rejected.errors.contains(QStringLiteral("NOSUCH")))
        << rejected.errors.toStdString();
    // None of the tickets is an issue, so there is no page to print, and that is a failure with
    // exit 1.
    const Outcome empty = print({QStringLiteral("--type"), QStringLiteral("issues")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.errors.contains(QStringLiteral("žádnou stránku")))
        << empty.errors.toStdString();
}

// A Czech desktop writes decimal commas wherever a C library prints a number; the files the
// programs write must read the same for any reader anywhere.
TEST(Cli, filesWrittenOnACzechDesktopReadBackElsewhere)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    // NETTO and VLHKOST have fractional parts, so a comma written in place of the point would show
    // in every reader below.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, SKLAD, KOMODITA, TYPDOKLADU, NETTO, VLHKOST) "
        "values (815, '2026-08-03', '01', 'PS', '01 Příjem', 12500.5, 14.6)"));
    // sklady.txt gives warehouse 01 a name for the stock report; its lines end in CR LF.
    QFile names(site.workingDir() + QStringLiteral("/sklady.txt"));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.write("01 Sklad 1\r\n");
    names.close();
    const QString folder = site.workingDir();
    // Each run pairs a command and its arguments with the workbook it writes into the folder.
    const struct {
        QStringList arguments;
        const char *workbook;
    } runs[] = {
        {{"export", "list", "--xlsx", folder}, "vovuva.xlsx"},
        {{"stock", "--from", "2026-08-01", "--to", "2026-08-31", "--xlsx", folder}, "vovuvas.xlsx"},
    };
    for (const auto &run : runs) {
        // Run under the Czech locale, whose own decimal sign is a comma.
        const Outcome written = runCli(run.arguments, folder, "cs_CZ.UTF-8");
        ASSERT_EQ(written.exitCode, 0) << written.errors.toStdString();
        const QString path = folder + u'/' + QLatin1String(run.workbook);
        const QStringList rows = workbookRows(path); // openpyxl
        ASSERT_GE(rows.size(), 2) << run.workbook;
        // The first data row must hold NETTO as a float cell with the value 12500.5, not as text.
        EXPECT_TRUE(rows[1].contains(QStringLiteral("|float:12500.5|")))
            << run.workbook << rows[1].toStdString();
        for (const double width : workbookColumnWidths(path))
            EXPECT_GT(width, 1) << run.workbook; // "13,71" reads as no width at all
        // LibreOffice reading the same file must also give both numbers with a point.
        const QStringList office = workbookRowsByLibreOffice(path);
        ASSERT_GE(office.size(), 2) << run.workbook;
        EXPECT_TRUE(office[1].contains(QStringLiteral(",12500.5,"))) << office[1].toStdString();
        EXPECT_TRUE(office[1].contains(QStringLiteral(",14.6"))) << office[1].toStdString();
    }
    // the stock's statements as sent: numbers with a point
    QFile dump(folder + QStringLiteral("/as.txt"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // The moisture must appear in the recorded statements as 14.6 and never as 14,6.
    const QByteArray sent = dump.readAll();
    EXPECT_TRUE(sent.contains("14.6")) << sent.constData();
    EXPECT_FALSE(sent.contains("14,6"));
}

// The table with "Rozpis ceny" of each ticket behind it: the explanations run the settlement
// and take it back, so printing changes no ticket.
TEST(Cli, printTableExplainedAppendsEachTicketsExplanationAndChangesNothing)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    db::Connection &db = database.connection();
    // Ticket 601 already has a price of 4800 and a total; ticket 602 has no moisture, price or
    // total.
    db.exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, KODPAR, NAZEVPODNI, KOMODITA, NETTO, "
        "VLHKOST, NECISTOTY, NC, NCCELKEM, DATCASVST) values "
        "(601, '2026-08-01', '01 Příjem', '10001', 'ZD Kněžice', '61', 10000, 16, 2, 4800, "
        "47040, '2026-08-01 10:00:00'),"
        "(602, '2026-08-02', '01 Příjem', '10001', 'ZD Kněžice', '61', 8000, null, 1, null, "
        "null, null)"));
    // One price list row for commodity 61 at 5000, base moisture 14.5, with every range wide
    // enough to take both tickets.
    db.exec(QStringLiteral("insert into vazlabcenik (KOMODITA, N_OD, N_DO, OBJEM_OD, OBJEM_DO, "
                           "SITO_OD, SITO_DO, NECIST_OD, NECIST_DO, PC, KURZ, ZAKL_VLHKOST) "
                           "values ('61', 0, 100, 0, 100, 0, 100, 0, 100, 5000, 1, 14.5)"));
    // The checksum of vazlab must be the same before and after printing, which shows each
    // settlement run for the explanations was taken back.
    const QString checksum = QStringLiteral("checksum table vazlab");
    const QString before = db.query(checksum).text(0, 1);

    const QString pdf = site.workingDir() + QStringLiteral("/tab1.pdf");
    const Outcome printed = runCli({QStringLiteral("print"), QStringLiteral("table"),
                                    QStringLiteral("--pdf"), pdf, QStringLiteral("--explain")},
                                   site.workingDir(), "cs_CZ.UTF-8");
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    // Two rows on two pages: the table, then the appendix with the explanations.
    EXPECT_EQ(printed.output, QStringLiteral("printed 2 rows on 2 pages to %1\n").arg(pdf));
    EXPECT_EQ(db.query(checksum).text(0, 1), before);

    // Without -layout. Pages are split by form feeds, so section 1 onward is everything after the
    // first page.
    QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.replace(QChar(0xA0), u' ');
    const QString appendix = text.section(u'\f', 1);
    // 601: 10000 kg at 16 % moisture against the base of 14.5 loses 1.5 %, which is 150 kg, and
    // its stored price of 4800 differs from today's 5000. 602: 8000 kg with 1 of impurities and no
    // moisture figure gives 7.92 t, and times 5000 that is 39600.
    for (const char *expected :
         {"Rozpis ceny", "Vážní list 601", "Vážní list 602", "ZD Kněžice",
          "Srážka vlhkosti: 10 000 kg × (16,00 − 14,50) % = 150 kg",
          "Dnešní ceníky by daly jiné hodnoty:", "Nákupní cena (NC): 4 800,00 → 5 000,00",
          "Celkem: 7,92 t × 5 000,00 Kč/t = 39 600,00 Kč", "Strana 2 / 2"})
        EXPECT_TRUE(appendix.contains(QString::fromUtf8(expected))) << expected;
}

TEST(Cli, helpTellsEveryCommandAndAWrongUseNamesItself)
{
    // Help goes to standard output and writes nothing to standard error.
    const Outcome help = runCli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.errors.isEmpty());
    // Each command name, and the line explaining exit code 3, must be in the text.
    for (const char *command :
         {"check-connection", "import", "watch", "settle", "explain", "history", "check-sequence",
          "update-check", "print table", "print template", "stock", "export list", "--version",
          "3  done with warnings"})
        EXPECT_TRUE(help.output.contains(QLatin1String(command))) << command;
    // Help for one command starts with its usage line and lists its options.
    const Outcome settleHelp = runCli({QStringLiteral("settle"), QStringLiteral("--help")});
    EXPECT_EQ(settleHelp.exitCode, 0);
    EXPECT_TRUE(settleHelp.output.startsWith(
        QStringLiteral("Usage: vovuvakor-cli settle --id N [--id M …] [--archive]\n")));
    EXPECT_TRUE(settleHelp.output.contains(QStringLiteral("--id <N>")));

    // refused before anything is connected, with the reason and where to read more
    const struct {
        QStringList arguments;
        const char *error;
    } wrongUses[] = {
        {{"frob"}, "vovuvakor-cli: unknown command 'frob'"},
        {{"settle", "--bogus"}, "vovuvakor-cli settle: Unknown option 'bogus'."},
        {{"settle", "--id", "x"}, "vovuvakor-cli settle: --id needs a whole number, not 'x'"},
        {{"settle"}, "vovuvakor-cli settle: --id is needed"},
        {{"print", "table"}, "vovuvakor-cli print table: --pdf is needed"},
        {{"print", "table", "--pdf", "a.pdf", "--type", "some"},
         "vovuvakor-cli print table: --type is receipts, issues or all, not 'some'"},
        {{"check-sequence"}, "vovuvakor-cli check-sequence: missing FROM"},
        {{"history", "--id", "1", "extra"}, "vovuvakor-cli history: unexpected argument 'extra'"},
        {{"stock", "--from", "2026-13-01", "--to", "2026-12-31", "--pdf", "s.pdf"},
         "vovuvakor-cli stock: --from needs a date as YYYY-MM-DD, not '2026-13-01'"},
    };
    // the print commands run in the program beside this one; without it they fail saying so
    QTemporaryDir alone;
    // A copy of the program alone in a temporary folder, with no companion program beside it.
    const QString lone = alone.filePath(QStringLiteral("vovuvakor-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_CLI_PATH), lone));
    const Outcome noPrinter =
        runProgram(lone, {QStringLiteral("print"), QStringLiteral("table"), QStringLiteral("--pdf"),
                          alone.filePath(QStringLiteral("t.pdf"))});
    EXPECT_EQ(noPrinter.exitCode, 1);
    // The error names the companion program's path beside the copy as one that cannot be started.
    EXPECT_TRUE(noPrinter.errors.startsWith(alone.filePath(QStringLiteral("vovuvakor-cli-print")) +
                                            QStringLiteral(" nelze spustit")))
        << noPrinter.errors.toStdString();

    // Every wrong use exits with 2, starts standard error with the command's own name and reason
    // on a line of their own, points to --help, and prints nothing on standard output.
    for (const auto &use : wrongUses) {
        const Outcome wrong = runCli(use.arguments);
        EXPECT_EQ(wrong.exitCode, 2) << use.error;
        EXPECT_TRUE(wrong.errors.startsWith(QString::fromUtf8(use.error) + u'\n'))
            << wrong.errors.toStdString();
        EXPECT_TRUE(wrong.errors.contains(QStringLiteral("--help'"))) << use.error;
        EXPECT_TRUE(wrong.output.isEmpty());
    }
}

TEST(Cli, sequenceAndUpdateChecks)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    // Tickets 100 and 103 exist, so counting from 99 the missing numbers are 99, 101 and 102.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM) values (100, '2026-08-01'), (103, '2026-08-02')"));
    const Outcome gaps =
        runCli({QStringLiteral("check-sequence"), QStringLiteral("99")}, site.workingDir());
    EXPECT_EQ(gaps.exitCode, 0) << gaps.errors.toStdString();
    // The list is framed by a start line naming the first number and an end line.
    EXPECT_EQ(gaps.output, QStringLiteral("------- od 99\n99\n101\n102\n------- konec\n"));
    // A FROM that is not a number gives exit 1 and a message, unlike a missing FROM, which is a
    // wrong use with exit 2.
    const Outcome wrong =
        runCli({QStringLiteral("check-sequence"), QStringLiteral("x")}, site.workingDir());
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.errors.contains(QStringLiteral("není celé číslo")))
        << wrong.errors.toStdString();

    // the build's program folder names no update server
    const Outcome update =
        runCli({QStringLiteral("update-check"), QStringLiteral("--no-fetch")}, site.workingDir());
    // With no server named, the check fails; its output starts with a line holding E and mentions
    // the server.
    EXPECT_EQ(update.exitCode, 1);
    EXPECT_TRUE(update.output.startsWith(QStringLiteral("E\n"))) << update.output.toStdString();
    EXPECT_TRUE(update.output.contains(QStringLiteral("Server"))) << update.output.toStdString();
}

// Any template over any query; what it leaves out is said on standard error, and --strict
// refuses to print an incomplete document.
TEST(Cli, printTemplatePrintsAnyTemplateOverAQuery)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    const QString file = site.workingDir() + QStringLiteral("/labels.fr3");
    QFile label(file);
    ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    // The template has a script, one page and a data band bound to dataset q, whose memo asks for
    // the fields ZAKAZNIK, T and CHYBI; the query supplies only the first two.
    label.write("<TfrxReport ScriptText.Text=\"begin ShowMessage('x'); end.\">"
                "<TfrxReportPage Name=\"P\" PaperWidth=\"100\" PaperHeight=\"60\">"
                "<TfrxMasterData Name=\"Data\" Height=\"20\" Width=\"300\" DataSet=\"q\">"
                "<TfrxMemoView Name=\"M\" Width=\"300\" Height=\"20\" "
                "Text=\"[q.&#34;ZAKAZNIK&#34;]: [q.&#34;T&#34;] t [q.&#34;CHYBI&#34;]\"/>"
                "</TfrxMasterData></TfrxReportPage></TfrxReport>");
    label.close();
    const QString pdf = site.workingDir() + QStringLiteral("/labels.pdf");
    // The query's column names are lower case while the template asks for upper case, and the
    // print still fills them.
    const QStringList arguments{QStringLiteral("print"),
                                QStringLiteral("template"),
                                file,
                                QStringLiteral("--query"),
                                QStringLiteral("select 'ZD Kněžice' as zakaznik, 12.5 as t"),
                                QStringLiteral("--pdf"),
                                pdf};
    const Outcome printed = runCli(arguments, site.workingDir(), "cs_CZ.UTF-8");
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    EXPECT_EQ(printed.output, QStringLiteral("printed 1 rows on 1 pages to %1\n").arg(pdf));
    // the script runs (a message box shows nothing in a print); the missing field is told
    EXPECT_EQ(printed.errors, QStringLiteral("Pole \"CHYBI\" v datech sestavy není.\n"));
    // 12.5 is printed as 12,5 under the Czech locale.
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("ZD Kněžice: 12,5 t")));

    // The PDF is removed first, so the check that --strict writes nothing means something.
    QFile::remove(pdf);
    const Outcome strict =
        runCli(arguments + QStringList{QStringLiteral("--strict")}, site.workingDir());
    EXPECT_EQ(strict.exitCode, 4); // incomplete: what it would leave out listed, nothing written
    EXPECT_TRUE(strict.errors.contains(QStringLiteral("Pole \"CHYBI\" v datech sestavy není.")));
    EXPECT_FALSE(QFile::exists(pdf));

    // A file that is not a report template is refused with exit 1.
    const Outcome settings =
        runCli({QStringLiteral("print"), QStringLiteral("template"),
                sourcePath(QStringLiteral("README.md")), QStringLiteral("--query"),
                QStringLiteral("select 1"), QStringLiteral("--pdf"), pdf},
               site.workingDir());
    EXPECT_EQ(settings.exitCode, 1);
    EXPECT_TRUE(settings.errors.contains(QStringLiteral("není šablona sestavy")))
        << settings.errors.toStdString();

    // a print's query or filter only reads, whatever it calls
    database.connection().exec(QStringLiteral("insert into vazlab (CISLODOKLA) values (1)"));
    database.createWipeFunction();
    // A deleting query, a query calling wipe(), and print and export filters calling it. Each must
    // end with exit 1.
    const QList<QStringList> writes{
        {QStringLiteral("print"), QStringLiteral("template"), file, QStringLiteral("--query"),
         QStringLiteral("delete from vazlab"), QStringLiteral("--pdf"), pdf},
        {QStringLiteral("print"), QStringLiteral("template"), file, QStringLiteral("--query"),
         QStringLiteral("select wipe() as t"), QStringLiteral("--pdf"), pdf},
        {QStringLiteral("print"), QStringLiteral("table"), QStringLiteral("--filter"),
         QStringLiteral("where wipe()=1"), QStringLiteral("--pdf"), pdf},
        {QStringLiteral("export"), QStringLiteral("list"), QStringLiteral("--filter"),
         QStringLiteral("where wipe()=1"), QStringLiteral("--xlsx"), site.workingDir()},
    };
    for (const QStringList &write : writes) {
        const Outcome refused = runCli(write, site.workingDir());
        EXPECT_EQ(refused.exitCode, 1) << write.join(u' ').toStdString();
        EXPECT_EQ(database.count(QStringLiteral("vazlab")), 1) << write.join(u' ').toStdString();
    }

    // the site's read-only user for prints, named in kavrid05.ini: the query runs as that user
    const QString reader = QStringLiteral("vkprint%1").arg(QCoreApplication::applicationPid());
    database.connection().exec(
        QStringLiteral("create or replace user %1@'%' identified by 'tisk'").arg(reader));
    // The user gets only select rights on the test database.
    database.connection().exec(
        QStringLiteral("grant select on %1.* to %2@'%'").arg(database.name(), reader));
    // PrintUser and PrintPassword in the logon file name the user the print's query runs as.
    site.writeLogonFor(database,
                       QStringLiteral("PrintUser=%1\r\nPrintPassword=tisk\r\n").arg(reader));
    // The query returns the name of the user it runs as, so the PDF shows which user ran it.
    const Outcome asReader = runCli(
        {QStringLiteral("print"), QStringLiteral("template"), file, QStringLiteral("--query"),
         QStringLiteral("select substring_index(current_user(), '@', 1) as zakaznik, 1 as t"),
         QStringLiteral("--pdf"), pdf},
        site.workingDir());
    // The user is dropped right after the run, before any check.
    database.connection().exec(QStringLiteral("drop user %1@'%'").arg(reader));
    EXPECT_EQ(asReader.exitCode, 0) << asReader.errors.toStdString();
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(reader + QStringLiteral(": 1 t")));
}

// A site's database made by the command line from the definitions the program carries: every
// table the programs use, in cp1250; made again it is refused; the program's own tables brought
// up to date as often as asked, each step said, an older history table given its new column.
TEST(Cli, databaseCreateMakesTheSitesTablesAndUpgradeIsSafeToRunAgain)
{
    TestDatabase database; // the server, and a database of this process beside the new one
    TestSite site;
    // The new database is named after the test database with _nova added, and the logon file
    // points Database at it.
    const QString name = database.settings().database + QStringLiteral("_nova");
    site.writeLogonFor(database, QStringLiteral("Database=%1\r\n").arg(name));
    // The scope guard drops the new database when the test is left, also when an ASSERT returns
    // early.
    const auto dropIt = qScopeGuard(
        [&] { database.connection().exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name); });

    const Outcome created =
        runCli({QStringLiteral("database"), QStringLiteral("create")}, site.workingDir());
    ASSERT_EQ(created.exitCode, 0) << created.errors.toStdString();
    EXPECT_TRUE(created.output.startsWith(QStringLiteral("vytvořena databáze %1").arg(name)))
        << created.output.toStdString();
    // The ten tables a new database must hold, listed by name.
    EXPECT_EQ(database.scalar(QStringLiteral("select group_concat(table_name order by "
                                             "table_name) from information_schema.tables where "
                                             "table_schema='%1'")
                                  .arg(name)),
              QStringLiteral("adresar,historiem,vazlab,vazlabcenik,vazlabcens,vazlabcmr,"
                             "vazlabdopravce,vazlabzmeny,vazlab_arch,vk_verze"));
    EXPECT_EQ(database.scalar(QStringLiteral("select default_character_set_name from "
                                             "information_schema.schemata where schema_name='%1'")
                                  .arg(name)),
              QStringLiteral("cp1250"));

    // A second create finds the database already on the server and fails with exit 1.
    const Outcome again =
        runCli({QStringLiteral("database"), QStringLiteral("create")}, site.workingDir());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.errors.contains(QStringLiteral("Databáze %1 na serveru").arg(name)))
        << again.errors.toStdString();

    // a history table of an older program, without the column that tells the table
    database.connection().exec(
        QStringLiteral("ALTER TABLE %1.vazlabzmeny DROP COLUMN tabulka").arg(name));
    // The first upgrade adds the dropped column and the second finds it already there. Both runs
    // report the change history table as already present.
    for (const char *expected : {"přidáno: sloupec vazlabzmeny.tabulka", "už je: sloupec "
                                                                         "vazlabzmeny.tabulka"}) {
        const Outcome upgraded =
            runCli({QStringLiteral("database"), QStringLiteral("upgrade")}, site.workingDir());
        ASSERT_EQ(upgraded.exitCode, 0) << upgraded.errors.toStdString();
        EXPECT_TRUE(upgraded.output.contains(QString::fromUtf8(expected)))
            << upgraded.output.toStdString();
        EXPECT_TRUE(upgraded.output.contains(QStringLiteral("už je: tabulka historie změn")));
    }
    // After the create and two upgrades, vk_verze still holds one row.
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from %1.vk_verze").arg(name)),
              QStringLiteral("1"));
}

// Before connecting the command line says what the office should know of kavrid05.ini: that it
// is not there (the defaults are tried), or that every user may read the password it holds.
TEST(Cli, aMissingSettingsFileOrAPasswordEveryoneMayReadIsSaid)
{
    TestDatabase database;
    TestSite site;
    // The settings file sits one folder above the working folder; the message gives its cleaned
    // path.
    const QString ini = QDir(site.workingDir()).absoluteFilePath(QStringLiteral("../kavrid05.ini"));
    const Outcome missing = runCli({QStringLiteral("check-connection")}, site.workingDir());
    EXPECT_TRUE(missing.errors.contains(
        QStringLiteral("upozornění: Soubor s nastavením připojení %1 nebyl nalezen")
            .arg(QDir::cleanPath(ini))))
        << missing.errors.toStdString();

    // With an empty password, a file readable by every user draws no warning.
    site.writeLogonFor(database, QStringLiteral("Password=\r\n"));
    // Permissions are set after each write, so they do not depend on how the file was created.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_FALSE(runCli({QStringLiteral("check-connection")}, site.workingDir())
                     .errors.contains(QStringLiteral("upozornění")));
    site.writeLogonFor(database, QStringLiteral("Password=tajne\r\n"));
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // A password in a file others may read is warned about.
    const Outcome readable = runCli({QStringLiteral("check-connection")}, site.workingDir());
    EXPECT_TRUE(readable.errors.contains(
        QStringLiteral("obsahuje heslo k databázi a smí jej číst každý uživatel počítače")))
        << readable.errors.toStdString();
    // With read for others taken away, the warning is gone.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadGroup);
    EXPECT_FALSE(runCli({QStringLiteral("check-connection")}, site.workingDir())
                     .errors.contains(QStringLiteral("upozornění")));
}
