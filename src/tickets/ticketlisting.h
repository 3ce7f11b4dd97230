#pragma once

#include "db/querystream.h"
#include "listquery.h"
#include "ticketrow.h"
#include "tickettablemodel.h"

#include <QItemSelectionModel>
#include <QObject>
#include <functional>
#include <optional>

namespace tickets {

// The ticket list as a document: its inputs and statement, its rows, the current ticket and the
// multi-row selection. The grid is a view of it (the model and the selection model are here);
// commands read and change the list through it by ticket id.
//
// Changing an input rebuilds the list once it has been built; before the first build (during
// start-up) the inputs are only kept.
//
// The rows stream in: a rebuild or refresh sends the statement and returns; the server's answer
// and the rows then arrive while the event loop runs, the grid growing with them, on a
// connection of the list's own (so the program's connection stays free for what the clerk does
// meanwhile). What needs every row waits for them: waitForAllRows(), which the bulk walk and the
// deletion call themselves. A statement the server refuses, or a read that fails on the way,
// empties the list and tells readFailed() (or throws from the wait).
class TicketListing : public QObject {
    Q_OBJECT
public:
    // dumpPath: the file ("a.txt") that receives each rebuilt statement before it runs.
    TicketListing(db::Connection &connection, QString dumpPath, QObject *parent = nullptr);

    const ListInputs &inputs() const { return m_inputs; }
    // The table the list shows and commands write to: vazlab, or vazlab_arch in the archive.
    QString table() const { return ticketTable(m_inputs.archive); }
    void setArchive(bool on);
    void setTypeIndex(int index);          // the index already chosen changes nothing
    void setYearText(const QString &year); // likewise the year already shown
    void setOrderClause(const QString &clause);
    void sortBy(const QString &column, bool descending);
    void setFilter(const QString &clause, const QString &text);

    // Builds the statement from the inputs, writes it to the dump file and reads the list; the
    // first row becomes current, in the column that was current. A read in progress is dropped.
    void rebuild();
    // Reads the same statement again and keeps the current ticket current where it still is, as
    // soon as its row arrives (the row it was on when the ticket is gone), and the selection.
    void refresh();
    // Reads the list again when something closed it, refreshes it otherwise.
    void reopenOrRefresh();
    void close();
    bool isOpen() const { return m_open; }
    // Whether rows are still arriving.
    bool isReading() const;
    // Holds the caller until the last row is here; throws what the read met.
    void waitForAllRows();
    // For an action on the current ticket: while the rows arrive and the row to stand on has
    // not, waits for it.
    void awaitCurrentRow();
    const QString &statement() const { return m_statement; }

    TicketTableModel &model() { return m_model; }
    // The rows that have arrived.
    const db::ResultSet &rows() const { return m_model.rows(); }
    int rowCount() const { return m_model.rowCount(); }
    QItemSelectionModel &selection() { return m_selection; }

    int currentRow() const; // -1 when the list is empty
    void setCurrentRow(int row);
    std::optional<TicketRow> current() const;
    std::optional<TicketId> currentTicket() const;

    // Multi-row selection: while it is off, no row counts as selected; switching it off clears
    // the selection.
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    QList<TicketId> selectedTickets() const; // in list order
    QList<TicketRow> selectedRows() const;   // in list order, of the rows arrived
    int selectedCount() const;
    // The selected tickets, or the current one when none is selected.
    QList<TicketId> chosenTickets() const;

    // The bulk walk: the selected rows in list order, `settle` called for each; then the last row
    // of the list is current and the list is refreshed. A failure leaves the failing row current
    // and the list as it was read.
    void walkSelected(const std::function<void(const TicketRow &)> &settle);
    // The same walk for work done in batches: `settle` gets every selected row in list order and
    // counts in `settled` the ones it has settled; when it fails, the row after those is current.
    void walkSelectedTogether(
        const std::function<void(const QList<TicketRow> &rows, int &settled)> &settle);
    // The end of a walk, for an operation that sends one script for all the selected tickets:
    // the last row current, then the list refreshed.
    void finishWalk();

    // Deletes the tickets from the table the list shows and takes their rows out of the list.
    void deleteTickets(const QList<TicketId> &ids);

Q_SIGNALS:
    // Around every read of the list, also one that fails.
    void busyChanged(bool busy);
    // The statement has been answered: the rows shown are gone, the new ones on their way.
    void started();
    // The last row has arrived (or the read failed).
    void loaded();
    // The statement was refused, or the read failed on the way; the list is empty.
    void readFailed(const QString &message);
    void multiSelectChanged(bool on);

private:
    void changeInputs(const std::function<void(ListInputs &)> &change);
    // Where the list stands before it is read again, to be taken up as the rows arrive.
    struct KeptPlace {
        std::optional<TicketId> ticket;
        int row = 0;
        QList<TicketId> selected;
    };

    void open(const KeptPlace &kept);
    void showAnswer(const QList<db::Column> &columns);
    void showArrived();
    void showFinished();
    void showFailure(const QString &message);
    int rowOf(TicketId id, int from = 0) const;
    QList<int> selectedPositions() const;
    void select(const QList<TicketId> &tickets, int from);
    TicketId idAt(int row) const;

    db::Connection &m_connection;
    QString m_dumpPath;
    ListInputs m_inputs;
    QString m_statement;
    bool m_built = false;
    bool m_open = false;
    bool m_multiSelect = false;
    int m_currentColumn = 0;
    TicketTableModel m_model;
    QItemSelectionModel m_selection;
    db::QueryStream m_stream;
    KeptPlace m_kept;
    bool m_placed = false; // the kept place has been taken up
};

} // namespace tickets
