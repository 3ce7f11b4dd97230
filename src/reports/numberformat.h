#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The number and date formats report templates use: Delphi's Format specifiers (%n, %f, %g,
// %e, %d, %u, %x, %m), FormatFloat pictures (#,##0.00) and FormatDateTime patterns
// (dd.mm.yyyy hh:nn). Separators come from the workstation's locale. Numbers are taken at
// fifteen significant digits and ties round half away from zero, as an office expects of
// amounts: 0.125 to two places is 0.13.
namespace reports {

struct Separators {
    QString decimal;
    QString group;
    QLocale locale;

    static Separators of(const QLocale &locale);
};

// `value` to `decimals` places, grouped in thousands when `grouped`.
QString formatFixed(double value, int decimals, bool grouped, const Separators &separators);
// The shortest text that gives `value` back at fifteen digits, with the locale's decimal sign.
QString formatShortest(double value, const Separators &separators);
// One Delphi Format specifier applied to a number; an unusable specifier throws FormatError.
QString formatDelphi(const QString &specifier, double value, const Separators &separators);
// A FormatFloat picture: sections for positive;negative;zero, 0 and # places, grouping.
QString formatPicture(const QString &picture, double value, const Separators &separators);
// A FormatDateTime pattern.
QString formatDateTimePattern(const QString &pattern, const QDateTime &moment,
                              const QLocale &locale);

struct FormatError {
    QString message;
};

} // namespace reports
