#pragma once

#include <QString>

namespace weighbridge {

enum class FileUse {
    Free,   // nobody holds it open: the weighbridge program has finished writing it
    Held,   // another process holds it open, or it cannot be opened now
    Unknown // no lease can be had (a network file system): a holder elsewhere would not show
};

// Whether another process holds the file open. A write lease is granted only when none does;
// where leases are not available (a file of another user, a file system without them) the open
// descriptors of this machine's processes are looked through, and finding none says Unknown.
FileUse fileUse(const QString &path);

} // namespace weighbridge
