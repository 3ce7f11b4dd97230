// A settings file read, written back and read again: no crash, and what was read survives the
// round trip.
#include "app/inifile.h"
#include "db/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Computed once per process and carrying the process id, so parallel fuzzing processes each
    // write their own file, and every input overwrites it.
    static const QString path = QDir::temp().filePath(
        QStringLiteral("fuzz_settings_%1.ini").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();
    app::IniFile ini(path);
    try {
        // Input that load refuses with vk::Error ends the run quietly.
        ini.load();
    } catch (const vk::Error &) {
        return 0;
    }
    const QString value = ini.value(QStringLiteral("Regional"), QStringLiteral("Locale"));
    ini.setValue(QStringLiteral("TFsklady"), QStringLiteral("DateEdit1_Text"), value);
    ini.save();
    app::IniFile again(path);
    again.load();
    // The Locale value must read back unchanged from another section after save; any difference
    // aborts so the fuzzer keeps the input.
    if (again.value(QStringLiteral("TFsklady"), QStringLiteral("DateEdit1_Text")) != value)
        std::abort();
    return 0;
}
