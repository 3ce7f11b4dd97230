/*
 * Describes the two price-list forms that PriceListWindow opens: purchase prices and the service
 * price list. Each PriceListForm gives an object name, a caption and a fixed client size. It also
 * gives the table name and query, the grid columns, and the edit-panel fields as label and
 * column-name pairs. Its last value says whether the service combo is shown.
 */
#include "pricelistwindow.h"
#include "pricing/pricelists.h"

namespace ui {

namespace {

// The parameters take title alignment before cell alignment, but the initializer passes cell
// alignment first, matching GridColumn's order.
tickets::GridColumn column(const char *name, const QString &title, int width,
                           Qt::Alignment titleAlignment = Qt::AlignLeft,
                           Qt::Alignment cellAlignment = {})
{
    return {QString::fromLatin1(name), title, width, cellAlignment, titleAlignment, true};
}

} // namespace

PriceListForm purchasePriceList()
{
    // The range columns share this empty title.
    const QString byName;
    return {QStringLiteral("TFcenikf"),
            QStringLiteral("Ceník"),
            {1085, 595},
            QStringLiteral("vazlabcenik"),
            pricing::purchasePriceListStatement(),
            {column("KOMODITA", QStringLiteral("Komodita"), 150, Qt::AlignHCenter),
             column("NAZEV", QStringLiteral("     Název komodity"), 250),
             column("N_OD", byName, 50, Qt::AlignRight), column("N_DO", byName, 50, Qt::AlignRight),
             column("OBJEM_OD", byName, 62), column("OBJEM_DO", byName, 62),
             column("SITO_OD", byName, 50), column("SITO_DO", byName, 50),
             column("NECIST_OD", byName, -1), column("NECIST_DO", byName, -1),
             column("ZAKL_VLHKOST", QStringLiteral("Zákl.vlhk."), 50),
             column("PC", QStringLiteral("Nákup.cena"), 70, Qt::AlignHCenter),
             column("KURZ", QStringLiteral("Kurz"), 60, Qt::AlignRight)},
            {{QStringLiteral("Komodita"), QStringLiteral("KOMODITA")},
             {QStringLiteral("Název"), QStringLiteral("NAZEV")},
             {QStringLiteral("N od"), QStringLiteral("N_OD")},
             {QStringLiteral("N do"), QStringLiteral("N_DO")},
             {QStringLiteral("Objem od"), QStringLiteral("OBJEM_OD")},
             {QStringLiteral("Objem do"), QStringLiteral("OBJEM_DO")},
             {QStringLiteral("Síto od"), QStringLiteral("SITO_OD")},
             {QStringLiteral("Síto do"), QStringLiteral("SITO_DO")},
             {QStringLiteral("Nečist. od"), QStringLiteral("NECIST_OD")},
             {QStringLiteral("Nečist. do"), QStringLiteral("NECIST_DO")},
             {QStringLiteral("Zákl.vlhkost"), QStringLiteral("ZAKL_VLHKOST")},
             {QStringLiteral("Kč / t"), QStringLiteral("PC")},
             {QStringLiteral("Partie"), QStringLiteral("PARTIE")},
             {QStringLiteral("Kurz"), QStringLiteral("KURZ")}},
            false};
}

PriceListForm servicePriceList()
{
    return {QStringLiteral("TFcenikS"),
            QStringLiteral("Ceník sušení"),
            {725, 655},
            QStringLiteral("vazlabcens"),
            pricing::servicePriceListStatement(),
            {column("KOMODITA", QStringLiteral("Komodita"), 220, Qt::AlignHCenter),
             column("NAZEV", QStringLiteral("    Název komodity"), 250),
             column("OD", QString(), 60, Qt::AlignRight),
             column("DO", QString(), 60, Qt::AlignRight),
             column("PC", QStringLiteral("Kč / t"), 60, Qt::AlignRight),
             column("SLUZBA", QStringLiteral("Služba"), -1, Qt::AlignLeft, Qt::AlignHCenter)},
            {{QStringLiteral("Komodita"), QStringLiteral("KOMODITA")},
             {QStringLiteral("Název"), QStringLiteral("NAZEV")},
             {QStringLiteral("Od hodnoty"), QStringLiteral("OD")},
             {QStringLiteral("Do hodnoty"), QStringLiteral("DO")},
             {QStringLiteral("Kč / t"), QStringLiteral("PC")},
             {QStringLiteral("Partie"), QStringLiteral("PARTIE")}},
            true};
}

} // namespace ui
