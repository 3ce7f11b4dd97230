#pragma once

#include <QRectF>
#include <QString>
#include <vector>

namespace reports {

// The symbologies templates use, drawn by libzint.
enum class BarcodeKind {
    Code128,
    Code39,
    Code39Extended,
    Code93,
    Codabar,
    Ean13,
    Ean8,
    UpcA,
    UpcE,
    Interleaved2of5,
    Qr,
    Pdf417,
    DataMatrix
};

// A bar code's kind by the name a template gives it (`bcCode128`, `bcCodeEAN13`, `bcCodeQR`…);
// false for one it does not know.
bool barcodeKindOf(const QString &name, BarcodeKind &kind);

// An encoded symbol in modules: the dark rectangles, the human-readable texts, the size.
struct BarcodeSymbol {
    struct Text {
        QPointF position; // the baseline's middle
        double size = 0;  // font height in modules
        QString text;
    };
    QSizeF size;
    std::vector<QRectF> bars;
    std::vector<Text> texts;
    bool twoDimensional = false;
    QString error; // why the data cannot be encoded; nothing else is set then
};

// `data` encoded as `kind`, with its text under the bars where the kind has one and `withText`.
// A check digit is computed when `addCheckDigit` (EAN and UPC data then lack it).
BarcodeSymbol encodeBarcode(BarcodeKind kind, const QString &data, bool withText,
                            bool addCheckDigit);

} // namespace reports
