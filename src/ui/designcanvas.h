#pragma once

#include "reports/reporttemplate.h"
#include "reports/templateeditor.h"

#include <QWidget>

namespace ui {

// The page of a template drawn to scale with its margins, rulers in millimetres, a grid, its
// bands stacked as the layout orders them (each titled with its kind and name) and its objects
// drawn by the report engine's own painter. Objects and bands are selected (a click, Ctrl or
// Shift and a click, a frame dragged over empty room, Tab and Shift+Tab from object to object),
// moved and resized with the mouse and the keys (arrows move by the grid, Shift+arrows by 0,1 mm,
// Ctrl+arrows resize), snapped to the grid while snapping is on; a field of the data dropped on a
// band is offered to the designer. Every change is a command of the editor.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(reports::TemplateEditor &editor, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    const std::vector<reports::ElementPath> &selection() const { return m_selection; }
    void select(std::vector<reports::ElementPath> paths);
    // The band under a point of the widget (null path outside every band), and the point in
    // the band's own pixels.
    reports::ElementPath bandAt(QPointF widgetPoint, QPointF *inBand = nullptr) const;
    // A widget point of a point of the printable area.
    QPointF toWidget(QPointF pagePoint) const;

    // The grid objects snap to when moved or resized, in mm; snapping may be switched off.
    double gridStep() const { return m_gridStep; }
    void setGridStep(double millimetres);
    bool snapping() const { return m_snapping; }
    void setSnapping(bool on);

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged();
    // A field of the data dropped on a band, at a point of the band's own pixels.
    void fieldDropped(const QString &field, const reports::ElementPath &band, QPointF inBand);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override; // Tab steps from object to object
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight, Rubber };

    QPointF pageOrigin() const;      // the paper's top-left corner on the widget
    QPointF printableOrigin() const; // the printable area's
    QPointF toPage(QPointF widgetPoint) const;
    double snap(double pixels) const;
    void selectWithin(const QRectF &pageRect, bool adding);
    void resizeBy(QPointF by);
    QRectF itemRect(const reports::ElementPath &path) const;
    void paintRulers(QPainter &painter) const;
    void paintDesign(QPainter &painter) const;
    QPointF dragDelta() const;

    void retype();

    reports::TemplateEditor &m_editor;
    std::shared_ptr<const reports::ReportTemplate> m_typed; // the document as the engine reads it
    double m_zoom = 1.0;
    double m_gridStep = 1.0;
    bool m_snapping = true;
    std::vector<reports::ElementPath> m_selection;
    Drag m_drag = Drag::None;
    QPointF m_pressed; // page pixels
    QPointF m_now;
    bool m_rubberAdds = false; // the frame adds to the selection (Ctrl or Shift held)
};

// The drag data of a field of the print's data: its name in UTF-8.
extern const char *const FieldMimeType;

} // namespace ui
