/*
 * Gives each test process its own database on the server whose port VK_DB_PORT names. The database
 * is named after the pid, created in cp1250 from db/schema.sql and dropped on destruction.
 * Statements the program's connection refuses go through the mariadb client as a child process.
 * TestSite writes the cp1250 logon file in a temporary folder, pointing at that database.
 */
#include "testdatabase.h"

#include "db/cp1250.h"
#include "db/script.h"
#include "db/scriptrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Connects as root to the local server; an empty database name reaches the server before the test
// database exists.
db::ConnectionSettings serverSettings(const QString &database)
{
    db::ConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = TestDatabase::serverPort();
    settings.user = QStringLiteral("root");
    settings.database = database;
    return settings;
}

} // namespace

QString sourcePath(const QString &relative)
{
    return QStringLiteral(VK_SOURCE_DIR "/") + relative;
}

unsigned int TestDatabase::serverPort()
{
    // A missing variable records a failure but goes on with port 1, so the test fails at
    // connecting instead of the process stopping.
    const QString port = qEnvironmentVariable("VK_DB_PORT");
    if (port.isEmpty()) {
        ADD_FAILURE() << "VK_DB_PORT is not set: run the tests through scripts/test";
        return 1;
    }
    return port.toUInt();
}

QString TestDatabase::nameForThisProcess()
{
    return QStringLiteral("vk_test_%1").arg(QCoreApplication::applicationPid());
}

TestDatabase::TestDatabase()
    : m_name(nameForThisProcess())
{
    db::Connection server;
    server.setSettings(serverSettings(QString()));
    // Dropping first clears a database left by an earlier process with the same pid that could not
    // drop its own.
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
    server.exec(QStringLiteral("CREATE DATABASE ") + m_name +
                QStringLiteral(" CHARACTER SET cp1250 COLLATE cp1250_general_ci"));
    m_connection.setSettings(settings());

    QFile schema(sourcePath(QStringLiteral("db/schema.sql")));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("db/schema.sql not found");
    db::runScript(m_connection, db::Script::fromText(schema.readAll()));
}

TestDatabase::~TestDatabase()
{
    try {
        m_connection.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
    } catch (...) {
        // a test that broke the connection leaves the database for the next run to drop
    }
}

db::ConnectionSettings TestDatabase::settings() const
{
    return serverSettings(m_name);
}

QString TestDatabase::scalar(const QString &query)
{
    const db::ResultSet rows = m_connection.query(query);
    // An empty result gives an empty string, which count turns into 0 through toInt.
    return rows.rowCount() > 0 ? rows.text(0, 0) : QString();
}

int TestDatabase::count(const QString &table)
{
    return scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

void TestDatabase::runThroughClient(const QByteArray &script)
{
    // a compound body holds semicolons, which the program's connection refuses: the client sends it
    const db::ConnectionSettings server = settings();
    QProcess client;
    // The --no-defaults option keeps option files from changing user, host or protocol; the script
    // goes in on standard input, which is then closed so the client ends.
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"),
                  QStringLiteral("-h%1").arg(server.host), QStringLiteral("-P%1").arg(server.port),
                  QStringLiteral("-u%1").arg(server.user), m_name});
    client.write(script);
    client.closeWriteChannel();
    // An ASSERT in a void helper only returns from it; the calling test still fails, and stderr is
    // shown when the exit code is not 0.
    ASSERT_TRUE(client.waitForFinished(10000));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
}

void TestDatabase::createWipeFunction()
{
    runThroughClient("DELIMITER //\ncreate function wipe() returns int modifies sql data begin "
                     "delete from vazlab; return 1; end//\n");
}

// For table vazlab and event insert, the trigger is lose_node_vazlab before insert on vazlab: the
// first row it meets empties lose_once and raises 1047, and later rows pass.
void TestDatabase::loseNodeOnce(const char *table, const char *event)
{
    // what a cluster node says when it has left the primary component, once: the flag is in a
    // table that no rollback restores
    runThroughClient(QByteArray("create table if not exists lose_once (n int) engine=MyISAM;\n"
                                "insert into lose_once values (1);\nDELIMITER //\n"
                                "create trigger lose_node_") +
                     table + " before " + event + " on " + table +
                     " for each row begin if (select count(*) from lose_once) > 0 then delete "
                     "from lose_once; signal sqlstate '08S01' set mysql_errno = 1047, "
                     "message_text = 'WSREP has not yet prepared node for application use'; end "
                     "if; end//\n");
}

TestSite::TestSite()
{
    QDir(root()).mkpath(QStringLiteral("work"));
    QDir(root()).mkpath(QStringLiteral("program"));
}

void TestSite::writeLogon(const QString &lines) const
{
    QFile file(root() + QStringLiteral("/kavrid05.ini"));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write kavrid05.ini");
    // The header ends in CRLF, like the lines the callers pass, and the whole text is encoded to
    // cp1250.
    file.write(cp1250::encode(QStringLiteral("[LogON]\r\n") + lines));
}

void TestSite::writeLogonFor(const TestDatabase &database, const QString &extraLines) const
{
    const auto settings = database.settings();
    // the first of two equal keys counts, so the extra lines override
    writeLogon(extraLines + QStringLiteral("IP=%1\r\nDatabase=%2\r\nSQLport=%3\r\n")
                                .arg(settings.host, settings.database)
                                .arg(settings.port));
}

void TestSite::writeLogonForDatabaseToCome() const
{
    writeLogon(QStringLiteral("IP=127.0.0.1\r\nDatabase=%1\r\nSQLport=%2\r\n")
                   .arg(TestDatabase::nameForThisProcess())
                   .arg(TestDatabase::serverPort()));
}
