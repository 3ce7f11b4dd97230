#pragma once

#include "fr3spelling.h"

#include <QByteArray>

namespace reports {

// The text a template was read from (decompressed), kept so that what nobody changed is
// written back as these bytes, and how that text is written: its spelling of values and the
// indentation of its elements.
struct Fr3Source {
    QByteArray text;
    Fr3Spelling spelling = Fr3Spelling::oldForm();
    qsizetype rootStart = 0; // before it the declaration, after its end the rest of the file
    qsizetype rootEnd = 0;
    QByteArray indentStep; // how much further in a child stands than its parent
};

// Where the element after a gap between elements stands: the line break and blanks the gap
// ends with, or its trailing blanks where it ends in no fresh line.
QByteArrayView lineStartOf(QByteArrayView gap);

} // namespace reports
