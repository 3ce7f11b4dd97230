#include "bandtree.h"

#include <QSet>
#include <algorithm>

namespace reports {

BandTree BandTree::of(const TemplatePage &page, QStringList &errors)
{
    BandTree tree;
    std::vector<const Band *> dataBands;
    for (const Band &band : page.bands) {
        tree.byUpperName.insert(band.name.toUpper(), &band);
        switch (band.kind) {
        case BandKind::ReportTitle: tree.title = &band; break;
        case BandKind::ReportSummary: tree.summary = &band; break;
        case BandKind::PageHeader: tree.pageHeader = &band; break;
        case BandKind::PageFooter: tree.pageFooter = &band; break;
        case BandKind::Header:
        case BandKind::Footer:
        case BandKind::MasterData:
        case BandKind::GroupHeader:
        case BandKind::GroupFooter: dataBands.push_back(&band); break;
        default: break;
        }
    }
    // a child chain that comes back to a band it passed would print for ever
    for (const Band &band : page.bands) {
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
    std::stable_sort(dataBands.begin(), dataBands.end(),
                     [](const Band *a, const Band *b) { return a->top < b->top; });

    const Band *pendingHeader = nullptr;
    std::vector<GroupLevel> pendingGroups;
    MasterChain *current = nullptr;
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
            if (band->dataSetName.isEmpty() && band->rowCount == 0)
                break; // a data band bound to nothing prints nothing
            tree.masters.push_back({band, pendingHeader, nullptr, std::move(pendingGroups)});
            current = &tree.masters.back();
            pendingHeader = nullptr;
            pendingGroups.clear();
            break;
        case BandKind::GroupFooter: {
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
        case BandKind::Footer:
            if (!current || current->footer) {
                unattached(band);
                break;
            }
            current->footer = band;
            tree.masterOfFooter.insert(band, current->master);
            break;
        default: break;
        }
    }
    if (pendingHeader)
        unattached(pendingHeader);
    for (const GroupLevel &group : pendingGroups)
        unattached(group.header);
    return tree;
}

} // namespace reports
