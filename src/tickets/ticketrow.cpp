/*
 * Reads cells of one row of the ticket list: each accessor turns the column name into an index
 * through field(), then reads that cell of the shared result set at the row's position.
 */
#include "ticketrow.h"

#include "db/error.h"

namespace tickets {

int TicketRow::field(const QString &column) const
{
    const int index = m_rows->columnIndex(column);
    // A negative index means the list has no such column, so the read fails instead of yielding an
    // empty value.
    if (index < 0)
        throw vk::Error(QStringLiteral("The ticket list has no column %1").arg(column));
    return index;
}

TicketId TicketRow::id() const
{
    return m_rows->toInteger(m_position, field(QStringLiteral("id")));
}

bool TicketRow::isNull(const QString &column) const
{
    return m_rows->isNull(m_position, field(column));
}

QString TicketRow::text(const QString &column) const
{
    return m_rows->text(m_position, field(column));
}

double TicketRow::number(const QString &column) const
{
    return m_rows->toDouble(m_position, field(column));
}

QDate TicketRow::date(const QString &column) const
{
    return m_rows->toDate(m_position, field(column));
}

} // namespace tickets
