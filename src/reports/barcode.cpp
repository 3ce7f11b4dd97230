/*
 * Turns a report's barcode type name into a BarcodeKind and renders the data with zint into vector
 * geometry. encodeBarcode checks EAN data, picks the zint symbology, encodes and copies the bars
 * and texts into a BarcodeSymbol. Every failure is returned in result.error with no geometry. The
 * unique_ptr frees the zint symbol on each return path.
 */
#include "barcode.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace reports {

bool barcodeKindOf(const QString &name, BarcodeKind &kind)
{
    // Names match case-sensitively, and the three Code128 variants collapse into one kind. An
    // unknown name leaves kind untouched and returns false.
    static const QHash<QString, BarcodeKind> kinds{
        {"bcCode128", BarcodeKind::Code128},
        {"bcCode128A", BarcodeKind::Code128},
        {"bcCode128B", BarcodeKind::Code128},
        {"bcCode128C", BarcodeKind::Code128},
        {"bcCode39", BarcodeKind::Code39},
        {"bcCode39Extended", BarcodeKind::Code39Extended},
        {"bcCode93", BarcodeKind::Code93},
        {"bcCodeCodabar", BarcodeKind::Codabar},
        {"bcCodeEAN13", BarcodeKind::Ean13},
        {"bcCodeEAN8", BarcodeKind::Ean8},
        {"bcCodeUPC_A", BarcodeKind::UpcA},
        {"bcCodeUPC_E0", BarcodeKind::UpcE},
        {"bcCode_2_5_interleaved", BarcodeKind::Interleaved2of5},
        {"bcCodeQR", BarcodeKind::Qr},
        {"bcCodePDF417", BarcodeKind::Pdf417},
        {"bcCodeDataMatrix", BarcodeKind::DataMatrix}};
    const auto found = kinds.constFind(name);
    if (found == kinds.constEnd())
        return false;
    kind = *found;
    return true;
}

namespace {

int symbologyOf(BarcodeKind kind, bool addCheckDigit)
{
    switch (kind) {
    case BarcodeKind::Code128: return BARCODE_CODE128;
    case BarcodeKind::Code39: return BARCODE_CODE39;
    case BarcodeKind::Code39Extended: return BARCODE_EXCODE39;
    case BarcodeKind::Code93: return BARCODE_CODE93;
    case BarcodeKind::Codabar: return BARCODE_CODABAR;
    case BarcodeKind::Ean13:
    // In zint, the plain EAN and UPC symbologies compute the check digit, while the _CHK ones
    // expect it in the data and verify it.
    case BarcodeKind::Ean8: return addCheckDigit ? BARCODE_EANX : BARCODE_EANX_CHK;
    case BarcodeKind::UpcA: return addCheckDigit ? BARCODE_UPCA : BARCODE_UPCA_CHK;
    case BarcodeKind::UpcE: return addCheckDigit ? BARCODE_UPCE : BARCODE_UPCE_CHK;
    case BarcodeKind::Interleaved2of5: return BARCODE_C25INTER;
    case BarcodeKind::Qr: return BARCODE_QRCODE;
    case BarcodeKind::Pdf417: return BARCODE_PDF417;
    case BarcodeKind::DataMatrix: return BARCODE_DATAMATRIX;
    }
    // Reached only for a value outside the enumerators.
    return BARCODE_CODE128;
}

// EAN-13 and EAN-8 take their digits without or with the check digit (computed, or checked);
// other data is refused, so that it is never encoded as another symbology (five digits would be
// an EAN-5 add-on).
struct EanLength {
    BarcodeKind kind;
    int digits; // with the check digit
    const char *name;
};
constexpr EanLength eanLengths[] = {{BarcodeKind::Ean13, 13, "EAN-13"},
                                    {BarcodeKind::Ean8, 8, "EAN-8"}};

// For other kinds the loop matches nothing and returns empty. EAN-8 accepts 7 or 8 digits:
// "1234567" passes, while "12345" and "12A4567" are refused; empty data is refused too.
QString eanFault(BarcodeKind kind, const QString &data)
{
    for (const EanLength &ean : eanLengths) {
        if (ean.kind != kind)
            continue;
        const bool digits =
            std::all_of(data.begin(), data.end(), [](QChar c) { return c.isDigit(); });
        if (!digits || (data.size() != ean.digits && data.size() != ean.digits - 1))
            return QStringLiteral("%1 potřebuje %2 nebo %3 číslic, ne \"%4\"")
                .arg(QLatin1String(ean.name))
                .arg(ean.digits - 1)
                .arg(ean.digits)
                .arg(data);
    }
    return {};
}

// Thirteen digits for EAN-13 (8 for EAN-8) means the data carries its check digit; one fewer means
// zint must add it.
bool carriesCheckDigit(BarcodeKind kind, const QString &data)
{
    for (const EanLength &ean : eanLengths)
        if (ean.kind == kind)
            return data.size() == ean.digits;
    return false;
}

} // namespace

BarcodeSymbol encodeBarcode(BarcodeKind kind, const QString &data, bool withText,
                            bool addCheckDigit)
{
    BarcodeSymbol result;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                       ZBarcode_Delete);
    if (!symbol) {
        result.error = QStringLiteral("kód nelze vytvořit");
        return result;
    }
    if (const QString fault = eanFault(kind, data); !fault.isEmpty()) {
        result.error = fault;
        return result;
    }
    const bool ean = kind == BarcodeKind::Ean13 || kind == BarcodeKind::Ean8;
    // For EAN the caller's addCheckDigit is ignored, and the data's length decides.
    symbol->symbology = symbologyOf(kind, ean ? !carriesCheckDigit(kind, data) : addCheckDigit);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = withText ? 1 : 0;
    const QByteArray bytes = data.toUtf8();
    // Only data of other kinds can still be empty here; it is stopped before zint sees it.
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("prázdná data");
        return result;
    }
    const int encoded =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                        int(bytes.size()));
    // Return codes below ZINT_ERROR are warnings and let the symbol through. The vector is built
    // with rotation 0, and on failure errtxt carries zint's message.
    if (encoded >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR ||
        !symbol->vector) {
        result.error = QString::fromUtf8(symbol->errtxt);
        return result;
    }
    const zint_vector &vector = *symbol->vector;
    result.size = QSizeF(vector.width, vector.height);
    // zint returns its shapes as linked lists; they are copied in zint's own units, and size gives
    // the frame they fit in.
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
        result.bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string *s = vector.strings; s; s = s->next)
        result.texts.push_back(
            {QPointF(s->x, s->y), s->fsize,
             QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length)});
    result.twoDimensional =
        kind == BarcodeKind::Qr || kind == BarcodeKind::Pdf417 || kind == BarcodeKind::DataMatrix;
    return result;
}

} // namespace reports
