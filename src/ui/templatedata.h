#pragma once

#include "db/resultset.h"
#include "reports/rowsource.h"

#include <QString>
#include <memory>

class QWidget;

namespace app {
class Session;
}

namespace ui {

// The rows of "Tisk tabulky": the list's tickets as its print reads them, the first `limit` only
// when one is given.
db::ResultSet tablePrintRows(app::Session &session, int limit = -1);

// The rows a template of the program prints, as its print would give them now, for the
// designer's fields and preview: the settlement table over the list as it stands, the price
// explanations of its first tickets, the CMR and the declaration, the stock computed last. None
// for a template the program does not print itself, or for the stock before one is computed.
std::unique_ptr<reports::RowSource> printedRows(app::Session &session, const QString &baseName);

// "Servis" → "Obnovit původní šablonu…": a template the site changed goes back to the one
// installed (the site's copy is kept beside as .bak).
void restoreInstalledTemplate(app::Session &session, QWidget *parent);

} // namespace ui
