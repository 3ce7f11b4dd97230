#include "ticketgrid.h"

#include "tickets/ticketlisting.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace ui {

namespace {

const QColor cellColour(239, 235, 222);

// The focused cell shows green over the row's own colour.
class FocusedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        if (option.state & QStyle::State_HasFocus) {
            painter->fillRect(option.rect, Qt::green);
            cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        }
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

} // namespace

TicketGrid::TicketGrid(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("suiDBGrid1"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setItemDelegate(new FocusedCellDelegate(this));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, cellColour);
    colours.setColor(QPalette::Highlight, Qt::yellow);
    colours.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(colours);
    setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(198, 211, 239); "
                                 "border: 1px solid gray; padding: 1px; }"));
}

void TicketGrid::setListing(tickets::TicketListing &listing)
{
    m_model = &listing.model();
    setModel(m_model);
    QItemSelectionModel *ownSelection = selectionModel();
    setSelectionModel(&listing.selection());
    delete ownSelection;
    connect(&listing, &tickets::TicketListing::multiSelectChanged, this,
            &TicketGrid::followMultiSelect);
    followMultiSelect(listing.multiSelect());
    connect(&listing, &tickets::TicketListing::loaded, this, &TicketGrid::showCurrentRow);
    // default widths come from the columns' display sizes, known once the list's statement has
    // been answered (before its rows arrive)
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_sizedFromColumns || m_model->rows().columnCount() == 0)
            return;
        m_sizedFromColumns = true;
        const QList<tickets::GridColumn> &columns = m_model->gridColumns();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].width <= 0)
                setColumnWidth(i, defaultWidth(i));
        }
    });
    applyColumnLayout();
}

// The clerk sees the ticket the next action works on: after a walk, a refresh or a rebuild the
// current row is scrolled into view, also when it was placed as the rows were still arriving
// (the scroll range then lags behind the rows until the view lays itself out).
void TicketGrid::showCurrentRow()
{
    if (!currentIndex().isValid())
        return;
    updateGeometries();
    scrollTo(currentIndex());
}

void TicketGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row())
        showCurrentRow();
}

int TicketGrid::currentGridColumn() const
{
    return currentIndex().isValid() ? currentIndex().column()
                                    : horizontalHeader()->logicalIndexAt(0);
}

void TicketGrid::followMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

int TicketGrid::defaultWidth(int gridColumn) const
{
    const int field = m_model->fieldIndex(gridColumn);
    const int characters = field >= 0 ? m_model->rows().columns()[field].displaySize : 10;
    // digits are the widest common characters: a postcode of six must show whole
    const int fromSize =
        std::clamp(characters, 4, 40) * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 8;
    return std::max(fromSize, fontMetrics().horizontalAdvance(m_model->title(gridColumn)) + 8);
}

void TicketGrid::applyColumnLayout()
{
    const QList<tickets::GridColumn> &columns = m_model->gridColumns();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width > 0 ? columns[i].width : defaultWidth(i));
        setColumnHidden(i, !columns[i].visible);
    }
}

QList<tickets::GridColumn> TicketGrid::currentLayout() const
{
    QList<tickets::GridColumn> layout;
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        tickets::GridColumn column = m_model->gridColumns()[logical];
        column.visible = !header->isSectionHidden(logical);
        if (column.visible)
            column.width = header->sectionSize(logical);
        layout << column;
    }
    return layout;
}

// Tab goes from cell to cell along the row; past the row's last cell (before its first, going
// back) it leaves the grid for the controls below, instead of holding the keyboard for every
// cell of the list.
bool TicketGrid::focusNextPrevChild(bool next)
{
    const QHeaderView *header = horizontalHeader();
    int edge = next ? header->count() - 1 : 0;
    while (edge >= 0 && edge < header->count() &&
           header->isSectionHidden(header->logicalIndex(edge)))
        edge += next ? -1 : 1;
    const bool atEdge =
        !currentIndex().isValid() || header->visualIndex(currentIndex().column()) == edge;
    if (atEdge)
        return QAbstractScrollArea::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

// A cell whose text does not fit shows the whole value when the mouse rests on it.
bool TicketGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data(Qt::DisplayRole).toString();
    const int room =
        visualRect(index).width() - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
    if (index.isValid() && fontMetrics().horizontalAdvance(text) > room)
        QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

// A right-click opens the context menu over a multi-row selection and leaves it as it is.
void TicketGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && selectionMode() == ExtendedSelection) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TicketGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        Q_EMIT deleteRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace ui
