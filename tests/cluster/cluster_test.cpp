/*
 * Tests against a three-node Galera cluster that each database change made through one node is
 * visible on another, and that the program copes when a node is isolated, killed or loses a commit
 * conflict. ClusterTest skips unless the cluster's ports are in the environment, then sets up a
 * ticket import into a temporary folder. onNodes builds connection settings naming the chosen
 * nodes in order, and onNode2 reads through node 2 with causal reads so earlier commits are
 * applied before it answers. writeTicket copies the sample weighbridge file with a chosen ticket
 * number into the import path, ready for importTicket.
 */
#include "app/dialogue.h"
#include "db/causalreads.h"
#include "db/dberror.h"
#include "db/tableeditor.h"
#include "maintenance/ticketdeletion.h"
#include "pricing/priceassignment.h"
#include "reports/cmrprint.h"
#include "stock/stockcomputation.h"
#include "support/testdatabase.h"
#include "weighbridge/ticketimport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

// These run only against a cluster (scripts/test --cluster): VK_DB_PORTS names its three nodes,
// VK_DB_PIDS their servers. The test database lives on node 1; node 2 must see every change.
namespace {

// Splits on single spaces, e.g. "3306 3307 3308" gives three entries; an unset variable gives
// fewer than three, which makes SetUp skip.
QList<QByteArray> fromEnvironment(const char *name)
{
    return qgetenv(name).split(' ');
}

// Each test gets a fresh test database, a temporary folder that is removed afterwards, a dialogue
// that shows nothing, and import settings pointing into that folder.
class ClusterTest : public ::testing::Test {
protected:
    TestDatabase database;
    QTemporaryDir working;
    app::SilentDialogue dialogue;
    weighbridge::ImportSettings import;

    void SetUp() override
    {
        // Skipped before any setting is filled in, so the tests below may assume three entries in
        // VK_DB_PORTS and VK_DB_PIDS.
        if (fromEnvironment("VK_DB_PORTS").size() < 3)
            GTEST_SKIP() << "no cluster (scripts/test --cluster)";
        import.filePath = working.filePath(QStringLiteral("wgschein_data.xml"));
        import.workingDir = working.path();
        import.retryWaitMilliseconds = 10;
        import.connectAttempts = 2;
        import.locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    }
    db::ConnectionSettings onNodes(const std::initializer_list<int> &nodes) const
    {
        db::ConnectionSettings settings = database.settings();
        QStringList hosts;
        for (const int node : nodes)
            hosts << QStringLiteral("127.0.0.1:") +
                         QString::fromLatin1(fromEnvironment("VK_DB_PORTS")[node - 1]);
        settings.host = hosts.join(u',');
        return settings;
    }
    // A query on node 2, after every write the cluster has taken (causal reads).
    QString onNode2(const QString &query)
    {
        db::Connection node2;
        node2.setSettings(onNodes({2}));
        // With wsrep_sync_wait=1, a read on node 2 waits until the node has applied everything the
        // cluster committed before it, so the checks cannot race replication.
        node2.exec(QStringLiteral("set session wsrep_sync_wait=1"));
        return node2.query(query).text(0, 0);
    }
    // Only the text inside the first wg_nummer element changes; the rest of the sample ticket
    // stays as shipped.
    void writeTicket(int number)
    {
        QFile sample(sourcePath(QStringLiteral("samples/wgschein_data.xml")));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray xml = sample.readAll();
        const qsizetype at = xml.indexOf("<wg_nummer>");
        const qsizetype end = xml.indexOf("</wg_nummer>");
        ASSERT_GT(at, 0);
        // Replaces from the opening tag up to, not including, the closing tag, e.g.
        // "<wg_nummer>123</wg_nummer>" becomes "<wg_nummer>815</wg_nummer>".
        xml.replace(at, end - at, "<wg_nummer>" + QByteArray::number(number));
        QFile file(import.filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }
};

} // namespace

TEST_F(ClusterTest, everyOperationIsSeenOnASecondNode)
{
    db::Connection &node1 = database.connection();
    // All writes in this test go through the test database's own connection, on node 1, and every
    // result is read back on node 2.
    writeTicket(815);
    ASSERT_EQ(
        weighbridge::importTicket(node1, import, weighbridge::ImportMode::Automatic, dialogue),
        weighbridge::ImportOutcome::Imported)
        << dialogue.lastMessage().toStdString();
    writeTicket(816);
    weighbridge::importTicket(node1, import, weighbridge::ImportMode::Automatic, dialogue);
    // Both imports must be on node 2, in number order.
    EXPECT_EQ(
        onNode2(QStringLiteral("select group_concat(CISLODOKLA order by CISLODOKLA) from vazlab")),
        QStringLiteral("815,816"));

    const qint64 id =
        database.scalar(QStringLiteral("select id from vazlab where CISLODOKLA=815")).toLongLong();
    // Settling fills in the ticket's price columns; node 2 must show the same three values that
    // node 1 reads back.
    pricing::settleTickets(node1, {id}, false);
    EXPECT_EQ(
        onNode2(QStringLiteral("select concat_ws('|', NC, VYKUP, NCCELKEM) from vazlab where id=") +
                QString::number(id)),
        database.scalar(
            QStringLiteral("select concat_ws('|', NC, VYKUP, NCCELKEM) from vazlab where id=") +
            QString::number(id)));

    // Preparing the CMR for ticket 815 writes four vazlabcmr rows, which must all reach node 2.
    reports::prepareCmr(node1, working.filePath(QStringLiteral("a.txt")), QStringLiteral("vazlab"),
                        id);
    EXPECT_EQ(onNode2(QStringLiteral("select count(*) from vazlabcmr where CISLODOKLA=815")),
              QStringLiteral("4"));

    // A row edited through TableEditor and posted must replicate like a plain statement.
    db::TableEditor carriers(node1, QStringLiteral("vazlabdopravce"));
    carriers.insert(node1.query(QStringLiteral("select * from vazlabdopravce")));
    carriers.setValue(QStringLiteral("dopra1"), QStringLiteral("Bohemia Trans"));
    carriers.post();
    EXPECT_EQ(onNode2(QStringLiteral("select dopra1 from vazlabdopravce")),
              QStringLiteral("Bohemia Trans"));

    // An empty warehouse-names file is all computeStock is given; the date range is wide enough to
    // take in every ticket.
    QFile names(working.filePath(QStringLiteral("sklady.txt")));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.close();
    stock::computeStock(node1, working.path(), QStringLiteral("00"),
                        {QDate(2000, 1, 1), QDate(2100, 1, 1)});
    // This result is read on node 1 itself, not on node 2.
    EXPECT_FALSE(node1.query(QStringLiteral("select * from tmp00vala")).rowCount() == 0);

    // The delete statement is built from the ticket's number and its date, read back first from
    // node 1, so only 815 remains.
    node1.exec(maintenance::deleteByNumberStatement(
        QStringLiteral("vazlab"), QStringLiteral("816"),
        node1.query(QStringLiteral("select DATUM from vazlab where CISLODOKLA=816")).toDate(0, 0)));
    EXPECT_EQ(onNode2(QStringLiteral("select group_concat(CISLODOKLA) from vazlab")),
              QStringLiteral("815"));
}

// A node cut off from the others answers the connect but refuses every statement: it is passed
// over like one that refuses the connect.
TEST_F(ClusterTest, aNodeOutOfThePrimaryComponentIsPassedOver)
{
    db::Connection node3;
    node3.setSettings(onNodes({3}));
    const auto ready = [&] {
        return node3.query(QStringLiteral("show status like 'wsrep_ready'")).text(0, 1);
    };
    // Cuts node 3 off from the cluster; it still accepts connections but leaves the primary
    // component, which wsrep_ready turning OFF within 20 s confirms.
    node3.exec(QStringLiteral("set global wsrep_provider_options='gmcast.isolate=1'"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready() == QStringLiteral("OFF"); }, 20000));

    db::Connection program;
    // Node 3 is named first, so the answer shows whether the connection passed over it.
    program.setSettings(onNodes({3, 2}));
    EXPECT_EQ(program.query(QStringLiteral("select count(*) from vazlab")).text(0, 0),
              QStringLiteral("0"));
    // answeredBy must name node 2's host and port (index 1 of the port list).
    EXPECT_EQ(program.answeredBy(), QStringLiteral("127.0.0.1:") +
                                        QString::fromLatin1(fromEnvironment("VK_DB_PORTS")[1]));

    // Rejoins node 3 and waits up to 60 s for it to be ready, so later tests find a whole cluster.
    node3.exec(QStringLiteral("set global wsrep_provider_options='gmcast.isolate=0'"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ready() == QStringLiteral("ON"); }, 60000));
}

// The list's read waits for the node to apply what the cluster committed before it.
TEST_F(ClusterTest, listReadsAreCausalOnAClusterNode)
{
    db::Connection program;
    program.setSettings(onNodes({2}));
    {
        // While causal exists, the session's wsrep_sync_wait is 1; once it leaves scope the
        // setting is back to 0.
        const db::CausalReads causal(program);
        EXPECT_TRUE(program.isClusterNode());
        EXPECT_EQ(program.query(QStringLiteral("select @@session.wsrep_sync_wait")).text(0, 0),
                  QStringLiteral("1"));
    }
    EXPECT_EQ(program.query(QStringLiteral("select @@session.wsrep_sync_wait")).text(0, 0),
              QStringLiteral("0"));
}

// Two workstations settle the same tickets at once through two nodes, in opposite orders: the
// certification conflicts are retried and neither stops, and each ticket's history holds each
// settled column once (a settlement that changed nothing once recorded the other's change too).
TEST_F(ClusterTest, conflictingSettlementsThroughTwoNodesAreRetried)
{
    // 300 tickets (numbers 1000 to 1299), enough for the two settlements to overlap on many rows.
    for (int number = 1000; number < 1300; ++number) {
        database.connection().exec(
            QStringLiteral("insert into vazlab (CISLODOKLA, DATUM, NETTO, KOMODITA) values (%1, "
                           "'2026-08-15', 10000, '61')")
                .arg(number));
    }
    const db::ResultSet rows =
        database.connection().query(QStringLiteral("select id from vazlab order by id"));
    QList<tickets::TicketId> ids;
    for (int row = 0; row < rows.rowCount(); ++row)
        ids << rows.toInteger(row, 0);
    // The other workstation walks the same ids backwards, so the two runs meet in the middle and
    // collide on rows.
    QList<tickets::TicketId> reversed(ids.crbegin(), ids.crend());
    QString otherFailure;
    // Node 2's settlement runs in its own thread; a vk::Error is kept as text and checked only
    // after join, so no exception escapes the thread.
    std::thread other([&] {
        try {
            db::Connection node2;
            node2.setSettings(onNodes({2}));
            pricing::settleTickets(node2, reversed, false);
        } catch (const vk::Error &error) {
            otherFailure = error.message();
        }
    });
    db::Connection node1;
    node1.setSettings(onNodes({1}));
    // Both threads must finish: a certification conflict inside settleTickets is retried, not
    // thrown.
    EXPECT_NO_THROW(pricing::settleTickets(node1, ids, false));
    other.join();
    EXPECT_EQ(otherFailure, QString());
    // a column first set is recorded once ("(prázdné) → value"), not by both workstations
    EXPECT_EQ(onNode2(QStringLiteral("select count(*) from (select idvazlab, sloupec from "
                                     "vazlabzmeny where puvodni is null group by idvazlab, "
                                     "sloupec having count(*) > 1) twice")),
              QStringLiteral("0"));
    // The history must not be empty, or the duplicate check above would pass trivially.
    EXPECT_NE(onNode2(QStringLiteral("select count(*) from vazlabzmeny")), QStringLiteral("0"));
}

// A node cut off from the others just before an import may still answer the connect as ready
// and then refuse midway: the import is done on the next node named, once.
TEST_F(ClusterTest, aNodeIsolatedJustBeforeAnImportPassesItToTheNext)
{
    db::Connection node1;
    node1.setSettings(onNodes({1}));
    const auto ready = [&] {
        return node1.query(QStringLiteral("show status like 'wsrep_ready'")).text(0, 1);
    };
    db::Connection program;
    program.setSettings(onNodes({1, 2}));
    writeTicket(960);
    // Node 1 is isolated after the connection settings are set and before the import, so the
    // import may reach node 1 and then be refused.
    node1.exec(QStringLiteral("set global wsrep_provider_options='gmcast.isolate=1'"));
    // The import must finish through node 2, and the next check shows the ticket was written once,
    // not twice.
    EXPECT_EQ(
        weighbridge::importTicket(program, import, weighbridge::ImportMode::Automatic, dialogue),
        weighbridge::ImportOutcome::Imported)
        << dialogue.lastMessage().toStdString();
    node1.exec(QStringLiteral("set global wsrep_provider_options='gmcast.isolate=0'"));
    EXPECT_EQ(onNode2(QStringLiteral("select count(*) from vazlab where CISLODOKLA=960")),
              QStringLiteral("1"));
    // Rejoined, node 1 must become ready again within 60 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ready() == QStringLiteral("ON"); }, 60000));
}

TEST_F(ClusterTest, aNodeLostMidWorkLosesNoTicket)
{
    // the program works through node 3, node 2 named second in "IP"
    db::Connection program;
    // Ticket 901 is imported and settled through node 3 before node 3 is killed with SIGKILL, its
    // pid being the third entry of VK_DB_PIDS.
    program.setSettings(onNodes({3, 2}));
    writeTicket(901);
    ASSERT_EQ(
        weighbridge::importTicket(program, import, weighbridge::ImportMode::Automatic, dialogue),
        weighbridge::ImportOutcome::Imported);
    const qint64 settled =
        program.query(QStringLiteral("select id from vazlab where CISLODOKLA=901"))
            .text(0, 0)
            .toLongLong();
    pricing::settleTickets(program, {settled}, false);
    const QString settledValues =
        onNode2(QStringLiteral("select concat_ws('|', NC, VYKUP) from vazlab where id=") +
                QString::number(settled));

    ::kill(pid_t(fromEnvironment("VK_DB_PIDS")[2].toLongLong()), SIGKILL); // node 3 goes
    writeTicket(902);
    // Up to five attempts, stopping at the first import that succeeds; attempts after the node's
    // loss may fail before the connection moves to node 2.
    weighbridge::ImportOutcome outcome = weighbridge::ImportOutcome::NoConnection;
    for (int tick = 0; tick < 5 && outcome != weighbridge::ImportOutcome::Imported; ++tick)
        outcome = weighbridge::importTicket(program, import, weighbridge::ImportMode::Automatic,
                                            dialogue);
    EXPECT_EQ(outcome, weighbridge::ImportOutcome::Imported)
        << dialogue.lastMessage().toStdString();
    EXPECT_EQ(
        onNode2(QStringLiteral("select group_concat(CISLODOKLA order by CISLODOKLA) from vazlab")),
        QStringLiteral("901,902")); // neither lost nor twice
    EXPECT_EQ(onNode2(QStringLiteral("select concat_ws('|', NC, VYKUP) from vazlab where id=") +
                      QString::number(settled)),
              settledValues); // settled before the loss, settled still

    // and the operator brings it back
    QProcess cluster;
    // Node 3 is restarted by the cluster script, with up to 300 s allowed for it to rejoin and
    // catch up; afterwards node 2 still counts both tickets.
    cluster.start(sourcePath(QStringLiteral("scripts/cluster")),
                  {QStringLiteral("start-node"), QStringLiteral("3")});
    ASSERT_TRUE(cluster.waitForFinished(300000));
    EXPECT_EQ(cluster.exitCode(), 0) << cluster.readAllStandardError().toStdString();
    EXPECT_EQ(onNode2(QStringLiteral("select count(*) from vazlab")), QStringLiteral("2"));
}

TEST_F(ClusterTest, aConflictingCommitOnAnotherNodeIsReportedNotSwallowed)
{
    database.connection().exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, NC) values (950, 1)"));
    db::Connection node1, node2;
    node1.setSettings(onNodes({1}));
    node2.setSettings(onNodes({2}));
    // Node 1 keeps an open transaction with its update not yet committed.
    node1.exec(QStringLiteral("BEGIN"));
    node1.exec(QStringLiteral("update vazlab set NC=100 where CISLODOKLA=950"));
    // Autocommitted on node 2, so it is certified first and node 1's transaction on the same row
    // loses.
    node2.exec(QStringLiteral("update vazlab set NC=200 where CISLODOKLA=950")); // commits first
    try {
        node1.exec(QStringLiteral("COMMIT"));
        FAIL() << "the losing commit must fail";
    } catch (const db::DbError &error) {
        // The losing commit must reach the caller as a DbError with code 1213, the code MySQL and
        // MariaDB use for a deadlock, which is how Galera reports a failed certification.
        EXPECT_EQ(error.code(), 1213u) << error.message().toStdString();
    }
    // The winning value is what the cluster keeps, in the text form node 2 returns for NC.
    EXPECT_EQ(onNode2(QStringLiteral("select NC from vazlab where CISLODOKLA=950")),
              QStringLiteral("200.00"));
}
