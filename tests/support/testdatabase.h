#pragma once

#include "db/connection.h"
#include "printers.h"

#include <QString>
#include <QTemporaryDir>

// A database of its own for one test, made from db/schema.sql on the private test server
// (scripts/test starts it and exports VK_DB_PORT) and dropped again afterwards.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    static unsigned int serverPort();
    // The name the database of this test process gets, known before it exists.
    static QString nameForThisProcess();
    const QString &name() const { return m_name; }
    db::ConnectionSettings settings() const;
    // A connection of the test's own, for arranging and checking rows.
    db::Connection &connection() { return m_connection; }
    QString scalar(const QString &query);
    int count(const QString &table);
    // Statements sent through the command-line client (a compound body's semicolons included).
    void runThroughClient(const QByteArray &script);
    // wipe(): a function that deletes every ticket of vazlab, for what must not be able to write.
    void createWipeFunction();
    // The next INSERT or UPDATE (`event`) of `table` fails as a cluster node out of the primary
    // component answers (1047), once.
    void loseNodeOnce(const char *table, const char *event);

private:
    QString m_name;
    db::Connection m_connection;
};

// A site folder: "work" is the working directory, "kavrid05.ini" sits above it, "program" holds
// the program's own settings.
class TestSite {
public:
    TestSite();

    QString root() const { return m_dir.path(); }
    QString workingDir() const { return m_dir.path() + QStringLiteral("/work"); }
    QString programDir() const { return m_dir.path() + QStringLiteral("/program"); }
    // Writes section LogON of "../kavrid05.ini" (cp1250); keys given as "Key=Value" lines.
    // writeLogonFor points it at the test database; extra lines come first and so win.
    void writeLogon(const QString &lines) const;
    void writeLogonFor(const TestDatabase &database, const QString &extraLines = QString()) const;
    // Points it at this process's test database before that exists (a server not there yet).
    void writeLogonForDatabaseToCome() const;

private:
    QTemporaryDir m_dir;
};

// Where the tests find the project's source files.
QString sourcePath(const QString &relative);
