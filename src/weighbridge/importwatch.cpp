#include "importwatch.h"

#include "app/inifile.h"
#include "app/platforminfo.h"
#include "db/dberror.h"
#include "db/filebytes.h"
#include "db/sqlliteral.h"
#include "exclusiveopen.h"
#include "ticketimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace weighbridge {

namespace {

const QString section = QStringLiteral("XML");
constexpr int soonMilliseconds = 250;
// A file changed less than this long ago may still be being written (reopened and appended to):
// it is taken once it has been still for that long.
constexpr int stillMilliseconds = 2000;
// What the rejected folder keeps: a rejected file larger than a ticket can be is named, not
// copied (LargestTicketBytes); the oldest copies go first once the folder holds more than this.
constexpr qint64 rejectedFolderBytes = qint64(64) << 20;

QString lockPath(const QString &path)
{
    const QFileInfo file(path);
    return file.absoluteDir().filePath(u'.' + file.fileName() + QStringLiteral(".vovuvakor-lock"));
}

bool isTransient(const vk::Error &error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    return dbError && dbError->isTransient();
}

} // namespace

ImportWatch::ImportWatch(QString iniPath, const QString &workingDir, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_iniPath(std::move(iniPath))
    , m_rejectedDir(QDir(workingDir).filePath(QStringLiteral("neprijate")))
    , m_takenOver(workingDir)
    , m_hooks(std::move(hooks))
{
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(checkMilliseconds);
    m_soon.setSingleShot(true);
    m_soon.setInterval(soonMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &ImportWatch::tick);
    connect(&m_soon, &QTimer::timeout, this, &ImportWatch::tick);
    const auto written = [this] {
        if (m_watching)
            m_soon.start(soonMilliseconds);
    };
    connect(&m_files, &QFileSystemWatcher::fileChanged, this, written);
    connect(&m_files, &QFileSystemWatcher::directoryChanged, this, written);
}

void ImportWatch::start()
{
    m_watching = true;
    m_timer.start();
    followFile(m_hooks.filePath());
}

// The weighbridge replaces the file, and a replaced file drops out of the watch: its folder is
// watched too, and the file is taken up again whenever it is there.
void ImportWatch::followFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_files.directories().contains(folder) && QFileInfo::exists(folder))
        m_files.addPath(folder);
    if (!m_files.files().contains(path) && QFile::exists(path))
        m_files.addPath(path);
}

void ImportWatch::tick()
{
    if (m_checking || !m_hooks.mayImport())
        return;
    const QString path = m_hooks.filePath();
    followFile(path);
    if (path.isEmpty() || !QFile::exists(path))
        return;
    const QString holder = claim(path);
    if (!holder.isEmpty()) {
        if (holder != m_reportedHolder)
            m_hooks.reportFailure(holder);
        m_reportedHolder = holder;
        return;
    }
    m_reportedHolder.clear();
    m_checking = true;
    const bool running = m_timer.isActive();
    m_timer.stop();
    try {
        check(path);
    } catch (const vk::Error &error) {
        m_hooks.reportFailure(error.message());
    }
    if (running)
        m_timer.start();
    m_checking = false;
}

void ImportWatch::check(const QString &path)
{
    const FileSighting now = sightingOf(path);
    app::IniFile ini(m_iniPath);
    ini.load();
    const FileSighting last = lastTakenOver(ini, path);
    ini.setValue(section, QStringLiteral("Test"), sql::dateTimeText(QDateTime::currentDateTime()));
    ini.setValue(section, QStringLiteral("Soubor"), now.stamp);
    ini.save();
    const bool isNew = now.stamp != last.stamp ||
                       (!last.fingerprint.isEmpty() && now.fingerprint != last.fingerprint);
    if (isNew && isStill(path, now.fingerprint, QFileInfo(path).lastModified()) &&
        mayTakeOver(path, now.stamp))
        importAndRemember(path, now);
}

// What the site took over last from this file, by this watch, another one or a window; a folder
// that kept it in the program's settings (an earlier version) goes on from there.
FileSighting ImportWatch::lastTakenOver(const app::IniFile &ini, const QString &path) const
{
    if (const auto site = m_takenOver.last(path))
        return *site;
    if (const auto own = TakenOverFiles::lastIn(ini, path))
        return *own;
    return {ini.value(section, QStringLiteral("Datum"), QStringLiteral("2020")), {}};
}

bool ImportWatch::isStill(const QString &path, const QString &fingerprint,
                          const QDateTime &modified)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (modified.msecsTo(now) >= stillMilliseconds)
        return true;
    // written just now, or stamped by another computer's clock: still once unchanged that long
    if (m_still.path != path || m_still.fingerprint != fingerprint)
        m_still = {path, fingerprint, now};
    const qint64 waited = m_still.since.msecsTo(now);
    if (waited >= stillMilliseconds)
        return true;
    const qint64 untilStill =
        std::min<qint64>(stillMilliseconds - modified.msecsTo(now), stillMilliseconds - waited);
    m_soon.start(int(std::clamp<qint64>(untilStill, soonMilliseconds, stillMilliseconds)));
    return false;
}

void ImportWatch::claimFile()
{
    const QString holder = claim(m_hooks.filePath());
    if (!holder.isEmpty())
        throw vk::Error(holder);
}

QString ImportWatch::claim(const QString &path)
{
    if (path.isEmpty() || (m_lock && m_lockedPath == path))
        return {};
    m_lock = std::make_unique<QLockFile>(lockPath(path));
    m_lock->setStaleLockTime(0); // stale only when its holder is gone, however long it watched
    m_lockedPath = path;
    if (m_lock->tryLock(0))
        return {};
    const QLockFile::LockError error = m_lock->error();
    qint64 pid = 0;
    QString host;
    QString program;
    m_lock->getLockInfo(&pid, &host, &program);
    m_lock.reset();
    m_lockedPath.clear();
    if (error != QLockFile::LockFailedError)
        return {}; // a folder that takes no lock file: watched as before
    return QStringLiteral("Soubor %1 už hlídá jiný program (%2, proces %3 na počítači %4); "
                          "tento jej nepřevezme.")
        .arg(QDir::toNativeSeparators(path), program, QString::number(pid), host);
}

bool ImportWatch::mayTakeOver(const QString &path, const QString &stamp)
{
    switch (m_hooks.fileUse(path)) {
    case FileUse::Free: return true;
    case FileUse::Held: m_soon.start(soonMilliseconds); return false; // being written now
    case FileUse::Unknown: break;
    }
    return hasSettled(path, stamp);
}

bool ImportWatch::hasSettled(const QString &path, const QString &stamp)
{
    const qint64 size = QFileInfo(path).size();
    const QDateTime now = QDateTime::currentDateTime();
    if (path != m_lastSeen.path || stamp != m_lastSeen.stamp || size != m_lastSeen.size) {
        m_lastSeen = {path, stamp, size, now};
        return false;
    }
    return m_lastSeen.since.msecsTo(now) >= m_timer.interval();
}

void ImportWatch::importAndRemember(const QString &path, const FileSighting &sighting)
{
    ImportOutcome outcome;
    try {
        outcome = m_hooks.runImport();
    } catch (const vk::Error &error) {
        if (isTransient(error))
            throw; // the server is the trouble, not the file: tried again
        const QString kept = setAside(path, error.message());
        remember(path, sighting); // tried again once it changes
        m_hooks.reportFailure(error.message() + u'\n' + kept);
        return;
    }
    if (outcome == ImportOutcome::Imported)
        remember(path, sighting);
    // otherwise the dialogue has said why (no connection); the file is tried again
}

void ImportWatch::remember(const QString &path, const FileSighting &sighting)
{
    m_takenOver.remember(path, sighting);
    app::IniFile::storeValues(m_iniPath, section, {{QStringLiteral("Datum"), sighting.stamp}});
}

// Keeps a rejected file of the site's with its error beside it; says what it kept. A link is not
// followed (it may point anywhere), a file larger than a ticket can be is only named, and the
// oldest copies make room once the folder holds more than its bound.
QString ImportWatch::setAside(const QString &path, const QString &error) const
{
    if (!QDir().mkpath(m_rejectedDir))
        throw vk::Error::fileUnwritable(m_rejectedDir, QStringLiteral("Cannot create the folder."));
    const QString copy =
        QDir(m_rejectedDir)
            .filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
                      QFileInfo(path).fileName());
    const QFileInfo file(path);
    QString kept;
    if (file.isSymLink()) {
        kept = QStringLiteral("Soubor je odkaz na %1; nekopíruje se, chyba je v %2.txt")
                   .arg(file.symLinkTarget(), copy);
    } else if (file.size() > LargestTicketBytes) {
        kept = QStringLiteral("Soubor má %1 bajtů, víc než vážní list; nekopíruje se, chyba je "
                              "v %2.txt")
                   .arg(file.size())
                   .arg(copy);
    } else {
        vk::writeFileBytes(copy, vk::readFileBytes(path));
        kept = QStringLiteral("Soubor je uložen jako ") + copy;
    }
    vk::writeFileBytes(copy + QStringLiteral(".txt"), error.toUtf8() + '\n');
    const QStringList removed = trimRejectedFolder();
    if (!removed.isEmpty())
        kept += QStringLiteral("\nZ přeplněné složky %1 smazány nejstarší kopie: %2")
                    .arg(m_rejectedDir, removed.join(QStringLiteral(", ")));
    return kept;
}

QStringList ImportWatch::trimRejectedFolder() const
{
    QDir folder(m_rejectedDir);
    // the names begin with the moment of rejection: by name is oldest first
    QFileInfoList copies = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    qint64 held = 0;
    for (const QFileInfo &copy : std::as_const(copies))
        held += copy.size();
    QStringList removed;
    for (const QFileInfo &copy : std::as_const(copies)) {
        if (held <= rejectedFolderBytes || copies.size() - removed.size() <= 2)
            break;
        if (QFile::remove(copy.filePath())) {
            held -= copy.size();
            removed << copy.fileName();
        }
    }
    return removed;
}

} // namespace weighbridge
