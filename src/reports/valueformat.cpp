/*
 * Turns a report value into the text a memo shows, following the display format's kind. Numbers go
 * through the shortest form, picture patterns or Delphi-style patterns, and then the format's own
 * separators replace the locale's. Dates use a pattern, and flags use a pair of words. Any value
 * the format does not fit, and any FormatError, falls back to the plain form.
 */
#include "valueformat.h"

#include "app/regionalformat.h"
#include "numberformat.h"

#include <cmath>

namespace reports {

namespace {

QString plainText(const Value &value, const Separators &separators)
{
    if (value.isNumber())
        return formatShortest(value.toNumber(), separators);
    if (value.isDateTime()) {
        // a time alone ([Time], a TIME column) stands on the day the dialect counts from
        const QDateTime moment = value.toDateTime();
        // A moment on the day-zero date is taken as a time alone and shown without a date. A
        // moment at midnight is shown as a date alone.
        if (moment.date() == QDate(1899, 12, 30))
            return regional::formatTime(moment.time());
        return moment.time() == QTime(0, 0) ? regional::formatDate(moment.date(), separators.locale)
                                            : regional::formatDateTime(moment, separators.locale);
    }
    return value.toText();
}

bool readsAsNumber(const Value &value)
{
    // Only text can fail to read as a number; numbers, flags and moments always convert.
    if (!value.isText())
        return true;
    QString text = value.toText().trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// The locale's separators swapped for the format's own, both at once.
QString withSeparators(const QString &text, const DisplayFormat &format, const Separators &s)
{
    // A separator is swapped only when the format gives exactly one character that differs from
    // the locale's.
    const bool decimal =
        format.decimalSeparator.size() == 1 && format.decimalSeparator != s.decimal;
    const bool group = format.thousandSeparator.size() == 1 && format.thousandSeparator != s.group;
    if (!decimal && !group)
        return text;
    QString out;
    // One pass swaps both separators, so a replaced character is never replaced again. With locale
    // '.' and ',' and format ',' and '.', "1,234.5" becomes "1.234,5".
    for (const QChar c : text) {
        if (decimal && c == s.decimal.front())
            out += format.decimalSeparator;
        else if (group && !s.group.isEmpty() && c == s.group.front())
            out += format.thousandSeparator;
        else
            out += c;
    }
    return out;
}

QString numeric(double number, const DisplayFormat &format, const Separators &s)
{
    const QString &f = format.formatString;
    // With no pattern, the number is shown in its shortest form. A '#' or a leading '0' marks a
    // picture pattern; anything else goes to the Delphi-style formatter.
    if (f.isEmpty())
        return formatShortest(number, s);
    if (f.contains(u'#') || f.startsWith(u'0'))
        return formatPicture(f, number, s);
    return formatDelphi(f, number, s);
}

} // namespace

DisplayFormat inlineFormat(QChar kind, const QString &tag)
{
    DisplayFormat format;
    format.formatString = tag;
    // The kind letter is lower-cased, so "N" and "n" are the same. An unknown letter leaves the
    // default kind.
    switch (kind.toLower().unicode()) {
    case 'n':
        format.kind = FormatKind::Numeric;
        // Every '.', ',' or '-' overwrites the separator, so the last one wins. Each is rewritten
        // as '.' in the pattern, so "%2,2n" gives separator ',' and pattern "%2.2n".
        if (tag.startsWith(u'%')) { // the last of . , - in the tag is the decimal sign
            for (qsizetype i = 0; i < tag.size(); ++i)
                if (tag[i] == u'.' || tag[i] == u',' || tag[i] == u'-') {
                    format.decimalSeparator = tag[i];
                    format.formatString[i] = u'.';
                }
        }
        break;
    case 'd':
    case 't': format.kind = FormatKind::DateTime; break;
    case 'b': format.kind = FormatKind::Boolean; break;
    default: break;
    }
    return format;
}

QString displayText(const Value &value, const DisplayFormat &format, bool hideZeros,
                    const Separators &separators)
{
    // Zero hiding is checked before the null test, and it treats anything under 1e-12 in size as
    // zero.
    if (hideZeros && (value.isNumber() || value.isNull()) && std::fabs(value.toNumber()) < 1e-12)
        return {};
    if (value.isNull())
        return {};
    try {
        switch (format.kind) {
        case FormatKind::Text: return plainText(value, separators);
        case FormatKind::Numeric:
            if (!readsAsNumber(value))
                return plainText(value, separators);
            return withSeparators(numeric(value.toNumber(), format, separators), format,
                                  separators);
        case FormatKind::DateTime:
            if (!value.isDateTime())
                return plainText(value, separators);
            // A moment with an empty pattern is formatted with "c".
            return formatDateTimePattern(format.formatString.isEmpty() ? QStringLiteral("c")
                                                                       : format.formatString,
                                         value.toDateTime(), separators.locale);
        case FormatKind::Boolean: {
            // The pattern lists the false word, then the true word. "Ne,Ano" shows "Ano" for true,
            // and a pattern with no comma shows "True" for true.
            const QStringList texts = format.formatString.split(u',');
            return value.toBoolean() ? texts.value(1, QStringLiteral("True"))
                                     : texts.value(0, QStringLiteral("False"));
        }
        }
    } catch (const FormatError &) {
    }
    return plainText(value, separators);
}

} // namespace reports
