#pragma once

#include "preparedreport.h"

class QPainter;

namespace reports {

// Draws a prepared page on any paint device. The painter's coordinates must be pixels at 96
// per inch from the paper's top-left corner; scale it to the device first.
class PagePainter {
public:
    PagePainter();
    ~PagePainter();
    void paint(QPainter &painter, const PreparedPage &page);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// The scale that makes 96-per-inch pixels of a page fill `dotsPerInch` of a device.
inline double deviceScale(double dotsPerInch)
{
    return dotsPerInch / 96.0;
}

} // namespace reports
