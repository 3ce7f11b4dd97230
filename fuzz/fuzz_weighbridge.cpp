// A weighbridge ticket file read into the ticket's assignments: a file that cannot be read is
// refused with its reason, never a crash, a hang or runaway memory.
#include "db/error.h"
#include "weighbridge/weighbridgereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString path = QDir::temp().filePath(
        QStringLiteral("fuzz_weighbridge_%1.xml").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();
    QStringList fragments;
    try {
        weighbridge::readTicketFile(path, fragments, QLocale(QLocale::Czech));
    } catch (const vk::Error &) {
    }
    return 0;
}
