#pragma once

#include <QDateTime>
#include <QString>
#include <variant>

namespace reports {

// One value of a report expression: a field of the data set, a constant, a result.
class Value {
public:
    Value() = default;
    Value(double number)
        : m_value(number)
    {
    }
    Value(int number)
        : m_value(double(number))
    {
    }
    Value(qint64 number)
        : m_value(double(number))
    {
    }
    Value(QString text)
        : m_value(std::move(text))
    {
    }
    Value(const char *) = delete;
    Value(bool flag)
        : m_value(flag)
    {
    }
    Value(QDateTime moment)
        : m_value(std::move(moment))
    {
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isBoolean() const { return std::holds_alternative<bool>(m_value); }
    bool isDateTime() const { return std::holds_alternative<QDateTime>(m_value); }

    // Conversions as the report language makes them: NULL is 0 or '', text that reads as a
    // number is that number, a date counts days since 30 December 1899.
    double toNumber() const;
    QString toText() const; // plain text: numbers in their shortest form with a point
    bool toBoolean() const;
    QDateTime toDateTime() const;

    bool operator==(const Value &other) const { return m_value == other.m_value; }

private:
    std::variant<std::monostate, double, QString, bool, QDateTime> m_value;
};

// Days since 30 December 1899, the way report files keep moments.
double toDayNumber(const QDateTime &moment);
QDateTime fromDayNumber(double days);

} // namespace reports
