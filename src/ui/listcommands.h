#pragma once

#include <QObject>

class QLabel;

namespace app {
class Session;
}

namespace ui {

class TicketGrid;

// What the main window does with the list itself: sort by the grid's current column, delete
// tickets with Ctrl+Delete, save and load the column layout, and keep the list panel's caption.
class ListCommands : public QObject {
    Q_OBJECT
public:
    ListCommands(app::Session &session, TicketGrid *grid, QLabel *caption,
                 QObject *parent = nullptr);

    void sortByCurrentColumn(bool descending);
    // Ctrl+Delete: the current ticket, or the selected ones, after the question.
    void deleteChosenTickets();
    void saveLayout() const;
    void loadLayoutIfSaved();

private:
    QString layoutPath() const;

    app::Session &m_session;
    TicketGrid *m_grid;
    QLabel *m_caption;
};

} // namespace ui
