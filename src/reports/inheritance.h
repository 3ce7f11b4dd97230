#pragma once

#include "fr3document.h"

#include <QStringList>

namespace reports {

// Whether a report file inherits another (its root is `inherited`, naming the parent in
// `ParentReport`).
bool isInherited(const Fr3Document &document);

// The report an inheriting file describes: its parent (found by name in `folders`, in turn;
// itself perhaps inheriting) with the child's changes applied. Elements the child marks
// `inherited` change the parent's element of the same name, attribute by attribute; other
// elements are added. A missing parent or a chain that comes back to itself is a TemplateError
// naming the file.
Fr3Document inheritedDocument(const Fr3Document &child, const QStringList &folders);

} // namespace reports
