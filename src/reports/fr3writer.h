#pragma once

#include "fr3document.h"

namespace reports {

// The (uncompressed) text of a document: the bytes it was read from where nothing changed.
QByteArray writeFr3Text(const Fr3Document &document);

} // namespace reports
