#pragma once

#include <QString>
#include <QStringList>

// The statement texts of the price assignment, line by line, as they are sent.
namespace pricing {

// The ticket's quality values the look-ups compare, read as numbers (an empty one is 0).
struct Quality {
    double moisture = 0;   // VLHKOST
    double impurities = 0; // NECISTOTY
    double nitrogen = 0;   // OBSAH_N
    double hectolitre = 0; // OBJEM_HMOT
    double sieve = 0;      // PODIL_SITO
};

// The commodity code as it stands between the double quotes of `komodita LIKE "%…%"`: a code
// holding a quote, a backslash or a LIKE wildcard matches itself and nothing else.
QString likeCommodity(const QString &commodity);

QStringList partnerLookup(const QString &partnerCode);
// service "S" (drying, by moisture) or "Č" (cleaning, by impurities)
QStringList servicePriceLookup(const QString &service, const QString &commodity, double value);
QStringList basePriceLookup(const QString &commodity);
QStringList purchasePriceLookup(const QString &commodity, const Quality &quality);

// The lines of one ticket's script, each ending its statement with ";".
QStringList partnerUpdate(const QString &table, const QString &id, const QString &ico,
                          const QString &dic);
QStringList serviceUpdate(const QString &table, const QString &column, double price,
                          const QString &id);
QString baseMoistureLine(double baseMoisture);
QStringList priceUpdate(const QString &table, double price, double rate, const QString &id);
// A ticket without a moisture reading ends without a price here (NULL): a reading is never
// invented as 0.
QStringList moistureCorrection(const QString &table, const QString &id);
// Without an impurities reading the purchased weight and the total stay empty (NULL).
QStringList deductionUpdate(const QString &table, const QString &id);

} // namespace pricing
