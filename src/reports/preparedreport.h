#pragma once

#include "reporttemplate.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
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

    // What the pages leave out: the template's parts the engine does not draw, then the values
    // that printed empty.
    QStringList leftOut() const
    {
        return source ? source->warnings + missingValues : missingValues;
    }
};

} // namespace reports
