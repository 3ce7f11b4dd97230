/*
 * Keeps each line edit that writes a database column within what that column can hold. refusalOf
 * sends number columns to numberRefusal and text columns to textRefusal, and other kinds pass
 * unchecked. ColumnValidator calls refusalOf on every change, returns Invalid with the reason
 * stored, and fitToColumn shows that reason as a tooltip when QLineEdit reports the rejected
 * input. shownValue turns a stored number into the workstation's decimal separator, and
 * valueToStore turns it back through regional::typedNumber, throwing when the edit does not hold a
 * whole number.
 */
#include "columnedit.h"

#include "app/regionalformat.h"
#include "db/cp1250.h"
#include "db/error.h"
#include "db/resultset.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace ui {

namespace {

// Digits after the point the server reports for FLOAT and DOUBLE columns: not fixed.
constexpr int floatingDecimals = 31;

bool isNumberColumn(const db::Column &column)
{
    // Only these three kinds count as numbers. Any kind other than these and Text gets no check
    // from refusalOf.
    return column.kind == db::ColumnKind::Decimal || column.kind == db::ColumnKind::Integer ||
           column.kind == db::ColumnKind::Int32;
}

// The digits a number column holds before and after its decimal point.
struct NumberShape {
    int wholeDigits = 1;
    int decimals = 0;
    bool isSigned = true;

    // Floating columns get 15 digits on each side of the point. Other integers get displaySize
    // minus one for a sign, capped at 18. A signed DECIMAL(10,2) reports a length of 12, giving 12
    // - 2 - 1 - 1 = 8 whole digits. At least one whole digit is always allowed.
    explicit NumberShape(const db::Column &column)
        : decimals(column.decimals >= floatingDecimals ? 15 : column.decimals)
        , isSigned(!column.isUnsigned)
    {
        if (column.kind != db::ColumnKind::Decimal)
            wholeDigits = std::min(column.displaySize - (isSigned ? 1 : 0), 18);
        else if (column.decimals >= floatingDecimals)
            wholeDigits = 15;
        else // DECIMAL(M,D) reports M digits, the point and the sign as its length
            wholeDigits = column.displaySize - column.decimals - (column.decimals > 0 ? 1 : 0) -
                          (isSigned ? 1 : 0);
        wholeDigits = std::max(wholeDigits, 1);
    }
};

// A number not yet begun: a lone minus or decimal separator.
bool onlyStarted(const QString &typed, bool isSigned)
{
    const QString started = typed.trimmed();
    const QString decimal = QLocale().decimalPoint();
    // With a comma separator, "-", "," and "-," count as a start, but the minus forms only count
    // as one for signed columns. An unsigned column refuses "-".
    return (started == u"-" || started == decimal || started == u'-' + decimal) &&
           (isSigned || !started.startsWith(u'-'));
}

QString numberRefusal(const db::Column &column, const QString &typed)
{
    const NumberShape shape(column);
    // The code reads the result as digits with an optional leading '-' and '.' as the point.
    const std::optional<QString> number = regional::typedNumber(typed);
    if (!number)
        return onlyStarted(typed, shape.isSigned)
                   ? QString()
                   : QStringLiteral("„%1“ není číslo: jen číslice, nejvýše jedna desetinná "
                                    "čárka%2.")
                         .arg(typed,
                              shape.isSigned ? QStringLiteral(" a minus na začátku") : QString());
    if (number->startsWith(u'-') && !shape.isSigned)
        return QStringLiteral("Pole nepojme záporné číslo.");
    QString digits = *number;
    digits.remove(u'-');
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    // Leading zeros do not count as digits, so "007,5" has one whole digit. A lone "0" is kept.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // Trailing zeros do count: "1,500" has three decimals and is refused by a column with two.
    const qsizetype fraction = point < 0 ? 0 : digits.size() - point - 1;
    if (whole.size() > shape.wholeDigits || fraction > shape.decimals)
        return shape.decimals == 0
                   ? QStringLiteral("Pole pojme celé číslo o nejvýše %1 číslicích.")
                         .arg(shape.wholeDigits)
                   : QStringLiteral("Pole pojme číslo o nejvýše %1 číslicích před desetinnou "
                                    "čárkou a %2 za ní.")
                         .arg(shape.wholeDigits)
                         .arg(shape.decimals);
    return {};
}

QString textRefusal(const db::Column &column, const QString &typed)
{
    // Characters that cp1250 cannot encode are checked before the length, and the refusal names
    // them.
    const QString missing = cp1250::unencodable(typed);
    if (!missing.isEmpty())
        return QStringLiteral("Znaky „%1“ nelze v databázi uložit (kódování cp1250).").arg(missing);
    // A displaySize of 0 or less sets no length limit. Length is counted in QString units.
    if (column.displaySize > 0 && typed.size() > column.displaySize)
        return QStringLiteral("Pole pojme nejvýše %1 znaků, vloženo %2.")
            .arg(column.displaySize)
            .arg(typed.size());
    return {};
}

// Refuses what breaks the rule and keeps the reason for the field to say.
class ColumnValidator : public QValidator {
public:
    ColumnValidator(const db::Column &column, QObject *parent)
        : QValidator(parent)
        , m_column(column)
    {
    }

    State validate(QString &input, int &) const override
    {
        // validate is const, which is why m_lastRefusal is mutable. Returning Invalid makes
        // QLineEdit refuse the change and emit inputRejected.
        const QString refusal = refusalOf(m_column, input);
        if (!refusal.isEmpty()) {
            m_lastRefusal = refusal;
            return Invalid;
        }
        // A number field holding an unrefused text that typedNumber cannot read, such as a lone
        // minus, is Intermediate. QLineEdit keeps it, but does not emit editingFinished for it.
        const bool whole =
            !isNumberColumn(m_column) || input.trimmed().isEmpty() || regional::typedNumber(input);
        return whole ? Acceptable : Intermediate;
    }

    bool isNumber() const { return isNumberColumn(m_column); }
    const QString &lastRefusal() const { return m_lastRefusal; }

private:
    db::Column m_column;
    mutable QString m_lastRefusal;
};

} // namespace

QString refusalOf(const db::Column &column, const QString &typed)
{
    if (isNumberColumn(column))
        return numberRefusal(column, typed);
    if (column.kind == db::ColumnKind::Text)
        return textRefusal(column, typed);
    return {};
}

void fitToColumn(QLineEdit *edit, const db::Column &column)
{
    // The validator is parented to the edit, so it lives exactly as long as the edit. The tooltip
    // appears at the edit's bottom-left corner.
    auto *validator = new ColumnValidator(column, edit);
    edit->setValidator(validator);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator] {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), validator->lastRefusal(),
                           edit);
    });
}

void fitToText(QLineEdit *edit, int length)
{
    // A text column of the given length, named by the edit's object name.
    fitToColumn(edit, db::Column{edit->objectName(), db::ColumnKind::Text, length});
}

QString shownValue(const db::Column &column, const QString &stored)
{
    if (!isNumberColumn(column) || stored.isEmpty())
        return stored;
    // For example "12.50" is shown as "12,50" where the decimal point is a comma.
    return QString(stored).replace(u'.', QLocale().decimalPoint());
}

QString valueToStore(const QLineEdit *edit)
{
    // An edit without a ColumnValidator, or with one for a text column, gives its text unchanged.
    const auto *validator = dynamic_cast<const ColumnValidator *>(edit->validator());
    if (!validator || !validator->isNumber())
        return edit->text();
    QString text = edit->text();
    int position = 0;
    const std::optional<QString> number = regional::typedNumber(text);
    // The validator is run again on the current text. Any text that typedNumber cannot read, or
    // that is not Acceptable, throws.
    if (!number || validator->validate(text, position) != QValidator::Acceptable) {
        // The error names the field by its accessible name, or by its object name when the
        // accessible name is empty.
        const QString field =
            edit->accessibleName().isEmpty() ? edit->objectName() : edit->accessibleName();
        throw vk::Error(QStringLiteral("„%1“: „%2“ není číslo, jaké pole pojme. Nic nebylo "
                                       "uloženo.")
                            .arg(field, text));
    }
    return *number;
}

} // namespace ui
