#include "columnedit.h"

#include "app/regionalformat.h"
#include "db/error.h"
#include "db/resultset.h"

#include <QLineEdit>
#include <QValidator>

namespace ui {

namespace {

// Digits after the point the server reports for FLOAT and DOUBLE columns: not fixed.
constexpr int floatingDecimals = 31;

class NumberValidator : public QValidator {
public:
    NumberValidator(const db::Column &column, QObject *parent)
        : QValidator(parent)
        , m_decimals(column.decimals >= floatingDecimals ? 15 : column.decimals)
        , m_signed(!column.isUnsigned)
    {
        if (column.kind != db::ColumnKind::Decimal)
            m_wholeDigits = std::min(column.displaySize - (m_signed ? 1 : 0), 18);
        else if (column.decimals >= floatingDecimals)
            m_wholeDigits = 15;
        else // DECIMAL(M,D) reports M digits, the point and the sign as its length
            m_wholeDigits = column.displaySize - column.decimals - (column.decimals > 0 ? 1 : 0) -
                            (m_signed ? 1 : 0);
        m_wholeDigits = std::max(m_wholeDigits, 1);
    }

    State validate(QString &input, int &) const override
    {
        const std::optional<QString> number = regional::typedNumber(input);
        if (!number) {
            const QString started = input.trimmed();
            const QString decimal = QLocale().decimalPoint();
            const bool onlyStarted =
                started == u"-" || started == decimal || started == u'-' + decimal;
            return onlyStarted && (m_signed || !started.startsWith(u'-')) ? Intermediate : Invalid;
        }
        if (number->startsWith(u'-') && !m_signed)
            return Invalid;
        QString digits = *number;
        digits.remove(u'-');
        const qsizetype point = digits.indexOf(u'.');
        QString whole = point < 0 ? digits : digits.left(point);
        while (whole.size() > 1 && whole.startsWith(u'0'))
            whole.remove(0, 1);
        const qsizetype fraction = point < 0 ? 0 : digits.size() - point - 1;
        if (whole.size() > m_wholeDigits || fraction > m_decimals)
            return Invalid;
        return Acceptable;
    }

private:
    int m_wholeDigits = 1;
    int m_decimals;
    bool m_signed;
};

bool isNumber(const db::Column &column)
{
    return column.kind == db::ColumnKind::Decimal || column.kind == db::ColumnKind::Integer ||
           column.kind == db::ColumnKind::Int32;
}

} // namespace

void fitToColumn(QLineEdit *edit, const db::Column &column)
{
    if (isNumber(column))
        edit->setValidator(new NumberValidator(column, edit));
    else if (column.kind == db::ColumnKind::Text && column.displaySize > 0)
        edit->setMaxLength(column.displaySize);
}

QString shownValue(const db::Column &column, const QString &stored)
{
    if (!isNumber(column) || stored.isEmpty())
        return stored;
    return QString(stored).replace(u'.', QLocale().decimalPoint());
}

QString valueToStore(const QLineEdit *edit)
{
    const auto *validator = dynamic_cast<const NumberValidator *>(edit->validator());
    if (!validator)
        return edit->text();
    QString text = edit->text();
    int position = 0;
    const std::optional<QString> number = regional::typedNumber(text);
    if (!number || validator->validate(text, position) != QValidator::Acceptable) {
        const QString field =
            edit->accessibleName().isEmpty() ? edit->objectName() : edit->accessibleName();
        throw vk::Error(QStringLiteral("„%1“: „%2“ není číslo, jaké pole pojme. Nic nebylo "
                                       "uloženo.")
                            .arg(field, text));
    }
    return *number;
}

} // namespace ui
