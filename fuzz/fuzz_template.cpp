// A report file read, typed and written back: no crash, no runaway memory, and what is written
// reads back as the same document.
#include "reports/fr3document.h"
#include "reports/reporttemplate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace reports;
    Fr3Document document;
    try {
        document = Fr3Document::read(
            QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const TemplateError &) {
        return 0;
    }
    const QByteArray written = document.write();
    const Fr3Document again = Fr3Document::read(written);
    if (!(again.root == document.root))
        std::abort();
    try {
        ReportTemplate::fromDocument(document);
    } catch (const TemplateError &) {
    }
    return 0;
}
