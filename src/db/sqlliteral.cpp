/*
 * Builds SQL literal text from program values. It quotes text, escaping quotes, backslashes and
 * control characters, and writes numbers in the C locale. It also normalises typed numbers and
 * quotes ISO dates and date-times.
 */
#include "sqlliteral.h"

#include <QLocale>

namespace sql {

QString text(const QString &value)
{
    QString quoted;
    quoted.reserve(value.size() + 2);
    quoted += u'\'';
    for (QChar ch : value) {
        switch (ch.unicode()) {
        // A quote is doubled and a backslash doubled: it's becomes 'it''s', and a\b becomes
        // 'a\\b'.
        case u'\'': quoted += u"''"; break;
        case u'\\': quoted += u"\\\\"; break;
        // no raw line break in a statement: a filter clause stays one line of its history file
        case u'\r': quoted += u"\\r"; break;
        case u'\n': quoted += u"\\n"; break;
        // A NUL character is written as the two characters \0, so the statement text holds no raw
        // zero.
        case u'\0': quoted += u"\\0"; break;
        default: quoted += ch;
        }
    }
    quoted += u'\'';
    return quoted;
}

QString number(double value)
{
    // The C locale always writes '.' as the point. With 15 significant digits, 0.1 stays 0.1 and
    // 2.50 gives 2.5.
    return QLocale::c().toString(value, 'g', 15);
}

QString typedNumber(QString typed)
{
    // Plain, no-break and narrow no-break spaces used between thousands are dropped: "1 234,5"
    // becomes "1234,5".
    typed.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    // When there is a comma, it is the decimal point and any dots group thousands: "1.234,5"
    // becomes 1234.5. Without a comma, "1.5" is kept as it is.
    if (typed.contains(u','))
        typed.remove(u'.').replace(u',', u'.');
    return typed;
}

QString date(const QDate &value)
{
    return u'\'' + value.toString(u"yyyy-MM-dd") + u'\'';
}

// This gives the unquoted form, for a caller that builds its own literal around it.
QString dateTimeText(const QDateTime &value)
{
    return value.toString(u"yyyy-MM-dd HH:mm:ss");
}

QString dateTime(const QDateTime &value)
{
    return u'\'' + dateTimeText(value) + u'\'';
}

} // namespace sql
