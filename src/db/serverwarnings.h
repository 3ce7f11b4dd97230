#pragma once

#include <QList>
#include <QString>

namespace db {

struct ServerWarning;

// Why a write was not kept, in Czech, from what the server noted on it: which column's value
// it would have cut, clamped or read as something else.
QString refusedWriteMessage(const QList<ServerWarning> &warnings);
// One such reason: "hodnota sloupce NC je mimo jeho rozsah".
QString refusalReason(const ServerWarning &warning);

} // namespace db
