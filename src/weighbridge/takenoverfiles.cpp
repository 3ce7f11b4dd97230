/*
 * Records, for each weighbridge file, how it looked when its ticket was last taken over, so that a
 * file already imported can be told from a new or rewritten one. sightingOf captures a file's time
 * stamp and a content fingerprint. takeOver captures that sighting before the import runs and
 * hands it to remember only when the import reports Imported. last and lastIn read the INI file
 * afresh on each call. remember loads the file, sets both keys and saves it while holding a lock
 * file beside it, so that two writers cannot interleave.
 */
#include "takenoverfiles.h"

#include "app/inifile.h"
#include "app/platforminfo.h"
#include "db/error.h"
#include "db/sqlliteral.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace weighbridge {

namespace {

const QString section = QStringLiteral("XML");
constexpr int lockWaitMilliseconds = 10000;

QString keyOf(const QString &prefix, const QString &file)
{
    // The key holds the absolute, cleaned path, so a relative path and an absolute path to the
    // same file share one entry. An '=' in the path becomes '_', because an '=' inside the key
    // would end the key when the line is read back.
    return prefix + QDir::cleanPath(QFileInfo(file).absoluteFilePath()).replace(u'=', u'_');
}

QString stampKey(const QString &file)
{
    return keyOf(QStringLiteral("Datum "), file);
}
QString fingerprintKey(const QString &file)
{
    return keyOf(QStringLiteral("Otisk "), file);
}

} // namespace

FileSighting sightingOf(const QString &path)
{
    const QFileInfo file(path);
    const QString stamp = sql::dateTimeText(platform::fileDateTime(path));
    QFile content(path);
    // A file over LargestTicketBytes, or one that cannot be opened, is fingerprinted as
    // "<modification ms>:<size>" rather than hashed. The stamp is computed the same way in both
    // cases.
    if (file.size() > LargestTicketBytes || !content.open(QIODevice::ReadOnly))
        return {stamp, QString::number(file.lastModified().toMSecsSinceEpoch()) + u':' +
                           QString::number(file.size())};
    // The fingerprint is "<size>:<40 hex digits of SHA-1>". A file rewritten with the same bytes
    // gets a new stamp but keeps the same fingerprint.
    return {stamp,
            QString::number(file.size()) + u':' +
                QString::fromLatin1(
                    QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha1).toHex())};
}

TakenOverFiles::TakenOverFiles(const QString &workingDir)
    : m_path(QDir(workingDir).filePath(QStringLiteral("prevzato.ini")))
{
}

std::optional<FileSighting> TakenOverFiles::last(const QString &file) const
{
    app::IniFile ini(m_path);
    ini.load();
    return lastIn(ini, file);
}

std::optional<FileSighting> TakenOverFiles::lastIn(const app::IniFile &ini, const QString &file)
{
    // Only the stamp key decides whether the file was remembered. A fingerprint key on its own
    // does not count.
    if (!ini.contains(section, stampKey(file)))
        return std::nullopt;
    return FileSighting{ini.value(section, stampKey(file)),
                        ini.value(section, fingerprintKey(file))};
}

void TakenOverFiles::remember(const QString &file, const FileSighting &sighting) const
{
    // the windows of the site and its watch write here: one at a time, none losing another's file
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // The call waits up to 10 s for the lock. If the lock is not obtained, it throws rather than
    // writing without it.
    if (!lock.tryLock(lockWaitMilliseconds))
        throw vk::Error::fileUnwritable(
            m_path, QStringLiteral("Another program keeps it locked (%1).").arg(lock.fileName()));
    // The file is loaded only after the lock is held, so entries that another process saved just
    // before are kept.
    app::IniFile ini(m_path);
    ini.load();
    ini.setValue(section, stampKey(file), sighting.stamp);
    ini.setValue(section, fingerprintKey(file), sighting.fingerprint);
    ini.save();
}

ImportOutcome takeOver(const QString &workingDir, const QString &path,
                       const std::function<ImportOutcome()> &import)
{
    const FileSighting before = sightingOf(path);
    const ImportOutcome outcome = import();
    // Declined, MissingFile and NoConnection remember nothing, and neither does an exception from
    // import, so the file still counts as new next time.
    if (outcome == ImportOutcome::Imported)
        TakenOverFiles(workingDir).remember(path, before);
    return outcome;
}

} // namespace weighbridge
