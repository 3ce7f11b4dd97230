#pragma once

#include "ticketimport.h"

#include <QString>
#include <functional>
#include <optional>

namespace app {
class IniFile;
}

namespace weighbridge {

// No weighbridge ticket is larger: a larger file is told by its time and size instead of its
// content, and only named, not copied, when it is set aside.
constexpr qint64 LargestTicketBytes = qint64(16) << 20;

// A weighbridge file as it was seen: its time stamp ("yyyy-mm-dd hh:nn:ss" at the two-second
// resolution of the stamps) and its content (size and SHA-1; the time and size of a file too
// large to be a ticket).
struct FileSighting {
    QString stamp;
    QString fingerprint;
    bool operator==(const FileSighting &) const = default;
};

FileSighting sightingOf(const QString &path);

// The weighbridge files a site has taken over, as they were when taken: kept in the site's working
// folder ("prevzato.ini", section "XML", keys "Datum <path>" and "Otisk <path>"), so that the
// windows and the watch service of one site take each file over once, whichever of them took it.
// Writers on several workstations take turns through a lock file beside it.
class TakenOverFiles {
public:
    explicit TakenOverFiles(const QString &workingDir);

    const QString &path() const { return m_path; }
    std::optional<FileSighting> last(const QString &file) const;
    // The same keys in another settings file (the program's own, where earlier versions kept them).
    static std::optional<FileSighting> lastIn(const app::IniFile &ini, const QString &file);
    void remember(const QString &file, const FileSighting &sighting) const;

private:
    QString m_path;
};

// Runs `import` of the file at `path` and, when it took the ticket over, remembers the file as it
// was before the import read it (a file written anew meanwhile is still new to the watch).
ImportOutcome takeOver(const QString &workingDir, const QString &path,
                       const std::function<ImportOutcome()> &import);

} // namespace weighbridge
