/*
 * Tests the ticket XML reader and the locale-driven date parser on their own. readTicketFile
 * appends one ",COLUMN = 'value'" line per mapped element to the caller's list in document order.
 * It throws vk::Error for malformed XML, an unreadable path, an external entity, an invalid date,
 * or nesting or size beyond its limits. readRegionalDateTime returns an empty optional for text
 * the locale's date and time forms don't accept. Files gives each case its own file, so paths from
 * earlier cases stay valid.
 */
#include "app/regionalformat.h"
#include "db/error.h"
#include "support/printers.h"
#include "weighbridge/regionaldatetime.h"
#include "weighbridge/weighbridgereader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);

// Writes each XML text to t0.xml, t1.xml and so on inside a temporary directory that is removed
// with the object.
class Files {
public:
    QString write(const QString &xml)
    {
        const QString path = m_dir.filePath(QStringLiteral("t%1.xml").arg(m_count++));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(xml.toUtf8());
        return path;
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Starts from an empty list, so the result holds only this file's lines.
QStringList read(Files &files, const QString &xml)
{
    QStringList fragments;
    weighbridge::readTicketFile(files.write(xml), fragments, czech);
    return fragments;
}

} // namespace

TEST(WeighbridgeReader, elementsGiveTheirAssignmentLines)
{
    Files files;
    // These cases expect names to match exactly, so WG_NUMMER is ignored. Unmapped elements add
    // nothing, and depth does not matter. A decimal comma becomes a point. An empty time element
    // gives no line, while an empty besatz_wert gives ''. Times become year-month-day with
    // seconds. An apostrophe and each backslash are doubled. Each repeated element gives its own
    // line.
    const struct {
        QString xml;
        // kunde_zeile6 splits into PSC from its first six characters and POSTA from the rest.
        // "12345 Obec" gives '12345 ' and 'Obec', "123 45 Obec" gives '123 45' and ' Obec', and
        // "584" gives '584' and ''. With 50 Ž after the code, only 40 remain.
        QStringList fragments;
    } cases[] = {
        {QStringLiteral("<a><wg_nummer>815</wg_nummer><WG_NUMMER>9</WG_NUMMER><x>1</x></a>"),
         {QStringLiteral(",CISLODOKLA = '815'")}},
        {QStringLiteral("<a><b><c><brutto_gewicht>980,5</brutto_gewicht></c></b>"
                        "<feucht_wert>14.2</feucht_wert><besatz_wert></besatz_wert></a>"),
         {QStringLiteral(",BRUTTO = '980.5'"), QStringLiteral(",VLHKOST = '14.2'"),
          QStringLiteral(",NECISTOTY = ''")}},
        {QStringLiteral("<a><brutto_zeit></brutto_zeit><tara_zeit>1.2.2015 7:05</tara_zeit>"
                        "<netto_zeit>01.02.15 17:05:09</netto_zeit></a>"),
         {QStringLiteral(",DATTARA = '2015-02-01 07:05:00'"),
          QStringLiteral(",DATNETTO = '2015-02-01 17:05:09'")}},
        {QStringLiteral("<a><kunde_zeile1>O&apos;Neill &amp; syn \\ C:\\váha\\</kunde_zeile1></a>"),
         {QStringLiteral(",NAZEVPODNI = 'O''Neill & syn \\\\ C:\\\\váha\\\\'")}},
        {QStringLiteral(
             "<a><kunde_zeile6>12345 Obec</kunde_zeile6><kunde_zeile6>123 45 Obec</kunde_zeile6>"
             "<kunde_zeile6>584</kunde_zeile6></a>"),
         {QStringLiteral(",PSC = '12345 '"), QStringLiteral(",POSTA = 'Obec'"),
          QStringLiteral(",PSC = '123 45'"), QStringLiteral(",POSTA = ' Obec'"),
          QStringLiteral(",PSC = '584'"), QStringLiteral(",POSTA = ''")}},
        {QStringLiteral("<a><kunde_zeile6>58402 %1</kunde_zeile6></a>").arg(QString(50, u'Ž')),
         {QStringLiteral(",PSC = '58402 '"),
          QStringLiteral(",POSTA = '%1'").arg(QString(40, u'Ž'))}},
        {QStringLiteral("<a><kfz>3J2</kfz><kfz>1T1</kfz></a>"),
         {QStringLiteral(",SPZ = '3J2'"), QStringLiteral(",SPZ = '1T1'")}},
        // a name is matched with its prefix: an undeclared one is read, a prefixed kfz is not kfz
        {QStringLiteral("<a><w:kfz>3J2</w:kfz><kfz>1T1</kfz></a>"),
         {QStringLiteral(",SPZ = '1T1'")}},
        {QStringLiteral("<a xmlns:w=\"urn:w\"><w:kfz>3J2</w:kfz></a>"), {}},
        // the value is the whole text content, inner elements included
        {QStringLiteral("<a><kunde_zeile1>AB<b>X</b>CD</kunde_zeile1></a>"),
         {QStringLiteral(",NAZEVPODNI = 'ABXCD'")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(files, c.xml), c.fragments) << c.xml.toStdString();
}

TEST(WeighbridgeReader, orderAndDepthDoNotChangeTheTicket)
{
    Files files;
    // The same elements read flat and nested are compared after sorting, so only their order may
    // differ.
    QStringList flat = read(files, QStringLiteral("<t><wg_nummer>1</wg_nummer><kfz>X</kfz>"
                                                  "<sorte_nr>61</sorte_nr></t>"));
    QStringList nested =
        read(files, QStringLiteral("<t><s><sorte_nr>61</sorte_nr></s><k><l><kfz>X</kfz>"
                                   "</l></k><wg_nummer>1</wg_nummer></t>"));
    flat.sort();
    nested.sort();
    EXPECT_EQ(flat, nested);
}

TEST(WeighbridgeReader, unreadableFilesAndDatesEndTheReading)
{
    Files files;
    QStringList fragments;
    // <b> is never closed, yet the line read before the error stays in fragments. The list is not
    // cleared before the calls that follow.
    const QString broken = files.write(QStringLiteral("<a><wg_nummer>815</wg_nummer><b></a>"));
    EXPECT_THROW(weighbridge::readTicketFile(broken, fragments, czech), vk::Error);
    EXPECT_EQ(fragments,
              QStringList{QStringLiteral(",CISLODOKLA = '815'")}); // what came before stays

    EXPECT_THROW(weighbridge::readTicketFile(QStringLiteral("/nonexistent/wgschein_data.xml"),
                                             fragments, czech),
                 vk::Error);

    // A document that declares an external entity is refused, and the message names the entity
    // reference.
    const QString entity = files.write(
        QStringLiteral("<!DOCTYPE a [<!ENTITY ext SYSTEM \"ext.txt\">]><a><kfz>1&ext;2</kfz></a>"));
    try {
        weighbridge::readTicketFile(entity, fragments, czech);
        FAIL();
    } catch (const vk::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("&ext;")))
            << error.message().toStdString();
    }

    // A day 31 in month 2 is an invalid date, and the message quotes the text.
    const QString badDate =
        files.write(QStringLiteral("<a><brutto_zeit>31.2.2015 7:00</brutto_zeit></a>"));
    try {
        weighbridge::readTicketFile(badDate, fragments, czech);
        FAIL();
    } catch (const vk::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'31.2.2015 7:00' is not a valid date and time"));
    }
}

TEST(RegionalDateTime, followsTheLocalesOrderAndSeparator)
{
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const struct {
        QLocale locale;
        QString text;
        QDateTime expected;
    } cases[] = {
        {czech, QStringLiteral("1.2.2015 7:05"), {QDate(2015, 2, 1), QTime(7, 5)}},
        {czech, QStringLiteral("11.12.26 23:59:58"), {QDate(2026, 12, 11), QTime(23, 59, 58)}},
        {czech, QStringLiteral("11.12.1999"), {QDate(1999, 12, 11), QTime(0, 0)}},
        {american, QStringLiteral("2/1/2015 17:05:09"), {QDate(2015, 2, 1), QTime(17, 5, 9)}},
        {swedish, QStringLiteral("2015-02-01 7:05"), {QDate(2015, 2, 1), QTime(7, 5)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(weighbridge::readRegionalDateTime(c.text, c.locale), c.expected)
            << c.text.toStdString();
    // Each of these is refused under the Czech locale: the year-first form, month 13, hour 25, a
    // three-digit year and letters.
    for (const QString &bad :
         {QStringLiteral("2015-02-01 7:05"), QStringLiteral("1.13.2015"),
          QStringLiteral("1.2.2015 25:00"), QStringLiteral("1.2.123"), QStringLiteral("abc")})
        EXPECT_FALSE(weighbridge::readRegionalDateTime(bad, czech).has_value())
            << bad.toStdString();
}

// A moment written with a workstation's own formats reads back as the same moment there.
TEST(RegionalDateTime, readsWhatEachWorkstationWrites)
{
    // Ten seconds past the minute, so a form without seconds reads back ten seconds earlier.
    const QDateTime moment(QDate(2026, 12, 11), QTime(19, 42, 10));
    for (const char *name : {"cs_CZ", "sk_SK", "hu_HU", "de_DE", "en_US", "en_GB"}) {
        const QLocale locale{QString::fromLatin1(name)};
        QString longTime = locale.timeFormat(QLocale::LongFormat);
        // Removes each 't' run that forms a word, with the spaces before it, so the format keeps
        // hours, minutes and seconds but no time-zone part.
        longTime.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
        const QString withSeconds =
            locale.toString(moment, regional::shortDateFormat(locale) + u' ' + longTime.trimmed());
        EXPECT_EQ(weighbridge::readRegionalDateTime(withSeconds, locale), moment)
            << name << ": " << withSeconds.toStdString();
        const QString shortForm = locale.toString(moment, QLocale::ShortFormat); // 2-digit year
        // ShortFormat writes no seconds, so 19:42:10 reads back as 19:42:00, which is
        // moment.addSecs(-10).
        EXPECT_EQ(weighbridge::readRegionalDateTime(shortForm, locale), moment.addSecs(-10))
            << name << ": " << shortForm.toStdString();
    }
}

// A file from another machine may be built to exhaust the memory: text inside many open
// elements is gathered only for the mapped ones, and nesting or size beyond any weighbridge's
// is refused with the reason.
TEST(WeighbridgeReader, deepNestingAndHugeFilesAreRefusedAndUnmappedTextIsNotGathered)
{
    Files files;
    QString deep;
    // 2000 open elements is far past the 64-level limit named in the expected message.
    for (int i = 0; i < 2000; ++i)
        deep += QStringLiteral("<x>");
    try {
        read(files, deep + QStringLiteral("text"));
        FAIL() << "a file nested 2,000 deep was read";
    } catch (const vk::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nested deeper than 64 levels")))
            << error.message().toStdString();
    }

    // 1 MB of text within 60 unmapped elements around a mapped one: read, the text in place
    QString wrapped;
    // 60 levels stay under 64. The 1,048,576 characters (1 << 20) of unmapped text around
    // wg_nummer are passed over, and only the mapped line comes back.
    for (int i = 0; i < 60; ++i)
        wrapped += QStringLiteral("<x>");
    wrapped += QString(1 << 20, u'z') + QStringLiteral("<wg_nummer>815</wg_nummer>");
    for (int i = 0; i < 60; ++i)
        wrapped += QStringLiteral("</x>");
    EXPECT_EQ(read(files, wrapped), QStringList{QStringLiteral(",CISLODOKLA = '815'")});

    // 17 << 20 is 17,825,792 characters in a single element; any exception passes here.
    EXPECT_ANY_THROW(
        read(files, QStringLiteral("<a>") + QString(17 << 20, u'z') + QStringLiteral("</a>")));
}
