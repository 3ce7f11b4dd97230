/*
 * Arranges a template page's bands into the structure the layout runs. A first pass files the page
 * bands by kind, fills the name lookup, sets vertical data bands apart and gathers the rest for
 * attaching. Child chains are then checked for cycles. The remaining bands are walked in design
 * order: headers and group headers wait until the next data band claims them, group footers close
 * the innermost open group of the current data band, and footers go to the innermost data band
 * without one. Anything left unattached is reported in errors.
 */
#include "bandtree.h"

#include <QSet>
#include <algorithm>

namespace reports {

BandTree BandTree::of(const TemplatePage &page, QStringList &errors)
{
    BandTree tree;
    std::vector<const Band *> dataBands;
    for (const Band &band : page.bands) {
        // QHash::insert replaces, so a later band with the same upper-case name shadows an earlier
        // one; a second band of a page kind likewise replaces the first.
        tree.byUpperName.insert(band.name.toUpper(), &band);
        switch (band.kind) {
        case BandKind::ReportTitle: tree.title = &band; break;
        case BandKind::ReportSummary: tree.summary = &band; break;
        case BandKind::PageHeader: tree.pageHeader = &band; break;
        case BandKind::PageFooter: tree.pageFooter = &band; break;
        case BandKind::MasterData:
        case BandKind::DetailData:
        case BandKind::SubdetailData:
            // Vertical data bands never join masters, so headers, footers and groups never attach
            // to them.
            if (band.vertical) {
                tree.verticals.push_back(&band);
                break;
            }
            dataBands.push_back(&band);
            break;
        case BandKind::Header:
        case BandKind::Footer:
        case BandKind::GroupHeader:
        case BandKind::GroupFooter: dataBands.push_back(&band); break;
        default: break;
        }
    }
    // a child chain that comes back to a band it passed would print for ever
    for (const Band &band : page.bands) {
        // The set starts with the band itself, so a chain leading back to it is caught: A → B → A
        // reports A with A in parentheses.
        QSet<const Band *> passed{&band};
        for (const Band *child = tree.named(band.childName); child;
             child = tree.named(child->childName)) {
            if (passed.contains(child)) {
                errors << QStringLiteral("Pás %1 má podřízené pásy v kruhu (%2).")
                              .arg(band.name, child->name);
                break;
            }
            passed.insert(child);
        }
    }
    // A stable sort keeps the page's order for bands with equal tops.
    std::stable_sort(dataBands.begin(), dataBands.end(),
                     [](const Band *a, const Band *b) { return a->top < b->top; });

    const Band *pendingHeader = nullptr;
    std::vector<GroupLevel> pendingGroups;
    MasterChain *current = nullptr;
    // Holds indices rather than pointers, because masters grows and may reallocate.
    std::vector<size_t> nesting; // the master above, its detail, its sub-detail
    const auto unattached = [&](const Band *band) {
        errors << QStringLiteral("Pás %1 nepatří k žádnému datovému pásu.").arg(band->name);
    };
    for (const Band *band : dataBands) {
        switch (band->kind) {
        case BandKind::Header:
            if (pendingHeader)
                unattached(pendingHeader);
            pendingHeader = band;
            break;
        case BandKind::GroupHeader: pendingGroups.push_back({band, nullptr}); break;
        case BandKind::MasterData:
        case BandKind::DetailData:
        case BandKind::SubdetailData: {
            // Its pending header and groups stay pending for the next data band.
            if (band->dataSetName.isEmpty() && band->rowCount == 0)
                break; // a data band bound to nothing prints nothing
            // a detail with no master above it prints as a master
            const int level = std::min(dataLevel(band->kind), int(nesting.size()));
            // Dropping deeper entries means a footer after a new master cannot attach to the
            // previous master's detail.
            nesting.resize(size_t(level));
            nesting.push_back(tree.masters.size());
            tree.masters.push_back({band, level, pendingHeader, nullptr, std::move(pendingGroups)});
            current = &tree.masters.back();
            pendingHeader = nullptr;
            // Clearing after the move leaves a known empty vector.
            pendingGroups.clear();
            break;
        }
        case BandKind::GroupFooter: {
            // Finds the innermost group of the current data band that still has no footer; the
            // default iterator is never used, because !current is tested first.
            auto open = current ? std::find_if(current->groups.rbegin(), current->groups.rend(),
                                               [](const GroupLevel &g) { return !g.footer; })
                                : decltype(current->groups.rbegin())();
            if (!current || open == current->groups.rend()) {
                unattached(band);
                break;
            }
            open->footer = band;
            tree.masterOfFooter.insert(band, current->master);
            break;
        }
        case BandKind::Footer: {
            // the innermost data band still without a footer: a sub-detail's, then its
            // detail's, then the master's
            const auto owner = std::find_if(nesting.rbegin(), nesting.rend(),
                                            [&](size_t i) { return !tree.masters[i].footer; });
            if (owner == nesting.rend()) {
                unattached(band);
                break;
            }
            tree.masters[*owner].footer = band;
            tree.masterOfFooter.insert(band, tree.masters[*owner].master);
            break;
        }
        default: break;
        }
    }
    // A header or group header with no data band after it is reported here.
    if (pendingHeader)
        unattached(pendingHeader);
    for (const GroupLevel &group : pendingGroups)
        unattached(group.header);
    return tree;
}

} // namespace reports
