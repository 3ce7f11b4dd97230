/*
 * Builds the Czech lines that explain how one ticket's settlement price comes out, for a reader to
 * recompute with a calculator. A Wording object is made per ticket, and lines() appends lines for
 * the heading, partner, services, base moisture, price with its optional correction, deductions
 * and total. Each computed result goes through equals or nothing. These prefer the value the
 * server wrote in `today` for that column and record the value kept in m_kept. Later lines
 * therefore build on the same rounded numbers the server kept, not on exact ones. unpricedReason
 * supplies the reason list that total also prints.
 */
#include "settlementwording.h"

#include "db/exactdecimal.h"
#include "priceassignment.h"
#include "tickets/ticketrow.h"

namespace pricing {

namespace {

using db::ExactDecimal;

// Whenever ExactDecimal cannot parse the text, the fallback is returned; its default is a
// value-initialised ExactDecimal, which this file uses as 0.
ExactDecimal decimalOr(const QString &text, const ExactDecimal &fallback = {})
{
    const std::optional<ExactDecimal> value = ExactDecimal::fromText(text);
    return value ? *value : fallback;
}

QString kilograms(const ExactDecimal &value)
{
    return value.shown(0) + QStringLiteral(" kg");
}

// Takes kilograms: shifted(3) is the same step service and total use to turn a kilogram count into
// the tonnes a per-tonne price is multiplied by.
QString tonnes(const ExactDecimal &kilograms)
{
    return kilograms.shifted(3).shown(0) + QStringLiteral(" t");
}

QString percent(const ExactDecimal &value)
{
    return value.shown(2) + QStringLiteral(" %");
}

QString perTonne(const ExactDecimal &value)
{
    return value.shown(2) + QStringLiteral(" Kč/t");
}

// What a result is counted in, and what its column keeps of it.
struct Unit {
    QString (*shown)(const ExactDecimal &);
    int decimals;
    const char *rounding;
};
const Unit Kilograms{kilograms, 0, "na celé kg"};
const Unit Crowns{[](const ExactDecimal &v) { return v.shown(2) + QStringLiteral(" Kč"); }, 2,
                  "na haléře"};
const Unit CrownsPerTonne{perTonne, 2, "na haléře"};

// A quality reading of the ticket; a missing one is looked up as 0 but never shown as 0.
struct Reading {
    bool missing = true;
    ExactDecimal value;
};

// A null column and text that does not parse both give the default Reading, missing with value 0;
// only a parsed, non-null value is marked present.
Reading reading(const tickets::TicketRow &ticket, const char *column)
{
    const QString name = QLatin1String(column);
    const std::optional<ExactDecimal> value = ExactDecimal::fromText(ticket.text(name));
    if (ticket.isNull(name) || !value)
        return {};
    return {false, *value};
}

// A purchase-price condition: the ticket's reading and the row's bounds for it.
struct Condition {
    const char *label;
    const char *reading;
    const char *from;
    const char *to;
};
// whyNot checks the bounds in this order and names the first that excludes a row; readingsAgainst
// prints them in the same order.
const Condition priceConditions[] = {{"N", "OBSAH_N", "n_od", "n_do"},
                                     {"objem", "OBJEM_HMOT", "objem_od", "objem_do"},
                                     {"síto", "PODIL_SITO", "sito_od", "sito_do"},
                                     {"nečistoty", "NECISTOTY", "necist_od", "necist_do"}};

// Finds the column by name, so the query's column order does not matter here; the partner result,
// by contrast, is read by position.
QString rowText(const db::ResultSet &rows, int row, const char *column)
{
    return rows.text(row, rows.columnIndex(QLatin1String(column)));
}

// Keeps references to the ticket, the look-ups and today, so it must not outlive them. m_lines is
// never cleared, so a second call to lines() would append every line again.
class Wording {
public:
    Wording(const tickets::TicketRow &ticket, const SettlementLookups &found,
            const QMap<QString, QString> &today)
        : m_ticket(ticket)
        , m_found(found)
        , m_today(today)
        , m_netto(decimalOr(ticket.text(QStringLiteral("NETTO"))))
        , m_moisture(reading(ticket, "VLHKOST"))
        , m_impurities(reading(ticket, "NECISTOTY"))
    {
    }

    // The order matters: deductions compares against m_base, which baseMoisture sets, and total
    // reads VYKUP and NC, which deductions and price kept. Moving a call earlier would make it
    // read 0.
    QStringList lines()
    {
        heading();
        partner();
        service(QStringLiteral("Sušení"), m_found.drying, m_moisture, QStringLiteral("vlhkost"),
                QStringLiteral("vlhkost neuvedena"), QStringLiteral("SUSENI"));
        service(QStringLiteral("Čištění"), m_found.cleaning, m_impurities,
                QStringLiteral("nečistoty"), QStringLiteral("nečistoty neuvedeny"),
                QStringLiteral("CISTENI"));
        baseMoisture();
        price();
        deductions();
        total();
        return m_lines;
    }

private:
    // " = result": the exact result, and where its column keeps fewer digits, the rounding and
    // the value kept (the server's; the same rounding of ours when the server wrote none).
    QString equals(const ExactDecimal &exact, const QString &column, const Unit &unit)
    {
        // The server's value wins; the exact result rounded to the unit's decimals is used only
        // when today lacks the column or its text does not parse. For example, a price of 99.99 at
        // rate 25.1235 is exactly 2512.098765, which does not fit 2 decimals, so the line names
        // "na haléře" and the kept value.
        const ExactDecimal kept = decimalOr(m_today.value(column), exact.rounded(unit.decimals));
        // Recording the kept value lets kept() and correction() continue from the number this line
        // ended with.
        m_kept.insert(column, kept);
        if (exact == kept)
            return QStringLiteral(" = ") + unit.shown(kept);
        return QStringLiteral(" = %1, zaokrouhleno %2 %3")
            .arg(unit.shown(exact), QString::fromUtf8(unit.rounding), unit.shown(kept));
    }

    // ": result" of a rule that gives nothing: what the server wrote (0 as it should be).
    QString nothing(const QString &column, const Unit &unit)
    {
        // When the server wrote nothing, decimalOr's default fallback makes the result 0; it is
        // recorded just as equals records its value.
        const ExactDecimal kept = decimalOr(m_today.value(column));
        m_kept.insert(column, kept);
        return QStringLiteral(": ") + unit.shown(kept);
    }

    // A column as the server wrote it, or as this explanation kept it.
    ExactDecimal kept(const QString &column) const
    {
        // Falls back to m_kept, and to 0 when neither holds the column, as QMap::value returns a
        // default-constructed value.
        return decimalOr(m_today.value(column), m_kept.value(column));
    }

    QString readingText(const Reading &value, const QString &name, const QString &missing) const
    {
        // A missing reading states the 0 % it was looked up as, so the reader sees why a
        // price-list row did or did not match.
        return value.missing ? missing + QStringLiteral(" (hledá se jako 0 %)")
                             : name + u' ' + percent(value.value);
    }

    void heading()
    {
        const QString commodity = m_ticket.text(QStringLiteral("KOMODITA"));
        // Whether netto is missing is decided by isNull, not by whether the text parsed.
        m_lines << QStringLiteral("Vážní list %1, komodita %2, netto %3")
                       .arg(m_ticket.text(QStringLiteral("CISLODOKLA")),
                            commodity.isEmpty() ? QStringLiteral("neuvedena") : commodity,
                            m_ticket.isNull(QStringLiteral("NETTO")) ? QStringLiteral("neuvedeno")
                                                                     : kilograms(m_netto));
    }

    void partner()
    {
        const auto orMissing = [](const QString &value) {
            // Blank or whitespace-only text counts as missing.
            return value.trimmed().isEmpty() ? QStringLiteral("neuvedeno") : value;
        };
        const QString code = m_ticket.text(QStringLiteral("KODPAR"));
        const QString who =
            code.isEmpty() ? QStringLiteral("Partner bez kódu") : QStringLiteral("Partner ") + code;
        const db::ResultSet &p = m_found.partner;
        // With a directory row, its first two columns are printed as IČO and DIČ; without one, the
        // ICO and DIC values in today are shown as they stand.
        if (p.rowCount() > 0)
            m_lines << QStringLiteral("%1 z adresáře: IČO %2, DIČ %3")
                           .arg(who, orMissing(p.text(0, 0)), orMissing(p.text(0, 1)));
        else
            m_lines << QStringLiteral("%1 v adresáři není: IČO a DIČ zůstávají, jak jsou (IČO "
                                      "%2, DIČ %3)")
                           .arg(who, orMissing(m_today.value(QStringLiteral("ICO"))),
                                orMissing(m_today.value(QStringLiteral("DIC"))));
    }

    void service(const QString &name, const db::ResultSet &rows, const Reading &value,
                 const QString &readingName, const QString &missing, const QString &column)
    {
        const QString shown = readingText(value, readingName, missing);
        // With no service row, the charge is whatever the server wrote, or 0 when it wrote
        // nothing.
        if (rows.rowCount() == 0) {
            m_lines << QStringLiteral("%1: %2 nespadá do žádného řádku ceníku služeb")
                               .arg(name, shown) +
                           nothing(column, Crowns);
            return;
        }
        // Only the first row is used. Netto in tonnes times the per-tonne price: 24 500 kg at
        // 40.00 Kč/t gives 24.5 × 40 = 980.00 Kč, exact at 2 decimals, so no rounding is named.
        const ExactDecimal price = decimalOr(rowText(rows, 0, "pc"));
        m_lines << QStringLiteral("%1: %2 v řádku ceníku služeb od %3 do %4 %: %5 × %6")
                           .arg(name, shown, decimalOr(rowText(rows, 0, "od")).shown(2),
                                decimalOr(rowText(rows, 0, "do")).shown(2), tonnes(m_netto),
                                perTonne(price)) +
                       equals(m_netto.shifted(3) * price, column, Crowns);
    }

    void baseMoisture()
    {
        const db::ResultSet &base = m_found.base;
        // m_base stays 0 here, so any moisture above 0 leads to a moisture deduction.
        if (base.rowCount() == 0) {
            m_lines << QStringLiteral("Ceník komoditu nezná: základní vlhkost 0 %");
            return;
        }
        const QString text = rowText(base, 0, "zakl_vlhkost");
        // A zakl_vlhkost that does not parse also gives 0, but only empty text is worded as
        // missing.
        m_base = decimalOr(text);
        m_lines << (text.isEmpty()
                        ? QStringLiteral("Základní vlhkost v prvním řádku ceníku komodity "
                                         "neuvedena: 0 %")
                        : QStringLiteral("Základní vlhkost %1 z prvního řádku ceníku komodity")
                              .arg(percent(m_base)));
    }

    QString readingsAgainst(const db::ResultSet &rows) const
    {
        QStringList parts;
        // The bounds come from the first price row, the same row price() takes its price from.
        for (const Condition &c : priceConditions) {
            const Reading value = reading(m_ticket, c.reading);
            parts << QStringLiteral("%1 %2 (%3–%4)")
                         .arg(QString::fromUtf8(c.label),
                              value.missing ? QStringLiteral("neuvedeno, hledá se jako 0")
                                            : value.value.shown(2),
                              decimalOr(rowText(rows, 0, c.from)).shown(2),
                              decimalOr(rowText(rows, 0, c.to)).shown(2));
        }
        return parts.join(QStringLiteral(", "));
    }

    // Why a row of the commodity's price list does not apply: its first bound the ticket misses.
    QString whyNot(const db::ResultSet &rows, int row) const
    {
        for (const Condition &c : priceConditions) {
            // A missing reading is compared as 0, Reading's default value; against a lower bound
            // of 0.50 it is reported as below that bound.
            const ExactDecimal value = reading(m_ticket, c.reading).value;
            const QString label = QString::fromUtf8(c.label);
            const std::optional<ExactDecimal> from =
                ExactDecimal::fromText(rowText(rows, row, c.from));
            const std::optional<ExactDecimal> to = ExactDecimal::fromText(rowText(rows, row, c.to));
            if (!from || !to)
                return label + QStringLiteral(": mez neuvedena");
            if (value < *from)
                return QStringLiteral("%1 %2 pod %3").arg(label, value.shown(2), from->shown(2));
            if (value > *to)
                return QStringLiteral("%1 %2 nad %3").arg(label, value.shown(2), to->shown(2));
        }
        // Reached only when the ticket lies within every bound of the row.
        return QStringLiteral("cena 0");
    }

    void noPriceRow()
    {
        const db::ResultSet &rows = m_found.base; // every row of the commodity
        QStringList why;
        // At most five rows are explained: with 8 rows, five reasons are followed by "a 3
        // dalších".
        const int shown = std::min(rows.rowCount(), 5);
        for (int row = 0; row < shown; ++row)
            why << QStringLiteral("řádek %1: %2").arg(row + 1).arg(whyNot(rows, row));
        if (rows.rowCount() > shown)
            why << QStringLiteral("a %1 dalších").arg(rows.rowCount() - shown);
        m_lines << QStringLiteral("Žádný řádek ceníku nevyhovuje (%1): cena 0,00 Kč/t")
                       .arg(rows.rowCount() == 0 ? QStringLiteral("ceník komoditu nezná")
                                                 : why.join(QStringLiteral("; ")));
        // NC is kept as 0, so the final line and total() show a zero price unless the server wrote
        // one.
        m_kept.insert(QStringLiteral("NC"), {});
    }

    void price()
    {
        const bool corrected = correctedByMoisture(m_ticket);
        const QString nc = QStringLiteral("NC");
        const db::ResultSet &p = m_found.price;
        if (p.rowCount() == 0) {
            noPriceRow();
        } else {
            // pc is rounded to 2 places and the rate to 4 before multiplying, so the printed
            // factors are exactly the ones multiplied.
            const ExactDecimal pc = decimalOr(rowText(p, 0, "pc")).rounded(2);
            const QString rateText = rowText(p, 0, "kurz");
            const ExactDecimal rate = decimalOr(rateText).rounded(4);
            const QString line =
                QStringLiteral("Cena z řádku ceníku pro %1: ").arg(readingsAgainst(p));
            // before the correction the price is the server's only where no correction follows
            const QString column = corrected ? QStringLiteral("NC před korekcí") : nc;
            // At a rate of exactly 1 there is no product to round, so equals is skipped and the
            // list price is kept as it is.
            if (rate == ExactDecimal::whole(1)) {
                m_lines << line + perTonne(pc);
                m_kept.insert(column, pc);
            } else {
                m_lines << line +
                               QStringLiteral("%1 za t v měně ceníku × kurz %2")
                                   .arg(pc.shown(2), rateText.isEmpty()
                                                         ? QStringLiteral("neuveden (0)")
                                                         : rate.shown(4)) +
                               equals(pc * rate, column, CrownsPerTonne);
            }
            if (corrected)
                m_kept.insert(nc, m_kept.value(column));
        }
        if (corrected)
            correction();
        // The price is worded as undetermined only when the server wrote no NC, the correction
        // applies and moisture is missing; otherwise the kept NC is printed.
        m_lines << (m_today.value(nc).isEmpty() && corrected && m_moisture.missing
                        ? QStringLiteral("Nákupní cena se neurčí: vlhkost neuvedena")
                        : QStringLiteral("Nákupní cena: ") + perTonne(kept(nc)));
    }

    void correction()
    {
        if (m_moisture.missing) {
            m_lines << QStringLiteral("Korekce „62“ potřebuje vlhkost, která není uvedena");
            return;
        }
        // Worked example: moisture 20 gives (30 − 20) × 1.68 + 100 = 116.8, and the price is
        // multiplied by factor.shifted(2), 1.168. The line prints the factor with shown(0), while
        // the product uses the exact factor.
        const ExactDecimal factor = (ExactDecimal::whole(30) - m_moisture.value) *
                                        *ExactDecimal::fromText(QStringLiteral("1.68")) +
                                    ExactDecimal::whole(100);
        const ExactDecimal before = m_kept.value(QStringLiteral("NC"));
        m_lines << QStringLiteral("Korekce „62“: (30 − %1) × 1,68 + 100 = %2 %; %3 × %2 %")
                           .arg(m_moisture.value.shown(2), factor.shown(0), perTonne(before)) +
                       equals(before * factor.shifted(2), QStringLiteral("NC"), CrownsPerTonne);
    }

    void deductions()
    {
        const QString impurityColumn = QStringLiteral("SRAZKA_NECI");
        const QString moistureColumn = QStringLiteral("SRAZKA_VLH");
        // For example, 24 500 kg × 2 % gives 490 kg, kept in whole kilograms.
        if (m_impurities.missing)
            m_lines << QStringLiteral("Srážka nečistot se neurčí: nečistoty neuvedeny");
        else
            m_lines << QStringLiteral("Srážka nečistot: %1 × %2")
                               .arg(kilograms(m_netto), percent(m_impurities.value)) +
                           equals(m_netto * m_impurities.value.shifted(2), impurityColumn,
                                  Kilograms);

        // Only the moisture above the base is deducted: 24 500 kg at 16 % against a base of 14 %
        // gives 24 500 × 0.02 = 490 kg.
        if (m_moisture.missing)
            m_lines << QStringLiteral("Srážka vlhkosti: vlhkost neuvedena") +
                           nothing(moistureColumn, Kilograms);
        else if (m_moisture.value <= m_base)
            m_lines << QStringLiteral("Srážka vlhkosti: vlhkost %1 nepřevyšuje základní %2")
                               .arg(percent(m_moisture.value), percent(m_base)) +
                           nothing(moistureColumn, Kilograms);
        else
            m_lines << QStringLiteral("Srážka vlhkosti: %1 × (%2 − %3) %")
                               .arg(kilograms(m_netto), m_moisture.value.shown(2),
                                    m_base.shown(2)) +
                           equals(m_netto * (m_moisture.value - m_base).shifted(2), moistureColumn,
                                  Kilograms);

        // Subtracts the kept deductions, not the exact ones, so the figure matches the server's
        // whole kilograms: 24 500 − 490 − 490 = 23 520 kg. A missing moisture contributes the
        // server's value or 0.
        if (m_impurities.missing)
            m_lines << QStringLiteral("Výkup se neurčí: nečistoty neuvedeny");
        else
            m_lines << QStringLiteral("Výkup: %1 − %2 − %3")
                               .arg(kilograms(m_netto), kilograms(kept(impurityColumn)),
                                    kilograms(kept(moistureColumn))) +
                           equals(m_netto - kept(impurityColumn) - kept(moistureColumn),
                                  QStringLiteral("VYKUP"), Kilograms);
    }

    bool totalDetermined() const
    {
        const bool corrected = correctedByMoisture(m_ticket);
        return !m_impurities.missing && !(corrected && m_moisture.missing);
    }

    void total()
    {
        // priceFound only chooses the wording of the reason; nothing is recomputed from it.
        const bool priceFound = m_found.price.rowCount() > 0;
        if (!totalDetermined()) {
            m_lines << QStringLiteral("Celkem bez ceny: ") + unpricedReason(m_ticket, priceFound);
            return;
        }
        const ExactDecimal purchased = kept(QStringLiteral("VYKUP"));
        const ExactDecimal price = kept(QStringLiteral("NC"));
        const QString why = !price.isZero() ? QString()
                            : priceFound    ? QStringLiteral(" – bez ceny: kurz 0")
                                         : QStringLiteral(" – bez ceny: žádný řádek ceníku "
                                                          "nevyhovuje");
        // Worked example: 23 520 kg at 2512.35 Kč/t is 23.52 × 2512.35 = 59090.472, more than 2
        // decimals, so the rounding to haléře is named.
        m_lines << QStringLiteral("Celkem: %1 × %2").arg(tonnes(purchased), perTonne(price)) +
                       equals(purchased.shifted(3) * price, QStringLiteral("NCCELKEM"), Crowns) +
                       why;
    }

    const tickets::TicketRow &m_ticket;
    const SettlementLookups &m_found;
    const QMap<QString, QString> &m_today;
    const ExactDecimal m_netto;
    const Reading m_moisture;
    const Reading m_impurities;
    // Set by baseMoisture; 0 until then.
    ExactDecimal m_base;
    // Column name → value each line ended with. It also holds "NC před korekcí", which the server
    // never writes, so that entry is always this file's own rounding.
    QMap<QString, ExactDecimal> m_kept;
    QStringList m_lines;
};

} // namespace

QStringList settlementLines(const tickets::TicketRow &ticket, const SettlementLookups &found,
                            const QMap<QString, QString> &today)
{
    // The temporary Wording lives only for this expression, while its references to the arguments
    // are still valid.
    return Wording(ticket, found, today).lines();
}

// Checks only whether the columns are null, in a fixed order. The result is empty when a price row
// was found and both readings are present.
QString unpricedReason(const tickets::TicketRow &ticket, bool priceFound)
{
    QStringList reasons;
    if (ticket.isNull(QStringLiteral("NECISTOTY")))
        reasons << QStringLiteral("nečistoty neuvedeny");
    if (correctedByMoisture(ticket) && ticket.isNull(QStringLiteral("VLHKOST")))
        reasons << QStringLiteral("vlhkost neuvedena (korekce „62“)");
    if (!priceFound)
        reasons << QStringLiteral("bez ceníku");
    return reasons.join(QStringLiteral(", "));
}

} // namespace pricing
