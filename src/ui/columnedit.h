#pragma once

#include <QString>

class QLineEdit;

namespace db {
struct Column;
}

namespace ui {

// An edit that writes a table column holds only what the column can keep as typed: a text up
// to the column's length, a number in the workstation's format with no more digits before and
// after the decimal separator than the column has. Other keystrokes are refused.
void fitToColumn(QLineEdit *edit, const db::Column &column);

// A stored value as such an edit shows it: numbers in the workstation's format ("12,50").
QString shownValue(const db::Column &column, const QString &stored);

// The edit's value as the table editor takes it: a number in the server's form. A number edit
// that holds no whole number (a lone minus, say) is an error naming the field; nothing is stored.
QString valueToStore(const QLineEdit *edit);

} // namespace ui
