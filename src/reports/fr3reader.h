#pragma once

#include "fr3document.h"

namespace reports {

// The elements of a template's (decompressed) text, each knowing where it stood in it.
Fr3Document readFr3Text(const QByteArray &text); // throws TemplateError

} // namespace reports
