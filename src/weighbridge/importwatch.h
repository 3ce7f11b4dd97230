#pragma once

#include "exclusiveopen.h"
#include "takenoverfiles.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace weighbridge {

enum class ImportOutcome;

// The check of the unattended mode: when the weighbridge file carries a time stamp other than
// that of the file last taken over, and no other program holds it open, the ticket is imported.
// It looks every five seconds and also as soon as the file system reports the file written, and
// again shortly while a changed file is still held, so two lorries weighed seconds apart are both
// taken over. Where it cannot be told whether the file is still held (a shared folder, which
// grants no lease), the file is taken over once its size and stamp have stayed the same for one
// whole period of the timer. Section "XML" of the program's settings file keeps "Datum" (the last
// file taken over), "Soubor" (the file's stamp at the last check) and "Test" (the moment of that
// check). What each file looked like when the site last took it over is kept in the working
// folder (TakenOverFiles), shared with the windows and the other watches of the site, so a file
// taken over by hand in a window is not taken over again by the service. One file is watched by
// one watch only: the watch holds a lock beside the file (".<name>.vovuvakor-lock") while it
// watches it.
//
// Besides its stamp, a file is told from the last one taken over by its content (size and
// SHA-1), so a file written anew within the same stamp is new too; a file changed less
// than two seconds ago is taken once it has stayed unchanged that long (a weighbridge that
// reopens and appends is not read half-written).
//
// An import that fails for want of the server (no connection, a lost one, a lock) leaves "Datum"
// alone, so the file is tried again. A file that cannot be taken over at all (refused by the
// reader or by the server) is never lost: a copy goes into the rejected folder as
// "yyyyMMdd-HHmmss-<file name>" with "<that name>.txt" holding the error, and the watch goes on
// to the next file; it is tried again once it changes. A link is not followed into the copy, a
// file larger than a ticket is named instead of copied, and the folder keeps 64 MB at most, the
// oldest copies removed first (the message says which).
class ImportWatch : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> mayImport;          // false while the window is shown normally
        std::function<QString()> filePath;        // the weighbridge file
        std::function<ImportOutcome()> runImport; // the automatic import; may throw
        std::function<void(const QString &)> reportFailure;
        std::function<FileUse(const QString &)> fileUse = weighbridge::fileUse;
    };
    static constexpr int checkMilliseconds = 5000;

    // Settings in `iniPath`; the site's record of files taken over and its rejected files
    // ("neprijate") in `workingDir`.
    ImportWatch(QString iniPath, const QString &workingDir, Hooks hooks, QObject *parent = nullptr);

    void start();
    // Takes the current file's lock; throws, naming the holder, when another watch has it.
    void claimFile();
    bool isWatching() const { return m_watching; }
    QTimer &timer() { return m_timer; }
    // One check; none while another is running (an import lets events through while it waits).
    void tick();

private:
    void followFile(const QString &path);
    void check(const QString &path);
    QString claim(const QString &path); // empty when this watch holds the file, else who does
    bool isStill(const QString &path, const QString &fingerprint, const QDateTime &modified);
    bool mayTakeOver(const QString &path, const QString &stamp);
    bool hasSettled(const QString &path, const QString &stamp);
    FileSighting lastTakenOver(const app::IniFile &ini, const QString &path) const;
    void importAndRemember(const QString &path, const FileSighting &sighting);
    void remember(const QString &path, const FileSighting &sighting);
    QString setAside(const QString &path, const QString &error) const;
    QStringList trimRejectedFolder() const;

    QString m_iniPath;
    QString m_rejectedDir;
    TakenOverFiles m_takenOver;
    Hooks m_hooks;
    QTimer m_timer;
    QTimer m_soon; // a look again while a file just written is still held
    QFileSystemWatcher m_files;
    struct Sighting {
        QString path;
        QString stamp;
        qint64 size = -1;
        QDateTime since;
    } m_lastSeen; // for a file whose holder cannot be seen
    struct Still {
        QString path;
        QString fingerprint;
        QDateTime since;
    } m_still; // a file written just now, until it has been still for a moment
    std::unique_ptr<QLockFile> m_lock;
    QString m_lockedPath;
    QString m_reportedHolder; // said once, not at every check
    bool m_watching = false;
    bool m_checking = false;
};

} // namespace weighbridge
