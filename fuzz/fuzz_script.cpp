// An SQL script split into statements: the split ends, and a text taken for one statement never
// splits into more.
#include "db/script.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> statements = db::Script::fromText(text).statements();
    if (db::isSingleStatement(text) && statements.size() > 1)
        std::abort();
    return 0;
}
