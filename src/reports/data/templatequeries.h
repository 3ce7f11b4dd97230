#pragma once

#include <QList>
#include <QString>

namespace reports {

// A query for a template's data set; an empty name stands for the template's main data set.
struct NamedQuery {
    QString dataSet;
    QString statement;
    bool operator==(const NamedQuery &) const = default;
};

// "--query SQL" binds the main data set, "--query NAME=SQL" the data set NAME: a name (letters,
// digits, blanks, dots, underscores) before the first "=", a statement ("select", "with", "(")
// after it. Anything else is a statement of the main data set ("select … where a=1").
NamedQuery queryOption(const QString &text);

// A site's file of queries: JSON, an object of data-set names and statements
// ({"Orders": "select …"}), or INI, "NAME=statement" lines in a section [Dotazy], a statement on
// one line. Throws vk::Error naming the file and what is wrong.
QList<NamedQuery> readQueryFile(const QString &path);

} // namespace reports
