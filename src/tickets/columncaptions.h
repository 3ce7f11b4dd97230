#pragma once

#include <QString>

namespace tickets {

// How a clerk knows a ticket's column: the list's own title where it has one, otherwise what
// the column holds in words, and the column's name in brackets for whoever looks into the
// database ("Změněno (DATCASVST)", "Srážka nečistot (SRAZKA_NECI)"). A column the program does
// not know is named as it is.
QString columnLabel(const QString &column);

// A column's value as the server gives it, in the workstation's form: a number with its
// decimals and grouped digits ("4 600,00"), a date and a time as the list shows them, a text
// in quotes (so that blanks at its ends show); an empty value as "(prázdné)".
QString valueText(const QString &column, const QString &serverText);

} // namespace tickets
