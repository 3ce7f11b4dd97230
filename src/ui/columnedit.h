#pragma once

#include <QString>

class QLineEdit;

namespace db {
struct Column;
}

namespace ui {

// One rule for every edit that writes a table column: it holds only what the column keeps as
// typed. A text up to the column's length, in characters cp1250 has; a number in the
// workstation's format with no more digits before and after the decimal separator than the
// column has. A keystroke or a paste that breaks the rule is refused whole (never cut or
// rearranged), and the field says why beside it.
void fitToColumn(QLineEdit *edit, const db::Column &column);
// The same for a text of at most `length` characters.
void fitToText(QLineEdit *edit, int length);

// Why a text typed into a field of this column cannot stand; empty when it can, or may still
// become a value as it is typed on (a lone minus).
QString refusalOf(const db::Column &column, const QString &typed);

// A stored value as such an edit shows it: numbers in the workstation's format ("12,50").
QString shownValue(const db::Column &column, const QString &stored);

// The edit's value as the table editor takes it: a number in the server's form. A number edit
// that holds no whole number (a lone minus, say) is an error naming the field; nothing is stored.
QString valueToStore(const QLineEdit *edit);

} // namespace ui
