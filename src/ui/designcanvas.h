#pragma once

#include "reports/reporttemplate.h"
#include "reports/templateeditor.h"

#include <QWidget>

namespace ui {

// The page of a template drawn to scale with its margins, rulers in millimetres, a grid, its
// bands stacked as the layout orders them (each titled with its kind and name) and its objects
// drawn by the report engine's own painter. Objects and bands are selected, moved and resized
// with the mouse and the arrow keys, snapped to the grid; every change is a command of the
// editor.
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

    static constexpr double GridStep = 1.0; // mm

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };

    QPointF pageOrigin() const;      // the paper's top-left corner on the widget
    QPointF printableOrigin() const; // the printable area's
    QPointF toPage(QPointF widgetPoint) const;
    static double snap(double pixels);
    QRectF itemRect(const reports::ElementPath &path) const;
    void paintRulers(QPainter &painter) const;
    void paintDesign(QPainter &painter) const;
    QPointF dragDelta() const;

    void retype();

    reports::TemplateEditor &m_editor;
    std::shared_ptr<const reports::ReportTemplate> m_typed; // the document as the engine reads it
    double m_zoom = 1.0;
    std::vector<reports::ElementPath> m_selection;
    Drag m_drag = Drag::None;
    QPointF m_pressed; // page pixels
    QPointF m_now;
};

} // namespace ui
