/*
 * Builds the SQL text of the settlement's look-ups and of one ticket's updates as lists of lines.
 * Values enter as literals through sql::text and sql::number, and commodity codes through
 * likeCommodity inside a LIKE pattern. Every look-up ends in order by id, so its first row is
 * fixed. deductionUpdate reads @zakVlh from baseMoistureLine and NC from the price updates, so
 * those must run before it on the same connection.
 */
#include "pricestatements.h"

#include "db/sqlliteral.h"

namespace pricing {

namespace {

using sql::number;
using sql::text;

QString whereId(const QString &id)
{
    return QStringLiteral(" WHERE id = ") + text(id);
}

QString update(const QString &table)
{
    return QStringLiteral("UPDATE ") + table;
}

// Matches the code anywhere in komodita: the code 62 also matches a komodita of 162.
QString commodityTest(const QString &commodity)
{
    return QStringLiteral("komodita LIKE \"%") + likeCommodity(commodity) + QStringLiteral("%\"");
}

// The same ticket and the same lists always give the same row.
const QString byId = QStringLiteral(" order by id");

} // namespace

// The pattern is read twice, first by the string literal and then by LIKE, and each read removes
// one level of backslashes: a backslash is written as four, and 5% is written with two backslashes
// before the %, which the literal reads as one and LIKE then takes as a plain %. A quote is
// doubled, and CR, LF and NUL become the literal's escape sequences.
QString likeCommodity(const QString &commodity)
{
    QString escaped;
    for (QChar ch : commodity) {
        switch (ch.unicode()) {
        // a backslash escapes once for the LIKE pattern and once for the literal
        case u'\\': escaped += QStringLiteral("\\\\\\\\"); break;
        case u'%': escaped += QStringLiteral("\\\\%"); break;
        case u'_': escaped += QStringLiteral("\\\\_"); break;
        case u'"': escaped += QStringLiteral("\"\""); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        case u'\0': escaped += QStringLiteral("\\0"); break;
        default: escaped += ch;
        }
    }
    return escaped;
}

QStringList partnerLookup(const QString &partnerCode)
{
    return {QStringLiteral("select ico,kod_platce from adresar"),
            QStringLiteral(" where kodpar=") + text(partnerCode), byId};
}

// service goes in without escaping, between double quotes. The ranges are inclusive, so a moisture
// of 16 matches both a row 15 to 16 and a row 16 to 17, and id order picks between them.
QStringList servicePriceLookup(const QString &service, const QString &commodity, double value)
{
    return {QStringLiteral("select * from vazlabcens"),
            QStringLiteral(" where sluzba = \"") + service + QStringLiteral("\" and ") +
                commodityTest(commodity),
            QStringLiteral(" and od <= ") + number(value),
            QStringLiteral(" and do >= ") + number(value), byId};
}

QStringList basePriceLookup(const QString &commodity)
{
    return {QStringLiteral("select * from vazlabcenik"),
            QStringLiteral(" where ") + commodityTest(commodity), byId};
}

// Every quality must lie inside all four inclusive ranges, and rows without a positive pc are left
// out; an empty reading, taken as 0, matches only rows whose range starts at 0 or below.
QStringList purchasePriceLookup(const QString &commodity, const Quality &q)
{
    return {QStringLiteral("select * from vazlabcenik"),
            QStringLiteral(" where ") + commodityTest(commodity),
            QStringLiteral(" and n_od <= ") + number(q.nitrogen),
            QStringLiteral(" and n_do >= ") + number(q.nitrogen),
            QStringLiteral(" and objem_od <= ") + number(q.hectolitre),
            QStringLiteral(" and objem_do >= ") + number(q.hectolitre),
            QStringLiteral(" and sito_od <= ") + number(q.sieve),
            QStringLiteral(" and sito_do >= ") + number(q.sieve),
            QStringLiteral(" and necist_od <= ") + number(q.impurities),
            QStringLiteral(" and necist_do >= ") + number(q.impurities),
            QStringLiteral(" and pc > 0 "),
            byId};
}

QStringList partnerUpdate(const QString &table, const QString &id, const QString &ico,
                          const QString &dic)
{
    return {update(table), QStringLiteral(" SET ICO=") + text(ico),
            QStringLiteral(" ,DIC=") + text(dic), whereId(id), QStringLiteral(";")};
}

// NETTO 12000 at price 250 gives 12000*250/1000 = 3000.
QStringList serviceUpdate(const QString &table, const QString &column, double price,
                          const QString &id)
{
    return {update(table),
            QStringLiteral(" SET ") + column + QStringLiteral("=NETTO*") + number(price) +
                QStringLiteral("/1000"),
            whereId(id), QStringLiteral(";")};
}

QString baseMoistureLine(double baseMoisture)
{
    return QStringLiteral("SET @zakVlh = ") + number(baseMoisture) + u';';
}

// MySQL applies single-table UPDATE assignments left to right, each seeing the ones before it, so
// NC=NC*KURZ multiplies the new price by the new rate: price 5 at rate 25 gives NC 125.
QStringList priceUpdate(const QString &table, double price, double rate, const QString &id)
{
    return {update(table),
            QStringLiteral(" SET NC=") + number(price),
            QStringLiteral(" ,KURZ=") + number(rate),
            QStringLiteral(" ,NC=NC*KURZ"),
            whereId(id),
            QStringLiteral(";")};
}

// Moisture 14 gives (30-14)*1.68+100 = 126.88, so NC 4000 becomes 5075.20; above a moisture of 30
// the factor drops below 1 and the price falls.
QStringList moistureCorrection(const QString &table, const QString &id)
{
    return {update(table), QStringLiteral(" SET NC=ROUND(NC*((30-VLHKOST)*1.68+100)/100,2)"),
            whereId(id), QStringLiteral(";")};
}

QStringList deductionUpdate(const QString &table, const QString &id)
{
    // Assigned left to right: NETTO 10000, NECISTOTY 2, VLHKOST 16 and @zakVlh 14 give deductions
    // of 200 and 200 and VYKUP 9600, and with NC 5075.20 NCCELKEM is 48721.92; at or below the
    // base moisture the moisture deduction is 0.
    return {
        update(table),
        QStringLiteral(" SET SRAZKA_NECI=ROUND(NETTO*NECISTOTY/100,0)"),
        QStringLiteral(" ,SRAZKA_VLH=IF(VLHKOST>@zakVlh,ROUND(NETTO*(VLHKOST-@zakVlh)/100,0),0)"),
        QStringLiteral(" ,VYKUP=NETTO-SRAZKA_NECI-SRAZKA_VLH"),
        QStringLiteral(" ,NCCELKEM=VYKUP*NC/1000"),
        QStringLiteral(" ,DATCASVST=NOW()"),
        whereId(id),
        QStringLiteral(";")};
}

} // namespace pricing
