#pragma once

#include "reporttemplate.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <iterator>
#include <memory>
#include <vector>

namespace reports {

// One thing drawn on a page: an object of the template at its place, with its text filled in.
struct PagePrimitive {
    const ReportObject *object = nullptr; // font, colours, frame, alignment
    QRectF rect;                          // px from the paper's top-left corner
    QString text;
    QImage image; // a picture taken from the row's data
    std::shared_ptr<const BarcodeSymbol> barcode;
};

struct PreparedPage {
    QSizeF paper; // mm, as oriented
    bool landscape = false;
    std::vector<PagePrimitive> items;
};

// The pages a report made, ready for the screen, a printer or a PDF file. It keeps the
// template its primitives point into.
struct PreparedReport {
    std::shared_ptr<const ReportTemplate> source;
    std::vector<PreparedPage> pages;
    QStringList missingValues; // fields the data lack and variables without a value: printed empty
    std::vector<std::shared_ptr<const ReportTemplate>> appendedSources; // of pages appended
    // objects as a report's script changed them, which the pages point into
    std::vector<std::shared_ptr<const void>> scriptedObjects;

    // What the pages leave out: the templates' parts the engine does not draw, then the values
    // that printed empty.
    QStringList leftOut() const
    {
        QStringList out = source ? source->warnings : QStringList();
        for (const auto &appended : appendedSources)
            out += appended->warnings;
        return out + missingValues;
    }

    // Another report's pages behind these, its template kept with them.
    void append(PreparedReport &&more)
    {
        std::move(more.pages.begin(), more.pages.end(), std::back_inserter(pages));
        if (more.source)
            appendedSources.push_back(std::move(more.source));
        appendedSources.insert(appendedSources.end(), more.appendedSources.begin(),
                               more.appendedSources.end());
        missingValues += more.missingValues;
        scriptedObjects.insert(scriptedObjects.end(), more.scriptedObjects.begin(),
                               more.scriptedObjects.end());
    }
};

} // namespace reports
