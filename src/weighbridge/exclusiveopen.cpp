/*
 * Tells whether another process has a file open by asking the kernel for a write lease on a
 * read-only descriptor. The kernel grants that lease only when no other open conflicts, and it is
 * released at once. When the lease is refused for another reason, heldByAnotherProcess compares
 * the device and inode of each other process's descriptors under /proc with the file's.
 */
#include "exclusiveopen.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace weighbridge {

namespace {

// Looks for a descriptor of another process that refers to the same file.
bool heldByAnotherProcess(const QString &path)
{
    // A file that cannot be stat'ed is never reported as held.
    struct stat target {};
    if (stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    const QString self = QString::number(getpid());
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        // Skips this process and the non-numeric entries of /proc.
        if (pid == self || !pid.front().isDigit())
            continue;
        const QString fdDir = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        for (const QString &fd : QDir(fdDir).entryList(QDir::Files | QDir::System)) {
            struct stat open {};
            const QByteArray link = QFile::encodeName(fdDir + u'/' + fd);
            if (stat(link.constData(), &open) == 0 && open.st_dev == target.st_dev &&
                open.st_ino == target.st_ino)
                return true;
        }
    }
    return false;
}

} // namespace

FileUse fileUse(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened is reported as Held.
    if (fd < 0)
        return FileUse::Held;
    const bool leased = fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    // errno is saved before the unlock and close calls can overwrite it.
    const int reason = errno;
    if (leased)
        fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
    if (leased)
        return FileUse::Free;
    // EAGAIN or EBUSY means the lease conflicted with an existing open.
    if (reason == EAGAIN || reason == EBUSY || heldByAnotherProcess(path))
        return FileUse::Held;
    return FileUse::Unknown;
}

} // namespace weighbridge
