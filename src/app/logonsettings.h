#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Section "LogON" of the shared settings file "..\kavrid05.ini". The program only reads it.
struct LogonSettings {
    QString host = QStringLiteral("localhost");
    QString user = QStringLiteral("root");
    QString password;
    QString database = QStringLiteral("kavrid");
    QString sqlPort = QStringLiteral("3306");
    QString openPort;
    QString stationNo = QStringLiteral("00");
    // A user with the right to read only, for the queries and filters users write for prints
    // (PrintUser, PrintPassword); none: the program's own user.
    QString printUser;
    QString printPassword;
};

// What the office should know about the settings file before the program connects, in Czech
// with its path: a file that is not there (the defaults are used: localhost, kavrid), a file
// with a password that every user of the machine may read.
QStringList logonNotices(const QString &path);

// A missing file or key keeps the default.
LogonSettings readLogonSettings(const QString &path);

// A port text as a whole number; anything else is a conversion error naming the text.
unsigned int portNumber(const QString &text);

} // namespace app
