/*
 * Finds the line start just before an element: the gap's trailing blanks plus one LF or CRLF
 * before them, if there is one.
 */
#include "fr3source.h"

namespace reports {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

QByteArrayView lineStartOf(QByteArrayView gap)
{
    qsizetype start = gap.size();
    while (start > 0 && isBlank(gap[start - 1]))
        --start;
    if (start > 0 && gap[start - 1] == '\n')
        start -= start > 1 && gap[start - 2] == '\r' ? 2 : 1;
    return gap.sliced(start);
}

} // namespace reports
