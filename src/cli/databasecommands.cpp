/*
 * Implements "database create" and "database upgrade" against the server named in the logon
 * settings file. create connects without a database and refuses a name that already exists. It
 * then creates the database in cp1250, loads the bundled schema into it, and runs the same
 * upgrade. upgrade opens the named database and runs only the steps. Each UpgradeStep tests the
 * live database before running its statements, so a repeated run leaves present parts alone. The
 * last step's version is recorded once in vk_verze.
 */
#include "databasecommands.h"

#include "app/logonsettings.h"
#include "clisession.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/script.h"
#include "db/scriptrunner.h"
#include "db/sqlliteral.h"
#include "output.h"

#include <QFile>

namespace cli {

namespace {

// The tables the programs use, as the package installs them (/usr/share/vovuvakor/schema.sql);
// the program carries its own copy.
QByteArray schema()
{
    // The schema is read from the Qt resource built into the program. A missing resource becomes a
    // vk::Error, which runCommandLine turns into exit code 1.
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw vk::Error(QStringLiteral("Program nemá definice tabulek (schema.sql)."));
    return file.readAll();
}

// The server and database of kavrid05.ini, one folder above the working directory.
db::ConnectionSettings siteServer(const CliSession &cli, bool withDatabase, QString *name)
{
    const app::LogonSettings logon = app::readLogonSettings(cli.paths().logonIni());
    db::ConnectionSettings settings;
    settings.host = logon.host;
    settings.user = logon.user;
    settings.password = logon.password;
    settings.port = app::portNumber(logon.sqlPort);
    // Without a database the connection reaches the server alone, which create needs before its
    // database exists. The name is returned either way.
    settings.database = withDatabase ? logon.database : QString();
    *name = logon.database;
    return settings;
}

// One step of the program's own tables: whether it is needed, and the statements that make it.
struct UpgradeStep {
    int version;
    QString what;
    std::function<bool(db::Connection &)> needed;
    QStringList statements;
};

QString historyTable()
{
    // the definition as the schema gives it
    for (const QByteArray &statement : db::Script::fromText(schema()).statements())
        if (statement.trimmed().startsWith("CREATE TABLE `vazlabzmeny`"))
            return QString::fromLatin1(statement.trimmed());
    throw vk::Error(QStringLiteral("Definice tabulky vazlabzmeny chybí."));
}

bool hasTable(db::Connection &connection, const QString &table)
{
    // The name becomes a quoted literal in a LIKE pattern, and any row back means the table is
    // there.
    return connection.query(QStringLiteral("show tables like ") + sql::text(table)).rowCount() > 0;
}

QList<UpgradeStep> upgradeSteps()
{
    // Steps run in list order, and step 2 alters the table that step 1 makes. The version recorded
    // afterwards is the last entry's.
    return {
        {1,
         QStringLiteral("tabulka historie změn vazlabzmeny"),
         [](db::Connection &c) { return !hasTable(c, QStringLiteral("vazlabzmeny")); },
         {historyTable()}},
        {2,
         QStringLiteral("sloupec vazlabzmeny.tabulka (vazlab nebo vazlab_arch)"),
         [](db::Connection &c) {
             return c.query(QStringLiteral("show columns from vazlabzmeny like 'tabulka'"))
                        .rowCount() == 0;
         },
         {QStringLiteral("ALTER TABLE vazlabzmeny ADD COLUMN tabulka varchar(12) NOT NULL "
                         "DEFAULT 'vazlab' AFTER idvazlab")}},
    };
}

// Brings the program's own tables up to date, step by step, each said; records the version.
void upgrade(db::Connection &connection)
{
    // Created only if absent, so the version table exists before the steps, on the first run and
    // on every later one.
    connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS vk_verze (verze int NOT NULL, "
                                   "cas datetime NOT NULL) ENGINE=InnoDB"));
    for (const UpgradeStep &step : upgradeSteps()) {
        if (step.needed(connection)) {
            for (const QString &statement : step.statements)
                connection.exec(statement);
            out() << "přidáno: " << step.what << '\n';
        } else {
            out() << "už je: " << step.what << '\n';
        }
    }
    // upgradeSteps is built again here, which reads the schema once more for step 1's statement.
    const int version = upgradeSteps().last().version;
    // The row is inserted only when that version is not yet recorded, so rerunning upgrade adds no
    // duplicate.
    if (connection.query(QStringLiteral("select 1 from vk_verze where verze = %1").arg(version))
            .rowCount() == 0)
        connection.exec(
            QStringLiteral("INSERT INTO vk_verze (verze, cas) VALUES (%1, now())").arg(version));
    out() << "verze tabulek programu: " << version << '\n';
}

int create(const QCommandLineParser &)
{
    CliSession cli;
    QString name;
    db::Connection server;
    server.setSettings(siteServer(cli, false, &name));
    // An existing database stops create before anything changes, and the message names the server
    // that answered.
    if (server.query(QStringLiteral("show databases like ") + sql::text(name)).rowCount() > 0)
        throw vk::Error(QStringLiteral("Databáze %1 na serveru %2 už je; nic nebylo změněno "
                                       "(tabulky programu doplní database upgrade).")
                            .arg(name, server.answeredBy()));
    // Backticks in the name are doubled so it stays one quoted identifier: a`b becomes `a``b`.
    server.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET cp1250 COLLATE "
                               "cp1250_general_ci")
                    .arg(QString(name).replace(u'`', QStringLiteral("``"))));
    db::Connection site;
    // A second connection, this time with the database, runs the schema. The name is read again
    // from the same file.
    site.setSettings(siteServer(cli, true, &name));
    db::runScript(site, db::Script::fromText(schema()));
    out() << "vytvořena databáze " << name << " na serveru " << site.answeredBy() << '\n';
    // The schema has just created vazlabzmeny, so step 1 reports it as present. Step 2 still
    // checks for its column.
    upgrade(site);
    return Done;
}

int upgradeTables(const QCommandLineParser &)
{
    CliSession cli;
    QString name;
    db::Connection site;
    site.setSettings(siteServer(cli, true, &name));
    site.open();
    upgrade(site);
    return Done;
}

} // namespace

QList<Command> databaseCommands()
{
    // Neither command takes options or positional arguments, so runCommandLine refuses any extra
    // argument before run.
    return {
        {QStringLiteral("database create"),
         {},
         QStringLiteral("create the site's database named in kavrid05.ini with every table the "
                        "programs use (refuses one that exists)"),
         {},
         {},
         0,
         create},
        {QStringLiteral("database upgrade"),
         {},
         QStringLiteral("bring the program's own tables (the change history) up to date; safe "
                        "to run again"),
         {},
         {},
         0,
         upgradeTables},
    };
}

} // namespace cli
