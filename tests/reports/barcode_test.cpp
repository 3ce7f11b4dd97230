#include "reports/barcode.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

QString humanReadable(const BarcodeSymbol &symbol)
{
    QString text;
    for (const BarcodeSymbol::Text &part : symbol.texts)
        text += part.text;
    return text.remove(u' ');
}

} // namespace

// EAN codes keep to their symbology: the check digit computed for data without it, checked for
// data with it, anything else refused and told (five digits are not an EAN-5 add-on).
TEST(Barcode, eanCodesKeepToTheirSymbology)
{
    const struct {
        BarcodeKind kind;
        const char *data;
        const char *printed; // the digits under the bars; empty: refused
    } cases[] = {
        {BarcodeKind::Ean13, "590123412345", "5901234123457"},
        {BarcodeKind::Ean13, "5901234123457", "5901234123457"},
        {BarcodeKind::Ean13, "12345", ""},
        {BarcodeKind::Ean13, "59012341234X", ""},
        {BarcodeKind::Ean13, "5901234123450", ""}, // a wrong check digit
        {BarcodeKind::Ean8, "9638507", "96385074"},
        {BarcodeKind::Ean8, "963850", ""},
    };
    for (const auto &c : cases) {
        const BarcodeSymbol symbol =
            encodeBarcode(c.kind, QString::fromLatin1(c.data), true, false);
        if (*c.printed) {
            EXPECT_EQ(symbol.error, QString()) << c.data;
            EXPECT_EQ(humanReadable(symbol), QLatin1String(c.printed)) << c.data;
            EXPECT_FALSE(symbol.bars.empty()) << c.data;
        } else {
            EXPECT_FALSE(symbol.error.isEmpty()) << c.data;
            EXPECT_TRUE(symbol.bars.empty()) << c.data;
        }
    }
    EXPECT_TRUE(encodeBarcode(BarcodeKind::Ean13, QStringLiteral("12345"), true, true)
                    .error.startsWith(QStringLiteral("EAN-13 potřebuje 12 nebo 13 číslic")));
}
