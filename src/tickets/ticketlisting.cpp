/*
 * Holds the ticket grid's data. It keeps ListInputs, turns them into a statement, writes that
 * statement to the dump file, and streams rows into the model through a QueryStream whose signals
 * drive the show* slots. Nothing is queried until rebuild() has run once; after that, each
 * accepted input change rebuilds at once. A refresh reopens the same statement and carries a
 * KeptPlace of current ticket, row and selected tickets, which is restored as rows arrive. Walks
 * over the selection and deletion first wait for every row, because they read positions and ids
 * from the full set.
 */
#include "ticketlisting.h"

#include "changehistory.h"
#include "db/connection.h"
#include "db/cp1250.h"
#include "db/error.h"
#include "db/filebytes.h"
#include "db/nodefailover.h"
#include "db/scriptrunner.h"

#include <QSet>

namespace tickets {

namespace {

// Says the list is busy for as long as the scope lasts, also when the work fails.
class BusyScope {
public:
    explicit BusyScope(TicketListing &listing)
        : m_listing(listing)
    {
        // Scopes do not count nesting: an inner scope ending emits false while an outer one still
        // lasts.
        Q_EMIT m_listing.busyChanged(true);
    }
    ~BusyScope() { Q_EMIT m_listing.busyChanged(false); }
    // Copying is deleted so that each scope emits exactly one true and one false.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TicketListing &m_listing;
};

} // namespace

TicketListing::TicketListing(db::Connection &connection, QString dumpPath, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_dumpPath(std::move(dumpPath))
    , m_selection(&m_model)
{
    // A connection that is about to close first cancels the stream and empties the model.
    connect(&m_connection, &db::Connection::aboutToClose, this, &TicketListing::close);
    connect(&m_stream, &db::QueryStream::answered, this, &TicketListing::showAnswer);
    connect(&m_stream, &db::QueryStream::rowsArrived, this, &TicketListing::showArrived);
    connect(&m_stream, &db::QueryStream::finished, this, &TicketListing::showFinished);
    connect(&m_stream, &db::QueryStream::failed, this, &TicketListing::showFailure);
    // Only valid indexes update the remembered column, which setCurrentRow keeps when it moves to
    // another row.
    connect(&m_selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_currentColumn = current.column();
            });
}

void TicketListing::changeInputs(const std::function<void(ListInputs &)> &change)
{
    // Inputs change at every call, but before the first rebuild the changes only pile up.
    change(m_inputs);
    if (m_built)
        rebuild();
}

void TicketListing::setArchive(bool on)
{
    changeInputs([on](ListInputs &inputs) { inputs.archive = on; });
}

void TicketListing::setTypeIndex(int index)
{
    // An unchanged type or year causes no rebuild; archive and order always rebuild once the list
    // is built.
    if (index != m_inputs.typeIndex)
        changeInputs([index](ListInputs &inputs) { inputs.typeIndex = index; });
}

void TicketListing::setYearText(const QString &year)
{
    if (year != m_inputs.yearText)
        changeInputs([&year](ListInputs &inputs) { inputs.yearText = year; });
}

void TicketListing::setOrderClause(const QString &clause)
{
    changeInputs([&clause](ListInputs &inputs) { inputs.orderClause = clause; });
}

void TicketListing::sortBy(const QString &column, bool descending)
{
    setOrderClause(orderClause(column, descending));
}

void TicketListing::setFilter(const QString &clause, const QString &text)
{
    // This throws before the inputs change, so a refused filter leaves the old filter and the list
    // as they were.
    requireSingleCondition(clause);
    changeInputs([&](ListInputs &inputs) {
        inputs.filterClause = clause;
        inputs.filterText = text;
    });
}

void TicketListing::rebuild()
{
    const BusyScope busy(*this);
    m_built = true;
    // Cancels any running stream and empties the model before the new statement is built.
    close();
    m_statement = listStatement(m_inputs);
    // Each rebuild writes the statement to m_dumpPath in code page 1250.
    vk::writeFileBytes(m_dumpPath, cp1250::encode(m_statement));
    // An empty KeptPlace means no ticket is sought and no selection is restored.
    open({});
}

// Sends the statement; its answer and rows then arrive while the event loop runs (or at once,
// for whoever waits for them). The rows shown stay until the answer comes; the kept ticket
// becomes current as soon as its row is here.
void TicketListing::open(const KeptPlace &kept)
{
    m_stream.start(m_connection.settings(), m_statement);
    m_open = true;
    m_kept = kept;
    // Cleared so that the rows that arrive next may choose the current row.
    m_placed = false;
}

void TicketListing::showAnswer(const QList<db::Column> &columns)
{
    m_stream.readInto(m_model.startArrivingRows(columns));
    // started is emitted only after the model has been given the new columns.
    Q_EMIT started();
}

void TicketListing::showArrived()
{
    // from is the row count before this batch, so the ticket search and the selection look only at
    // rows that just arrived.
    const int from = rowCount();
    m_model.showArrivedRows();
    if (!m_placed && !m_kept.ticket && rowCount() > 0) {
        // Clamped to the rows here so far: a kept row 7 with a first batch of 3 rows makes row 2
        // current, and it is not moved later.
        setCurrentRow(std::clamp(m_kept.row, 0, rowCount() - 1));
        m_placed = true;
    }
    // A kept ticket is searched for batch by batch until its id turns up; if it never does,
    // showFinished falls back to the row.
    if (!m_placed && m_kept.ticket) {
        const int found = rowOf(*m_kept.ticket, from);
        if (found >= 0) {
            setCurrentRow(found);
            m_placed = true;
        }
    }
    select(m_kept.selected, from);
}

void TicketListing::showFinished()
{
    // An empty list leaves no current row, but m_placed still becomes true so that awaitCurrentRow
    // stops.
    if (!m_placed && rowCount() > 0)
        setCurrentRow(std::clamp(m_kept.row, 0, rowCount() - 1));
    m_placed = true;
    Q_EMIT loaded();
}

void TicketListing::showFailure(const QString &message)
{
    close();
    // loaded comes before readFailed, so listeners see the load end before the message.
    Q_EMIT loaded();
    Q_EMIT readFailed(message);
}

bool TicketListing::isReading() const
{
    return m_stream.isReading();
}

void TicketListing::waitForAllRows()
{
    if (!m_stream.isReading())
        return;
    const BusyScope busy(*this);
    try {
        m_stream.finish();
    } catch (...) {
        // On failure the list is emptied and loaded is emitted before the rethrow, so callers
        // never keep a half-read list.
        close();
        Q_EMIT loaded();
        throw;
    }
}

void TicketListing::awaitCurrentRow()
{
    if (!m_stream.isReading() || m_placed)
        return;
    const BusyScope busy(*this);
    // Reads slice by slice only until the current row is placed, and leaves the rest to the event
    // loop.
    while (m_stream.isReading() && !m_placed)
        m_stream.readSlice();
}

void TicketListing::close()
{
    // The stream is cancelled even when nothing is open.
    m_stream.cancel();
    // Returning early here skips clearing a model that is already closed and empty.
    if (!m_open && rowCount() == 0)
        return;
    m_open = false;
    m_model.clear();
}

void TicketListing::refresh()
{
    if (m_statement.isEmpty())
        return;
    const BusyScope busy(*this);
    // The place is taken before open, while the old rows are still in the model.
    open({currentTicket(), currentRow(), selectedTickets()});
}

// Selects the rows of these tickets among the rows from `from` on, in runs of neighbouring rows.
void TicketListing::select(const QList<TicketId> &tickets, int from)
{
    const int field = rows().columnIndex(QStringLiteral("id"));
    // Without an id column, or outside multi-select mode, nothing is selected.
    if (tickets.isEmpty() || !m_multiSelect || field < 0)
        return;
    const QSet<TicketId> wanted(tickets.cbegin(), tickets.cend());
    const int lastColumn = m_model.columnCount() - 1;
    QItemSelection selection;
    int runStart = -1;
    // The loop runs one past the last row so that a run reaching the end is closed. With rows 4 to
    // 6 chosen out of 7, row 7 counts as not chosen, and rows 4 to 6 become one range.
    for (int row = from; row <= rowCount(); ++row) {
        const bool chosen = row < rowCount() && wanted.contains(rows().toInteger(row, field));
        if (chosen && runStart < 0)
            runStart = row;
        if (!chosen && runStart >= 0) {
            selection.select(m_model.index(runStart, 0), m_model.index(row - 1, lastColumn));
            runStart = -1;
        }
    }
    // Select adds to the existing selection, so runs from earlier batches stay selected.
    m_selection.select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TicketListing::reopenOrRefresh()
{
    if (m_statement.isEmpty())
        return;
    // An open list keeps its place through refresh; a closed one, after a failure or a connection
    // close, reopens with no place.
    if (m_open) {
        refresh();
        return;
    }
    const BusyScope busy(*this);
    open({});
}

int TicketListing::currentRow() const
{
    const QModelIndex current = m_selection.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TicketListing::setCurrentRow(int row)
{
    const QModelIndex target =
        m_model.index(row, std::min(m_currentColumn, m_model.columnCount() - 1));
    // In multi-select mode the current row moves without touching the selection; otherwise that
    // whole row becomes the selection.
    const auto command = m_multiSelect
                             ? QItemSelectionModel::NoUpdate
                             : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    m_selection.setCurrentIndex(target, command);
}

std::optional<TicketRow> TicketListing::current() const
{
    const int row = currentRow();
    if (row < 0)
        return std::nullopt;
    return TicketRow(rows(), row);
}

std::optional<TicketId> TicketListing::currentTicket() const
{
    const int row = currentRow();
    // Without an id column there is no ticket, even when a row is current.
    if (row < 0 || rows().columnIndex(QStringLiteral("id")) < 0)
        return std::nullopt;
    return idAt(row);
}

TicketId TicketListing::idAt(int row) const
{
    return TicketRow(rows(), row).id();
}

int TicketListing::rowOf(TicketId id, int from) const
{
    const int field = rows().columnIndex(QStringLiteral("id"));
    // The field test in the loop condition makes a missing id column give -1.
    for (int row = from; field >= 0 && row < rowCount(); ++row) {
        if (rows().toInteger(row, field) == id)
            return row;
    }
    return -1;
}

QList<int> TicketListing::selectedPositions() const
{
    QList<int> positions;
    // Outside multi-select mode nothing counts as selected, whatever the selection model holds.
    if (!m_multiSelect)
        return positions;
    for (const QModelIndex &index : m_selection.selectedRows())
        positions << index.row();
    std::sort(positions.begin(), positions.end());
    return positions;
}

void TicketListing::setMultiSelect(bool on)
{
    if (m_multiSelect == on)
        return;
    m_multiSelect = on;
    // Turning multi-select off sets the current row again, so that whole row becomes selected.
    m_selection.clearSelection();
    if (!on && currentRow() >= 0)
        setCurrentRow(currentRow());
    Q_EMIT multiSelectChanged(on);
}

QList<TicketId> TicketListing::selectedTickets() const
{
    QList<TicketId> ids;
    for (int row : selectedPositions())
        ids << idAt(row);
    return ids;
}

QList<TicketRow> TicketListing::selectedRows() const
{
    QList<TicketRow> selected;
    for (int row : selectedPositions())
        selected.append(TicketRow(rows(), row));
    return selected;
}

int TicketListing::selectedCount() const
{
    return int(selectedPositions().size());
}

QList<TicketId> TicketListing::chosenTickets() const
{
    QList<TicketId> ids = selectedTickets();
    // Falls back to the current ticket; the list is empty when there is neither a selection nor a
    // current ticket.
    if (ids.isEmpty()) {
        if (const std::optional<TicketId> ticket = currentTicket())
            ids << *ticket;
    }
    return ids;
}

void TicketListing::walkSelected(const std::function<void(const TicketRow &)> &settle)
{
    walkSelectedTogether([&settle](const QList<TicketRow> &rows, int &settled) {
        for (const TicketRow &row : rows) {
            settle(row);
            // The count rises only after settle returns, so after an exception it points at the
            // row that threw.
            ++settled;
        }
    });
}

void TicketListing::walkSelectedTogether(
    const std::function<void(const QList<TicketRow> &rows, int &settled)> &settle)
{
    // Waiting first means positions and ids refer to the complete list.
    waitForAllRows();
    const QList<TicketRow> selected = selectedRows();
    int settled = 0;
    try {
        settle(selected, settled);
    } catch (...) {
        // On failure the first row not settled becomes current, and no refresh runs.
        if (settled < selected.size())
            setCurrentRow(selected[settled].position());
        throw;
    }
    finishWalk();
}

void TicketListing::finishWalk()
{
    waitForAllRows();
    // The last row becomes current before refresh, so the refresh keeps that ticket as current.
    if (rowCount() > 0)
        setCurrentRow(rowCount() - 1);
    refresh();
}

void TicketListing::deleteTickets(const QList<TicketId> &ids)
{
    waitForAllRows();
    // A QSet drops duplicate ids; ids not among the loaded rows are skipped.
    const QSet<TicketId> wanted(ids.cbegin(), ids.cend());
    const int field = rows().columnIndex(QStringLiteral("id"));
    if (field < 0)
        throw vk::Error(QStringLiteral("The ticket list has no column id"));
    QList<int> positions;
    QList<TicketId> taken;
    db::Script script;
    script.addLine(QStringLiteral("BEGIN;"));
    for (int row = 0; row < rowCount(); ++row) {
        if (!wanted.contains(rows().toInteger(row, field)))
            continue;
        positions << row;
        taken << idAt(row);
        script.addLine(deleteTicketStatement(table(), idAt(row)) + u';');
    }
    // Nothing is run when none of the ids is in the list.
    if (taken.isEmpty())
        return;
    script.addLine(QStringLiteral("commit;"));
    // all or none, the history of each deleted ticket written with it
    const ChangeHistory history(m_connection, table(), QStringLiteral("smazání"));
    const db::Script wrapped = history.wrap(script, taken);
    // If running the script throws, the model is left untouched.
    db::onAnyNode(m_connection, [&] { db::runScript(m_connection, wrapped); });
    // from the last row up, so the positions of the rows still to go stay valid
    for (auto row = positions.crbegin(); row != positions.crend(); ++row)
        m_model.removeTicketRow(*row);
    m_selection.clearSelection();
    // the row after the deleted ones (else the last) is current, and shown as current
    if (rowCount() > 0)
        setCurrentRow(
            std::min(currentRow() >= 0 ? currentRow() : positions.first(), rowCount() - 1));
}

} // namespace tickets
