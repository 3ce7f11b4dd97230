#pragma once

#include "db/resultset.h"

#include <QDate>
#include <QString>

namespace tickets {

// A ticket's `id` in its table: what commands hold on to, where a grid holds positions.
using TicketId = qint64;

// One row of the ticket list, read by column name (in any letter case). A column the list does
// not have is an error, not an empty value.
class TicketRow {
public:
    TicketRow(const db::ResultSet &rows, int position)
        : m_rows(&rows)
        , m_position(position)
    {
    }

    int position() const { return m_position; }
    TicketId id() const;
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;  // empty for NULL
    double number(const QString &column) const; // 0 for NULL or an empty value
    QDate date(const QString &column) const;

private:
    int field(const QString &column) const;

    const db::ResultSet *m_rows;
    int m_position;
};

} // namespace tickets
