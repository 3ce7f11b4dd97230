/*
 * Checks two pieces of regional handling: regional::typedNumber, which turns what a user typed
 * into the stored number text for a given locale or refuses it, and app::workstationLocale, which
 * picks a locale from the workstation's setting and the system's locale. Each table row pairs an
 * input with the result it must give.
 */
#include "app/regionalformat.h"
#include "app/workstationlocale.h"
#include "support/printers.h"

#include <gtest/gtest.h>

TEST(RegionalFormat, typedNumbersAreReadInTheWorkstationsFormatOrNotAtAll)
{
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const QLocale german(QLocale::German, QLocale::Germany);
    // An empty optional means the input is refused, while a present but empty QString means
    // nothing was typed; the empty-input row keeps the two apart. In Czech a space or no-break
    // space groups digits, and in German a point does.
    const struct {
        QLocale locale;
        QString typed;
        std::optional<QString> stored;
    } cases[] = {
        {czech, QStringLiteral("1 234,50"), QStringLiteral("1234.50")},
        {czech, QString::fromUtf8("12\u00a0345"), QStringLiteral("12345")},
        {czech, QStringLiteral("-0,5"), QStringLiteral("-0.5")},
        {czech, QStringLiteral(",5"), QStringLiteral("0.5")},
        {czech, QStringLiteral("24.35"), QStringLiteral("24.35")}, // the keypad's point
        {czech, QStringLiteral(""), QString()},
        {czech, QStringLiteral("abc"), std::nullopt},
        {czech, QStringLiteral("12,5 t"), std::nullopt},
        {czech, QStringLiteral("1e400"), std::nullopt},
        {czech, QStringLiteral("1,2,3"), std::nullopt},
        {czech, QStringLiteral("-"), std::nullopt},
        {german, QStringLiteral("1.234,5"), QStringLiteral("1234.5")},
    };
    for (const auto &c : cases) {
        // The typed text goes into the failure message, so a failing row names itself.
        EXPECT_EQ(regional::typedNumber(c.typed, c.locale), c.stored) << c.typed.toStdString();
    }
}

TEST(RegionalFormat, aWorkstationWithoutALocaleCountsAsCzechAndTheSettingWins)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // With no setting and the C locale, as a service's environment may have, the Czech default is
    // used. With no setting, a real system locale wins. An unreadable setting such as xx also
    // falls back to the system locale.
    EXPECT_EQ(app::workstationLocale({}, QLocale::c()).name(), QStringLiteral("cs_CZ"));
    EXPECT_EQ(app::workstationLocale({}, german).name(), QStringLiteral("de_DE"));
    EXPECT_EQ(app::workstationLocale(QStringLiteral("de_DE"), QLocale::c()).name(),
              QStringLiteral("de_DE"));
    EXPECT_EQ(app::workstationLocale(QStringLiteral("xx"), german).name(), QStringLiteral("de_DE"));
}
