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

namespace weighbridge {

namespace {

const QString section = QStringLiteral("XML");
constexpr int soonMilliseconds = 250;

// The key of the last stamp taken over of one file.
QString stampKey(const QString &path)
{
    return QStringLiteral("Datum ") +
           QDir::cleanPath(QFileInfo(path).absoluteFilePath()).replace(u'=', u'_');
}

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

ImportWatch::ImportWatch(QString iniPath, QString rejectedDir, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_iniPath(std::move(iniPath))
    , m_rejectedDir(std::move(rejectedDir))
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
            m_soon.start();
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
    const QString stamp = sql::dateTimeText(platform::fileDateTime(path));
    app::IniFile ini(m_iniPath);
    ini.load();
    // a folder that kept only the shared key (an earlier version) goes on from it
    const QString lastImported =
        ini.value(section, stampKey(path),
                  ini.value(section, QStringLiteral("Datum"), QStringLiteral("2020")));
    ini.setValue(section, QStringLiteral("Test"), sql::dateTimeText(QDateTime::currentDateTime()));
    ini.setValue(section, QStringLiteral("Soubor"), stamp);
    ini.save();
    if (stamp != lastImported && mayTakeOver(path, stamp))
        importAndRemember(path, stamp);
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
    case FileUse::Held: m_soon.start(); return false; // the weighbridge is writing it now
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

void ImportWatch::importAndRemember(const QString &path, const QString &stamp)
{
    ImportOutcome outcome;
    try {
        outcome = m_hooks.runImport();
    } catch (const vk::Error &error) {
        if (isTransient(error))
            throw; // the server is the trouble, not the file: tried again
        const QString copy = setAside(path, error.message());
        remember(path, stamp);
        m_hooks.reportFailure(error.message() + QStringLiteral("\nSoubor je uložen jako ") + copy);
        return;
    }
    if (outcome == ImportOutcome::Imported)
        remember(path, stamp);
    // otherwise the dialogue has said why (no connection); the file is tried again
}

void ImportWatch::remember(const QString &path, const QString &stamp)
{
    app::IniFile ini(m_iniPath);
    ini.load();
    ini.setValue(section, QStringLiteral("Datum"), stamp);
    ini.setValue(section, stampKey(path), stamp);
    ini.save();
}

QString ImportWatch::setAside(const QString &path, const QString &error) const
{
    if (!QDir().mkpath(m_rejectedDir))
        throw vk::Error::fileUnwritable(m_rejectedDir, QStringLiteral("Cannot create the folder."));
    const QString copy =
        QDir(m_rejectedDir)
            .filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
                      QFileInfo(path).fileName());
    vk::writeFileBytes(copy, vk::readFileBytes(path));
    vk::writeFileBytes(copy + QStringLiteral(".txt"), error.toUtf8() + '\n');
    return copy;
}

} // namespace weighbridge
