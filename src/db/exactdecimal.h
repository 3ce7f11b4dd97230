#pragma once

#include <QLocale>
#include <QString>
#include <compare>
#include <optional>

namespace db {

// A decimal number held exactly, as the server's DECIMAL arithmetic holds it: a product keeps
// every digit, a division by a power of ten only moves the point, and rounding goes half away
// from zero. What the explanation of a price shows between the server's own results.
class ExactDecimal {
public:
    ExactDecimal() = default;
    // The server's form: an optional minus, digits, an optional point and decimals. Anything
    // else, an empty text included, gives no number.
    static std::optional<ExactDecimal> fromText(const QString &text);
    static ExactDecimal whole(qint64 value);

    ExactDecimal operator+(const ExactDecimal &other) const;
    ExactDecimal operator-(const ExactDecimal &other) const;
    ExactDecimal operator*(const ExactDecimal &other) const;
    // This number divided by 10 to the `power`: per cent (2), per tonne from kilograms (3).
    ExactDecimal shifted(int power) const;
    ExactDecimal rounded(int decimals) const;

    std::strong_ordering operator<=>(const ExactDecimal &other) const;
    bool operator==(const ExactDecimal &other) const { return (*this <=> other) == 0; }
    bool isZero() const { return m_units == 0; }
    int scale() const { return m_scale; } // decimals held, trailing zeros included

    // Every significant digit, at least `minDecimals` decimals, in the workstation's form
    // ("1 552,15959" with minDecimals 2; "10,123" for a weight in tonnes with 3).
    QString shown(int minDecimals, const QLocale &locale = QLocale()) const;

private:
    __extension__ using Units = __int128;
    ExactDecimal(Units units, int scale);
    static Units powerOfTen(int power);
    Units unitsAt(int scale) const; // the same value with `scale` decimals (scale ≥ m_scale)

    Units m_units = 0; // the number times 10 to the m_scale
    int m_scale = 0;
};

} // namespace db
