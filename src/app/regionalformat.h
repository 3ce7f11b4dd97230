#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// How the workstation writes numbers, dates and times, as the office's other programs show
// them: the locale's short date with a four-digit year, the time as H:mm:ss, numbers in their
// shortest form without grouping.
namespace regional {

QString shortDateFormat(const QLocale &locale = QLocale());
QString formatDate(const QDate &date, const QLocale &locale = QLocale());
QString formatDateTime(const QDateTime &value, const QLocale &locale = QLocale());
QString formatTime(const QTime &time);
QString formatNumber(double value, const QLocale &locale = QLocale());

// A number as typed in the workstation's format: an optional minus, digits that blanks may
// group, at most one decimal separator of the workstation's. What it gives is the server's form
// ("1 234,50" → "1234.50"); nothing typed gives an empty text; anything else no value.
std::optional<QString> typedNumber(const QString &typed, const QLocale &locale = QLocale());

// A date as pasted or typed whole: the ISO form "2026-05-17" (a time after it is left out), or
// day, month and four-digit year in the workstation's order with any of ". / -" and blanks
// between them ("17.5.2026", "17. 5. 2026", "17/05/2026"). Anything else, an impossible date
// included, gives no date: never a rearranged one.
std::optional<QDate> typedDate(const QString &typed, const QLocale &locale = QLocale());

} // namespace regional
