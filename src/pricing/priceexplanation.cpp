#include "priceexplanation.h"

#include "db/connection.h"
#include "db/script.h"
#include "db/transaction.h"
#include "priceassignment.h"
#include "tickets/ticketrow.h"

#include <QLocale>

namespace pricing {

namespace {

// The columns the settlement writes but its moment, which every run changes.
QStringList written()
{
    QStringList columns = settlementColumns();
    columns.removeAll(QStringLiteral("DATCASVST"));
    return columns;
}

QString figure(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

// A number the server gave as text, shown with its decimals in the workstation's format.
QString shown(const QString &text, int decimals)
{
    return text.isEmpty() ? QStringLiteral("—") : figure(text.toDouble(), decimals);
}

QString shownText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

QMap<QString, QString> columnsOf(const db::ResultSet &rows)
{
    QMap<QString, QString> out;
    if (rows.rowCount() == 0)
        return out;
    for (const QString &column : written())
        out.insert(column, rows.text(0, rows.columnIndex(column)));
    return out;
}

QString writtenColumns(const QString &table, qint64 id)
{
    return QStringLiteral("select %1, DATCASVST from %2 where id=%3")
        .arg(written().join(u','), table)
        .arg(id);
}

} // namespace

PriceExplanation explainSettlement(db::Connection &connection, const tickets::TicketRow &ticket,
                                   const QString &table)
{
    return explainSettlement(connection, ticket, lookUpSettlement(connection, ticket), table);
}

PriceExplanation explainSettlement(db::Connection &connection, const tickets::TicketRow &ticket,
                                   const SettlementLookups &found, const QString &table)
{
    QString unpriced;
    const db::Script script = settlementScript(ticket, found, table, &unpriced);

    PriceExplanation out;
    const db::ResultSet before = connection.query(writtenColumns(table, ticket.id()));
    out.stored = columnsOf(before);
    out.settledBefore = !out.stored.value(QStringLiteral("NC")).isEmpty();
    {
        // the settlement itself, taken back: its figures are the server's
        db::Transaction dryRun(connection, db::Transaction::BegunByCaller{});
        connection.execBatch(QList<QByteArray>{"BEGIN"} + db::transactionBody(script));
        out.today = columnsOf(connection.query(writtenColumns(table, ticket.id())));
        dryRun.rollback();
    }
    out.differs = out.settledBefore && out.today != out.stored;

    const auto number = [&](const char *column) { return ticket.number(QLatin1String(column)); };
    const QString commodity = ticket.text(QStringLiteral("KOMODITA"));
    const double netto = number("NETTO");
    QStringList &l = out.lines;
    l << QStringLiteral("Vážní list %1, komodita %2, netto %3 kg")
             .arg(ticket.text(QStringLiteral("CISLODOKLA")), commodity, figure(netto, 0));

    const QString partnerCode = ticket.text(QStringLiteral("KODPAR"));
    if (found.partner.rowCount() > 0)
        l << QStringLiteral("Partner %1: IČO %2, DIČ %3 z adresáře")
                 .arg(partnerCode, found.partner.text(0, 0), found.partner.text(0, 1));
    else
        l << QStringLiteral("Partner %1 v adresáři není: IČO a DIČ zůstávají, jak jsou (%2, %3)")
                 .arg(partnerCode, shownText(out.stored.value(QStringLiteral("ICO"))),
                      shownText(out.stored.value(QStringLiteral("DIC"))));

    const auto service = [&](const QString &name, const db::ResultSet &rows, const char *reading,
                             const QString &column) {
        const QString value = figure(number(reading), 2);
        if (rows.rowCount() == 0) {
            l << QStringLiteral("%1: %2 % nespadá do žádného řádku ceníku služeb: 0,00 Kč")
                     .arg(name, value);
            return;
        }
        const auto at = [&](const char *c) {
            return rows.toDouble(0, rows.columnIndex(QLatin1String(c)));
        };
        l << QStringLiteral("%1: %2 % v řádku ceníku služeb od %3 do %4: %5 Kč/t × %6 t = %7 Kč")
                 .arg(name, value, figure(at("od"), 2), figure(at("do"), 2), figure(at("pc"), 2),
                      figure(netto / 1000, 3), shown(out.today.value(column), 2));
    };
    service(QStringLiteral("Sušení (vlhkost)"), found.drying, "VLHKOST", QStringLiteral("SUSENI"));
    service(QStringLiteral("Čištění (nečistoty)"), found.cleaning, "NECISTOTY",
            QStringLiteral("CISTENI"));

    const double baseMoisture =
        found.base.rowCount() > 0
            ? found.base.toDouble(0, found.base.columnIndex(QStringLiteral("zakl_vlhkost")))
            : 0;
    l << (found.base.rowCount() > 0
              ? QStringLiteral("Základní vlhkost %1 % z prvního řádku ceníku komodity")
                    .arg(figure(baseMoisture, 2))
              : QStringLiteral("Ceník komoditu nezná: základní vlhkost 0 %"));

    if (found.price.rowCount() > 0) {
        const db::ResultSet &p = found.price;
        const auto at = [&](const char *c) {
            return p.toDouble(0, p.columnIndex(QLatin1String(c)));
        };
        l << QStringLiteral("Cena z řádku ceníku (N %1–%2, objem %3–%4, síto %5–%6, nečistoty "
                            "%7–%8): %9 Kč/t × kurz %10")
                 .arg(figure(at("n_od"), 2), figure(at("n_do"), 2), figure(at("objem_od"), 2),
                      figure(at("objem_do"), 2), figure(at("sito_od"), 2), figure(at("sito_do"), 2),
                      figure(at("necist_od"), 2), figure(at("necist_do"), 2), figure(at("pc"), 2))
                 .arg(figure(at("kurz"), 4));
    } else {
        l << QStringLiteral("Žádný řádek ceníku nevyhovuje (bez ceníku): cena 0");
    }
    if (commodity == QStringLiteral("62"))
        l << (ticket.isNull(QStringLiteral("VLHKOST"))
                  ? QStringLiteral("Korekce „62“ potřebuje vlhkost, která chybí: cena se neurčí")
                  : QStringLiteral("Korekce „62“: × ((30 − %1) × 1,68 + 100) / 100 = × %2")
                        .arg(figure(number("VLHKOST"), 2),
                             figure(((30 - number("VLHKOST")) * 1.68 + 100) / 100, 4)));
    l << QStringLiteral("Nákupní cena: %1 Kč/t")
             .arg(shown(out.today.value(QStringLiteral("NC")), 2));

    if (ticket.isNull(QStringLiteral("NECISTOTY"))) {
        l << QStringLiteral("Nečistoty chybí: srážky, výkup ani celkem se neurčí");
    } else {
        l << QStringLiteral("Srážka nečistot: %1 kg × %2 % = %3 kg")
                 .arg(figure(netto, 0), figure(number("NECISTOTY"), 2),
                      shown(out.today.value(QStringLiteral("SRAZKA_NECI")), 0));
        l << (number("VLHKOST") > baseMoisture
                  ? QStringLiteral("Srážka vlhkosti: %1 kg × (%2 − %3) % = %4 kg")
                        .arg(figure(netto, 0), figure(number("VLHKOST"), 2),
                             figure(baseMoisture, 2),
                             shown(out.today.value(QStringLiteral("SRAZKA_VLH")), 0))
                  : QStringLiteral("Srážka vlhkosti: %1 % nepřevyšuje základní %2 %: 0 kg")
                        .arg(figure(number("VLHKOST"), 2), figure(baseMoisture, 2)));
        l << QStringLiteral("Výkup: %1 kg").arg(shown(out.today.value(QStringLiteral("VYKUP")), 0));
    }
    l << (out.today.value(QStringLiteral("NCCELKEM")).isEmpty()
              ? QStringLiteral("Celkem: bez ceny (%1)").arg(unpriced)
              : QStringLiteral("Celkem: %1 kg × %2 Kč/t = %3 Kč")
                    .arg(shown(out.today.value(QStringLiteral("VYKUP")), 0),
                         shown(out.today.value(QStringLiteral("NC")), 2),
                         shown(out.today.value(QStringLiteral("NCCELKEM")), 2)));

    if (out.settledBefore) {
        l << QStringLiteral("Oceněno %1.")
                 .arg(before.text(0, before.columnIndex(QStringLiteral("DATCASVST"))));
        if (out.differs)
            l << QStringLiteral("Dnešní ceníky by daly jiné hodnoty: cena %1 → %2 Kč/t, celkem "
                                "%3 → %4 Kč")
                     .arg(shown(out.stored.value(QStringLiteral("NC")), 2),
                          shown(out.today.value(QStringLiteral("NC")), 2),
                          shown(out.stored.value(QStringLiteral("NCCELKEM")), 2),
                          shown(out.today.value(QStringLiteral("NCCELKEM")), 2));
        else
            l << QStringLiteral("Dnešní ceníky dávají tytéž hodnoty.");
    }
    return out;
}

} // namespace pricing
