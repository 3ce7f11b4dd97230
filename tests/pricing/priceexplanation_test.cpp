// "Rozpis ceny" read as a farmer reads it: every printed equation is recomputed from the figures
// printed on its left, every rounding from the figure before it, and the figures the explanation
// ends with are those the settlement writes, worked out by hand.
#include "app/regionalformat.h"
#include "db/connection.h"
#include "db/cp1250.h"
#include "db/exactdecimal.h"
#include "db/scriptrunner.h"
#include "pricing/priceassignment.h"
#include "pricing/priceexplanation.h"
#include "support/testdatabase.h"
#include "tickets/changehistory.h"
#include "tickets/ticketrow.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using db::ExactDecimal;

const char *const lists =
    "insert into vazlabcenik (id, KOMODITA, N_OD, N_DO, OBJEM_OD, OBJEM_DO, SITO_OD, SITO_DO, "
    "NECIST_OD, NECIST_DO, ZAKL_VLHKOST, PC, KURZ) values "
    "(1, '62', 0, 99, 0, 99, 0, 100, 0, 3, 14, 5400, 1),"
    "(2, '71', 0, 99, 0, 99, 0, 100, 0, 5, 13.5, 195, 24.35),"    // a list in euros
    "(3, '72', 0, 99, 0, 99, 0, 100, 0, 5, 14, 210.55, 24.3517)," // a rate that rounds
    "(4, '61', 11, 14, 0, 99, 0, 100, 0, 3, 14, 5000, 1),"
    "(5, '61', 0, 99, 0, 99, 0, 100, 3.01, 6, 14, 4500, 1);"
    "insert into vazlabcens (KOMODITA, OD, DO, PC, SLUZBA) values "
    "('61,62,71,72', 14.01, 20, 153.33, 'S'), ('61,62,71,72', 2.01, 5, 80, 'Č');"
    "insert into adresar (kodpar, ico, kod_platce) values "
    "('20001', '12345678', 'CZ12345678'), ('20002', '87654321', '');";

struct Ticket {
    int number;
    const char *values; // KODPAR, KOMODITA, NETTO, VLHKOST, NECISTOTY, OBSAH_N
    // ICO|DIC|SUSENI|CISTENI|NC|KURZ|SRAZKA_NECI|SRAZKA_VLH|VYKUP|NCCELKEM, worked out by hand
    // ("-" where the settlement leaves the column empty)
    const char *settled;
};

const Ticket handComputed[] = {
    // "62": every step rounds; the factor keeps all its digits
    {1, "'20001', '62', 10123, 17.40, 2.30, 12.5",
     "12345678|CZ12345678|1552.16|809.84|6543.07|1.0000|233.00|344.00|9546.00|62460.15"},
    // a list in euros; an empty DIČ in the address book
    {2, "'20002', '71', 8765, 15.00, 1.00, 12",
     "87654321||1343.94|0.00|4748.25|24.3500|88.00|131.00|8546.00|40578.54"},
    // a rate whose product rounds; a total ending in exactly half a haléř; partner not in the book
    {3, "'99999', '72', 12000, 14.00, 0.50, 12",
     "OLD|OLDD|0.00|0.00|5127.25|24.3517|60.00|0.00|11940.00|61219.37"},
    // no moisture: looked up as 0, never shown as 0
    {4, "'20001', '61', 20000, null, 1.00, 12",
     "12345678|CZ12345678|0.00|0.00|5000.00|1.0000|200.00|0.00|19800.00|99000.00"},
    // no impurities: a price, but no deduction, purchase or total
    {5, "'20001', '61', 15000, 16.00, null, 12",
     "12345678|CZ12345678|2299.95|0.00|5000.00|1.0000|-|300.00|-|-"},
    // impurities above every row of the commodity
    {6, "'20001', '61', 10000, 15.00, 7.00, 12",
     "12345678|CZ12345678|1533.30|0.00|0.00|0.0000|700.00|100.00|9200.00|0.00"},
    // the first row misses by nitrogen, the second applies
    {7, "'20001', '61', 10000, 12.00, 4.00, 10",
     "12345678|CZ12345678|0.00|800.00|4500.00|1.0000|400.00|0.00|9600.00|43200.00"},
    // "62" above 30 % moisture lowers the price
    {8, "'20001', '62', 5000, 31.50, 2.00, 12",
     "12345678|CZ12345678|0.00|0.00|5263.92|1.0000|100.00|875.00|4025.00|21187.28"},
    // "62" without moisture has no price
    {9, "'20001', '62', 8000, null, 1.00, 12",
     "12345678|CZ12345678|0.00|0.00|-|1.0000|80.00|0.00|7920.00|-"},
    // readings on the bounds of both service rows; a deduction of exactly half a kilogram
    {10, "'20001', '71', 7310, 20.00, 5.00, 12",
     "12345678|CZ12345678|1120.84|584.80|4748.25|24.3500|366.00|475.00|6469.00|30716.43"},
};

// The arithmetic of one printed equation "left = right": numbers in the workstation's form,
// × + − and brackets; a per cent sign divides what stands before it by a hundred; words and
// units between the numbers are read past.
class Equation {
public:
    explicit Equation(const QString &text)
        : m_text(text)
    {
    }

    std::optional<ExactDecimal> value()
    {
        const std::optional<ExactDecimal> out = sum();
        return m_at == m_text.size() ? out : std::nullopt;
    }

private:
    void skipWords()
    {
        static const QString operators = QStringLiteral("×+−()%");
        while (m_at < m_text.size() && !m_text[m_at].isDigit() && !operators.contains(m_text[m_at]))
            ++m_at;
    }
    bool take(QChar c)
    {
        skipWords();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::optional<ExactDecimal> sum()
    {
        std::optional<ExactDecimal> out = product();
        for (bool adding = true; out && ((adding = take(u'+')) || take(u'−'));) {
            const std::optional<ExactDecimal> next = product();
            out = next ? std::optional(adding ? *out + *next : *out - *next) : std::nullopt;
        }
        return out;
    }
    std::optional<ExactDecimal> product()
    {
        std::optional<ExactDecimal> out = factor();
        while (out && take(u'×')) {
            const std::optional<ExactDecimal> next = factor();
            out = next ? std::optional(*out * *next) : std::nullopt;
        }
        return out;
    }
    std::optional<ExactDecimal> factor()
    {
        std::optional<ExactDecimal> out;
        if (take(u'(')) {
            out = sum();
            if (!take(u')'))
                return std::nullopt;
        } else {
            skipWords();
            static const QRegularExpression number(QStringLiteral("\\G\\d[\\d\u00A0]*(,\\d+)?"));
            const QRegularExpressionMatch match = number.match(m_text, m_at);
            if (!match.hasMatch())
                return std::nullopt;
            m_at += match.capturedLength();
            out = ExactDecimal::fromText(match.captured().remove(QChar(0xA0)).replace(u',', u'.'));
        }
        if (out && take(u'%'))
            out = out->shifted(2);
        return out;
    }

    QString m_text;
    qsizetype m_at = 0;
};

std::optional<ExactDecimal> evaluate(const QString &text)
{
    return Equation(text).value();
}

// Recomputes every equation of the lines; gives how many it checked.
int checkArithmetic(const QStringList &lines)
{
    static const QRegularExpression rounded(
        QStringLiteral("^(.*), zaokrouhleno (na haléře|na celé kg) (.*)$"));
    int checked = 0;
    for (const QString &line : lines) {
        for (const QString &segment : line.split(QStringLiteral("; "))) {
            const qsizetype equals = segment.indexOf(QStringLiteral(" = "));
            if (equals < 0)
                continue;
            QString left = segment.left(equals);
            left = left.mid(left.lastIndexOf(QStringLiteral(": ")) + 1);
            QString right = segment.mid(equals + 3).section(QStringLiteral(" – "), 0, 0);
            QString kept;
            const QRegularExpressionMatch match = rounded.match(right);
            if (match.hasMatch()) {
                right = match.captured(1);
                kept = match.captured(3);
            }
            // "(30 − 17,40) × 1,68 + 100 = 121,168 %": the per cent is the result's unit
            if (!left.contains(u'%') && right.endsWith(u'%'))
                right.chop(1);
            const std::optional<ExactDecimal> computed = evaluate(left);
            const std::optional<ExactDecimal> printed = evaluate(right);
            EXPECT_TRUE(computed && printed && *computed == *printed)
                << "does not add up: " << segment.toStdString();
            if (!kept.isEmpty()) {
                const int decimals = match.captured(2) == QStringLiteral("na haléře") ? 2 : 0;
                const std::optional<ExactDecimal> result = evaluate(kept);
                EXPECT_TRUE(printed && result && printed->rounded(decimals) == *result)
                    << "rounded wrongly: " << segment.toStdString();
            }
            ++checked;
        }
    }
    return checked;
}

// The figure a line of the explanation ends with ("Výkup: … = 9 546 kg" gives 9546).
ExactDecimal lastFigure(const QStringList &lines, const QString &start)
{
    for (const QString &line : lines) {
        if (!line.startsWith(start))
            continue;
        static const QRegularExpression figure(QStringLiteral("(\\d[\\d\u00A0]*(?:,\\d+)?) \\S+$"));
        const QRegularExpressionMatch match =
            figure.match(line.section(QStringLiteral(" – "), 0, 0));
        if (match.hasMatch())
            return *evaluate(match.captured(1));
    }
    ADD_FAILURE() << "no line " << start.toStdString() << " in\n"
                  << lines.join(u'\n').toStdString();
    return {};
}

} // namespace

class PriceExplanationTest : public ::testing::Test {
protected:
    TestDatabase database;
    db::Connection connection;
    QLocale before;
    QScopeGuard<std::function<void()>> putLocaleBack{[this] { QLocale::setDefault(before); }};

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        connection.setSettings(database.settings());
        db::runScript(database.connection(),
                      db::Script::fromText(cp1250::encode(QString::fromUtf8(lists))));
        for (const Ticket &t : handComputed)
            database.connection().exec(
                QStringLiteral("insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, KODPAR, "
                               "KOMODITA, NETTO, VLHKOST, NECISTOTY, OBSAH_N, OBJEM_HMOT, "
                               "PODIL_SITO, ICO, DIC) values (%1, curdate(), '01 Příjem', %2, "
                               "78, 50, 'OLD', 'OLDD')")
                    .arg(t.number)
                    .arg(QLatin1String(t.values)));
    }

    tickets::TicketId idOf(int number)
    {
        return database
            .scalar(QStringLiteral("select id from vazlab where cislodokla=%1").arg(number))
            .toLongLong();
    }
    pricing::PriceExplanation explain(int number)
    {
        const db::ResultSet row =
            pricing::ticketById(connection, QStringLiteral("vazlab"), idOf(number));
        return pricing::explainSettlement(connection, tickets::TicketRow(row, 0),
                                          QStringLiteral("vazlab"));
    }
    QString settled(int number)
    {
        return database.scalar(
            QStringLiteral("select concat_ws('|', ICO, DIC, ifnull(SUSENI, '-'), ifnull(CISTENI, "
                           "'-'), ifnull(NC, '-'), ifnull(KURZ, '-'), ifnull(SRAZKA_NECI, '-'), "
                           "ifnull(SRAZKA_VLH, '-'), ifnull(VYKUP, '-'), ifnull(NCCELKEM, '-')) "
                           "from vazlab where cislodokla=%1")
                .arg(number));
    }
    void settleAll()
    {
        QList<tickets::TicketId> ids;
        for (const Ticket &t : handComputed)
            ids << idOf(t.number);
        pricing::settleTickets(connection, ids, false);
    }
};

TEST_F(PriceExplanationTest, everyPrintedLineAddsUpAndEndsWithWhatTheSettlementWrites)
{
    std::map<int, QStringList> explained;
    for (const Ticket &t : handComputed) {
        explained[t.number] = explain(t.number).lines;
        const QStringList &lines = explained[t.number];
        EXPECT_GE(checkArithmetic(lines), 2) << lines.join(u'\n').toStdString();
        // each line takes the figures of the lines before it as they are printed
        if (!lines.filter(QStringLiteral("Výkup: ")).isEmpty()) {
            const QString purchase = lines.filter(QStringLiteral("Výkup: ")).first();
            const ExactDecimal netto = lastFigure(lines, QStringLiteral("Vážní list"));
            const ExactDecimal impurity = lastFigure(lines, QStringLiteral("Srážka nečistot"));
            const ExactDecimal moisture = lastFigure(lines, QStringLiteral("Srážka vlhkosti"));
            EXPECT_EQ(*evaluate(purchase.section(u':', 1).section(QStringLiteral(" = "), 0, 0)),
                      netto - impurity - moisture)
                << purchase.toStdString();
        }
        if (const QStringList total = lines.filter(QStringLiteral("Celkem: ")); !total.isEmpty()) {
            const ExactDecimal purchased = lastFigure(lines, QStringLiteral("Výkup: "));
            const ExactDecimal price = lastFigure(lines, QStringLiteral("Nákupní cena: "));
            EXPECT_EQ(
                *evaluate(total.first().section(u':', 1).section(QStringLiteral(" = "), 0, 0)),
                purchased.shifted(3) * price)
                << total.first().toStdString();
        }
    }
    settleAll();
    for (const Ticket &t : handComputed) {
        EXPECT_EQ(settled(t.number), QString::fromLatin1(t.settled)) << "ticket " << t.number;
        // the explanation ends with the settlement's own figures
        const QStringList &lines = explained[t.number];
        const QStringList columns = QString::fromLatin1(t.settled).split(u'|');
        if (columns[9] != QStringLiteral("-")) {
            EXPECT_EQ(lastFigure(lines, QStringLiteral("Celkem: ")),
                      *ExactDecimal::fromText(columns[9]))
                << "ticket " << t.number;
        }
        if (columns[4] != QStringLiteral("-")) {
            EXPECT_EQ(lastFigure(lines, QStringLiteral("Nákupní cena: ")),
                      *ExactDecimal::fromText(columns[4]))
                << "ticket " << t.number;
        }
    }
}

// What is missing is said to be missing, and a total without a price says why.
TEST_F(PriceExplanationTest, missingValuesAndPricesWithoutARowAreSaid)
{
    const auto has = [&](int number, const char *text) {
        const QStringList lines = explain(number).lines;
        EXPECT_TRUE(lines.join(u'\n').contains(QString::fromUtf8(text)))
            << "ticket " << number << " lacks \"" << text << "\":\n"
            << lines.join(u'\n').toStdString();
    };
    has(1, "Korekce „62“: (30 − 17,40) × 1,68 + 100 = 121,168 %; 5\u00A0400,00 Kč/t × 121,168 % "
           "= 6\u00A0543,072 Kč/t, zaokrouhleno na haléře 6\u00A0543,07 Kč/t");
    has(2, "Partner 20002 z adresáře: IČO 87654321, DIČ neuvedeno");
    has(2, "195,00 za t v měně ceníku × kurz 24,3500 = 4\u00A0748,25 Kč/t");
    has(3, "Partner 99999 v adresáři není: IČO a DIČ zůstávají, jak jsou (IČO OLD, DIČ OLDD)");
    has(4, "Sušení: vlhkost neuvedena (hledá se jako 0 %) nespadá do žádného řádku ceníku služeb");
    has(4, "Srážka vlhkosti: vlhkost neuvedena: 0 kg");
    has(5, "Srážka nečistot se neurčí: nečistoty neuvedeny");
    has(5, "Celkem bez ceny: nečistoty neuvedeny");
    has(6, "Žádný řádek ceníku nevyhovuje (řádek 1: nečistoty 7,00 nad 3,00; řádek 2: nečistoty "
           "7,00 nad 6,00): cena 0,00 Kč/t");
    has(6, " = 0,00 Kč – bez ceny: žádný řádek ceníku nevyhovuje");
    has(9, "Nákupní cena se neurčí: vlhkost neuvedena");
    has(9, "Celkem bez ceny: vlhkost neuvedena (korekce „62“)");
    for (const int number : {4, 9})
        EXPECT_FALSE(explain(number).lines.join(u'\n').contains(QStringLiteral("vlhkost 0,00")));
}

// After the lists change, every column the settlement would write otherwise is named with the
// value it holds and today's; when the prices were set is the settlement's time, not a later
// change's.
TEST_F(PriceExplanationTest, everyColumnTodaysListsChangeIsNamedAndThePricingTimeIsKept)
{
    settleAll();
    database.connection().exec(
        QStringLiteral("update vazlabzmeny set cas='2026-01-05 08:00:00' where akce='cena'"));
    database.connection().exec(QStringLiteral(
        "update vazlab set DATCASVST='2026-02-01 09:30:00', CISLOFAKT='F1' where cislodokla=1"));
    for (const char *change : {"update vazlabcens set PC=160 where SLUZBA='S'",
                               "update vazlabcenik set ZAKL_VLHKOST=15 where id=1",
                               "update adresar set kod_platce='CZ99' where kodpar='20001'"})
        database.connection().exec(QString::fromUtf8(change));
    const pricing::PriceExplanation again = explain(1);
    const QStringList lines = again.lines;
    const QString priced =
        QStringLiteral("Oceněno %1 (stanice ")
            .arg(regional::formatDateTime(QDateTime(QDate(2026, 1, 5), QTime(8, 0))));
    EXPECT_EQ(lines.filter(priced).size(), 1) << lines.join(u'\n').toStdString();
    const QStringList changed =
        lines.mid(lines.indexOf(QStringLiteral("Dnešní ceníky by daly jiné hodnoty:")) + 1);
    EXPECT_EQ(changed,
              (QStringList{QStringLiteral("  DIČ (DIC): „CZ12345678“ → „CZ99“"),
                           QStringLiteral("  Sušení (SUSENI): 1\u00A0552,16 → 1\u00A0619,68"),
                           QStringLiteral("  Srážka vlhkosti (SRAZKA_VLH): 344,00 → 243,00"),
                           QStringLiteral("  Výkup (VYKUP): 9\u00A0546,00 → 9\u00A0647,00"),
                           QStringLiteral("  Nákup celkem (NCCELKEM): 62\u00A0460,15 → "
                                          "63\u00A0121,00")}))
        << lines.join(u'\n').toStdString();
}

// A price beyond what its column holds is refused, not stored as the column's largest value:
// the ticket keeps what it had and is told with the reason; those after it are settled.
TEST_F(PriceExplanationTest, aPriceTheColumnCannotHoldLeavesTheTicketUnsettledAndSaysWhy)
{
    database.connection().exec(
        QStringLiteral("insert into vazlabcenik (KOMODITA, N_OD, N_DO, OBJEM_OD, OBJEM_DO, "
                       "SITO_OD, SITO_DO, NECIST_OD, NECIST_DO, ZAKL_VLHKOST, PC, KURZ) values "
                       "('99', 0, 99, 0, 99, 0, 100, 0, 5, 14, 9999999999, 2)"));
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, KOMODITA, NETTO, VLHKOST, NECISTOTY, NC) values "
        "(50, curdate(), '99', 1000, 14, 1, 123.45)"));
    const QList<pricing::UnpricedTicket> unpriced =
        pricing::settleTickets(connection, {idOf(50), idOf(1)}, false);
    ASSERT_EQ(unpriced.size(), 1);
    EXPECT_EQ(unpriced[0].number, QStringLiteral("50"));
    EXPECT_EQ(unpriced[0].reason,
              QStringLiteral("neoceněn, hodnota sloupce NC je mimo jeho rozsah"));
    EXPECT_EQ(database.scalar(QStringLiteral("select concat_ws('|', NC, ifnull(NCCELKEM, '-')) "
                                             "from vazlab where cislodokla=50")),
              QStringLiteral("123.45|-"));
    EXPECT_EQ(settled(1), QString::fromLatin1(handComputed[0].settled));
    EXPECT_TRUE(explain(50).lines.contains(
        QStringLiteral("Ocenění by server odmítl (hodnota sloupce NC je mimo jeho rozsah): vážní "
                       "list zůstane, jak je.")));
}
