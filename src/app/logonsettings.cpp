/*
 * Reads the LogON section of the shared settings file into LogonSettings, works out what the
 * office must be told before the program connects, and converts port texts to numbers. Each value
 * falls back to the struct's default through IniFile::value. Bad input throws vk::Error with a
 * message naming the file.
 */
#include "logonsettings.h"

#include "db/error.h"
#include "inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace app {

LogonSettings readLogonSettings(const QString &path)
{
    IniFile file(path);
    file.load();
    const QString section = QStringLiteral("LogON");
    // a file that is there but holds no connection settings is a slip to tell, not a default
    if (file.exists() && !file.hasSection(section))
        throw vk::Error(QStringLiteral("Soubor %1 nemá oddíl [LogON] s nastavením připojení "
                                       "k databázi (IP, Database, User, Password, SQLport, "
                                       "CisloPC); opravte jej.")
                            .arg(QDir::toNativeSeparators(path)));
    // Each default is passed as value()'s fallback, so a missing file or key keeps it. A key that
    // is present but empty gives the empty text instead, for example an empty Password.
    LogonSettings settings;
    settings.host = file.value(section, QStringLiteral("IP"), settings.host);
    settings.user = file.value(section, QStringLiteral("User"), settings.user);
    settings.password = file.value(section, QStringLiteral("Password"), settings.password);
    settings.database = file.value(section, QStringLiteral("Database"), settings.database);
    settings.sqlPort = file.value(section, QStringLiteral("SQLport"), settings.sqlPort);
    settings.openPort = file.value(section, QStringLiteral("OPENport"), settings.openPort);
    settings.stationNo = file.value(section, QStringLiteral("CisloPC"), settings.stationNo);
    settings.printUser = file.value(section, QStringLiteral("PrintUser"));
    settings.printPassword = file.value(section, QStringLiteral("PrintPassword"));
    // the number names the workstation's tables: letters and digits only
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]*$"));
    // The pattern also accepts the empty text, so "CisloPC=" passes. "0A" passes, while "0-A"
    // throws.
    if (!plain.match(settings.stationNo).hasMatch())
        throw vk::Error(QStringLiteral("Číslo pracoviště CisloPC v %1 smí obsahovat jen písmena "
                                       "a číslice, ne „%2“.")
                            .arg(QDir::toNativeSeparators(path), settings.stationNo));
    return settings;
}

QStringList logonNotices(const QString &path)
{
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.exists())
        return {QStringLiteral("Soubor s nastavením připojení %1 nebyl nalezen: program se "
                               "připojuje k výchozímu serveru localhost a databázi kavrid.")
                    .arg(shown)};
    // readLogonSettings runs only when other users may read the file, and it can throw here just
    // as it does at start-up.
    const bool everyoneReads = file.permissions() & QFileDevice::ReadOther;
    if (everyoneReads && !readLogonSettings(path).password.isEmpty())
        return {QStringLiteral("Soubor %1 obsahuje heslo k databázi a smí jej číst každý "
                               "uživatel počítače; omezte jej (chmod 640 a skupina kanceláře).")
                    .arg(shown)};
    return {};
}

unsigned int portNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the number are ignored: " 3307 " gives 3307, while "33a", an empty text or
    // 70000 throw.
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        throw vk::Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return unsigned(port);
}

} // namespace app
