#pragma once

#include "reports/templateeditor.h"

namespace ui {

// How the designer lines selected objects up.
enum class Arrangement {
    Left,
    Right,
    Top,
    Bottom,
    CentresHorizontally, // one above another, on the first one's centre line
    CentresVertically,   // side by side, on the first one's middle
    SameWidth,
    SameHeight,
    SpreadHorizontally, // even gaps between the leftmost and the rightmost
    SpreadVertically,
};

// Arranges the objects against the first of them (aligning, sizing) or between the outermost
// (spreading): one step of the undo stack. Fewer objects than the arrangement needs change
// nothing.
void arrange(reports::TemplateEditor &editor, const std::vector<reports::ElementPath> &objects,
             Arrangement how);

// Brings the objects in front of the others of their band (drawn last) or sends them behind:
// one step; gives the objects' paths after it.
std::vector<reports::ElementPath> restack(reports::TemplateEditor &editor,
                                          std::vector<reports::ElementPath> objects, bool toFront);

} // namespace ui
