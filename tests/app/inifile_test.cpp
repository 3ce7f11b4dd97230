/*
 * Tests app::IniFile and readLogonSettings against files written byte for byte. The cases cover
 * cp1250 text and case-insensitive lookup, and saving that keeps other sections while appending
 * new keys and sections. They also cover quote stripping, byte order marks and the three line
 * endings, error messages that name the file, and values surviving a save through the right
 * encoding and quoting.
 */
#include "app/inifile.h"
#include "app/logonsettings.h"
#include "db/cp1250.h"
#include "db/error.h"
#include "support/printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, readsCp1250AndWritesBackKeepingOtherSections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vovuvaKOR.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp1250::encode(QStringLiteral("[TForm1]\r\nOpenDialog1_FileName=C:\\Váha\\wgschein_"
                                             "data.xml\r\n\r\n[Jiné]\r\nklíč = hodnota \r\n")));
    file.close();

    app::IniFile ini(path);
    ini.load();
    // Section and key names match regardless of case: "tform1" and "OPENDIALOG1_FILENAME" find the
    // entry written under [TForm1].
    EXPECT_EQ(ini.value(QStringLiteral("tform1"), QStringLiteral("OPENDIALOG1_FILENAME")),
              QStringLiteral("C:\\Váha\\wgschein_data.xml"));
    // Blanks around the '=' and after the value are dropped, so "klíč = hodnota " reads as
    // "hodnota".
    EXPECT_EQ(ini.value(QStringLiteral("Jiné"), QStringLiteral("klíč")), QStringLiteral("hodnota"));
    // A section that is absent returns the default that was passed in.
    EXPECT_EQ(ini.value(QStringLiteral("XML"), QStringLiteral("Datum"), QStringLiteral("2020")),
              QStringLiteral("2020"));

    ini.setValue(QStringLiteral("XML"), QStringLiteral("Datum"),
                 QStringLiteral("2026-12-11 10:00:00"));
    ini.setValue(QStringLiteral("TForm1"), QStringLiteral("suiComboBoxRok_ItemIndex"),
                 QStringLiteral("2"));
    ini.save();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Existing keys keep their order, a new key is appended to the end of its section, and a new
    // section goes last. Each section is followed by a blank line, "klíč = hodnota " is rewritten
    // as "klíč=hodnota", and the file stays cp1250 because every letter fits.
    EXPECT_EQ(cp1250::decode(file.readAll()),
              QStringLiteral("[TForm1]\r\nOpenDialog1_FileName=C:\\Váha\\wgschein_data.xml\r\n"
                             "suiComboBoxRok_ItemIndex=2\r\n\r\n[Jiné]\r\nklíč=hodnota\r\n\r\n"
                             "[XML]\r\nDatum=2026-12-11 10:00:00\r\n\r\n"));
}

TEST(IniFile, missingFileReadsAsEmpty)
{
    // A file that does not exist loads without throwing and reads as empty.
    app::IniFile ini(QStringLiteral("/nonexistent/kavrid05.ini"));
    ini.load();
    EXPECT_FALSE(ini.contains(QStringLiteral("LogON"), QStringLiteral("IP")));
}

TEST(IniFile, valuesInQuotesReadWithoutThem)
{
    // Quotes are stripped only when the same kind of quote opens and closes the value. A
    // mismatched pair, a lone '"', and quotes inside the value are all kept as written.
    const struct {
        const char *line;
        QString value;
    } cases[] = {
        {"Password=\"\"", QString()},
        {"Database=\"kavrid\"", QStringLiteral("kavrid")},
        {"Database='kavrid'", QStringLiteral("kavrid")},
        {"Database=\"kav'rid\"", QStringLiteral("kav'rid")},
        {"Database=\"kavrid'", QStringLiteral("\"kavrid'")},
        {"Database=\"", QStringLiteral("\"")},
        {"Database=ka\"vr\"id", QStringLiteral("ka\"vr\"id")},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        // The same path is rewritten for each case, and a new IniFile reads it, so nothing carries
        // over between cases.
        const QString path = dir.filePath(QStringLiteral("kavrid05.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[LogON]\r\n") + c.line + "\r\n");
        file.close();
        app::IniFile ini(path);
        ini.load();
        // The key is the text before the first '='.
        const QString key = QString::fromLatin1(c.line).section(u'=', 0, 0);
        EXPECT_EQ(ini.value(QStringLiteral("LogON"), key), c.value) << c.line;
    }
}

// The settings as an editor may have saved them read the same; a settings file without its
// connection section is said, naming the file, not replaced by defaults.
TEST(IniFile, anEditorsByteOrderMarkAndLineEndsReadTheSameAndAMissingSectionIsSaid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kavrid05.ini"));
    const struct {
        QByteArray bytes;
        const char *what;
    } files[] = {
        {cp1250::encode(QStringLiteral("[LogON]\r\nIP=server\r\nCisloPC=07\r\n")), "cp1250, CRLF"},
        {QByteArray("\xEF\xBB\xBF[LogON]\nIP=server\nCisloPC=07\n"), "UTF-8 mark, LF"},
        {QByteArray("[LogON]\rIP=server\rCisloPC=07\r"), "CR alone"},
    };
    for (const auto &f : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(f.bytes);
        file.close();
        const app::LogonSettings settings = app::readLogonSettings(path);
        EXPECT_EQ(settings.host, QStringLiteral("server")) << f.what;
        EXPECT_EQ(settings.stationNo, QStringLiteral("07")) << f.what;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // IP appears before any section and the only section has another name, so there is no [LogON]
    // section. That must throw, naming the file, rather than return defaults.
    file.write("IP=server\r\n[Logon settings]\r\n");
    file.close();
    try {
        app::readLogonSettings(path);
        ADD_FAILURE() << "read a file without [LogON] as the defaults";
    } catch (const vk::Error &error) {
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("Soubor %1 nemá oddíl [LogON]").arg(path)))
            << error.message().toStdString();
    }
    // a folder where the file should be: said in Czech, the library's reason kept behind
    try {
        // A folder given as the path must produce the Czech prefix followed by Qt's own reason.
        app::readLogonSettings(dir.path());
        ADD_FAILURE() << "read a folder as the settings";
    } catch (const vk::Error &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Soubor nelze přečíst: ")))
            << error.message().toStdString();
        EXPECT_TRUE(
            error.message().contains(QStringLiteral("Cannot open file %1.").arg(dir.path())))
            << error.message().toStdString();
    }
}

// What is set reads back the same after the file is written: in the file's own encoding, in UTF-8
// when cp1250 cannot hold a letter, and in quotes when blanks or quotes at the ends would be lost.
TEST(IniFile, aValueSetReadsBackTheSameAfterSaving)
{
    // The bytes already in the file decide the encoding. A cp1250 file stays without a byte order
    // mark while the value fits, and "→" forces UTF-8. A file with a byte order mark stays UTF-8
    // even for "Čáslav". The quoted values and " odsazeno " would lose their quotes or blanks on
    // reading, so saving must quote them, which leaves the encoding unchanged.
    const struct {
        QByteArray before;
        QString value;
        bool utf8After;
    } cases[] = {
        {"[TFsklady]\r\n", QStringLiteral("Čáslav"), false},
        {"[TFsklady]\r\n", QStringLiteral("Sklad → Mlýn"), true},
        {"\xEF\xBB\xBF[TFsklady]\r\n", QStringLiteral("cs_CZ\uFFFD"), true},
        {"\xEF\xBB\xBF[TFsklady]\r\n", QStringLiteral("Čáslav"), true},
        {"[TFsklady]\r\n", QStringLiteral("\"\""), false},
        {"[TFsklady]\r\n", QStringLiteral("'a'"), false},
        {"[TFsklady]\r\n", QStringLiteral(" odsazeno "), false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vovuvaKOR.ini"));
    for (const auto &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.before);
        file.close();
        app::IniFile ini(path);
        ini.load();
        ini.setValue(QStringLiteral("TFsklady"), QStringLiteral("Sklad"), c.value);
        ini.save();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A UTF-8 result is recognised by its leading byte order mark.
        EXPECT_EQ(file.readAll().startsWith("\xEF\xBB\xBF"), c.utf8After) << c.value.toStdString();
        file.close();
        app::IniFile again(path);
        again.load();
        EXPECT_EQ(again.value(QStringLiteral("TFsklady"), QStringLiteral("Sklad")), c.value)
            << c.value.toStdString();
    }
}
