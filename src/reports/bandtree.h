#pragma once

#include "reporttemplate.h"

#include <QHash>
#include <vector>

namespace reports {

struct GroupLevel {
    const Band *header = nullptr;
    const Band *footer = nullptr;
};

// A data band with what belongs to it: its header and footer, its groups outermost first. Its
// level is 0 for a master, 1 for a detail printed after each row of the master above it, 2 for
// a sub-detail printed after each row of its detail.
struct MasterChain {
    const Band *master = nullptr;
    int level = 0;
    const Band *header = nullptr;
    const Band *footer = nullptr;
    std::vector<GroupLevel> groups;
};

// A page's bands as the layout runs them: the page bands by kind, the data bands with their
// headers, footers and groups found by design position.
struct BandTree {
    const Band *title = nullptr;
    const Band *summary = nullptr;
    const Band *pageHeader = nullptr;
    const Band *pageFooter = nullptr;
    std::vector<MasterChain> masters;    // in design order, each detail after its master
    std::vector<const Band *> verticals; // data bands whose rows go across the page
    // A band by its name, in any letter case (as the templates' own script language compares).
    const Band *named(const QString &name) const { return byUpperName.value(name.toUpper()); }
    QHash<QString, const Band *> byUpperName;         // upper case
    QHash<const Band *, const Band *> masterOfFooter; // group footers and footers

    // Bands it cannot attach are added to `errors`.
    static BandTree of(const TemplatePage &page, QStringList &errors);
};

} // namespace reports
