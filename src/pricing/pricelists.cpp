/*
 * Each list comes whole, ordered so rows of one commodity, and in the service list of one service,
 * stand together.
 */
#include "pricelists.h"

namespace pricing {

QString purchasePriceListStatement()
{
    return QStringLiteral("select * from vazlabcenik order by komodita,n_od,objem_od");
}

QString servicePriceListStatement()
{
    return QStringLiteral("select * from vazlabcens order by sluzba,komodita,od");
}

} // namespace pricing
