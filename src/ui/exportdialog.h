#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace app {
class Session;
}

namespace ui {

class TicketGrid;

// "TFdoXLS": the folder for "vovuva" (the ticket list as the grid shows it) or "vovuvas" (the
// stock rows of the work table), remembered between runs.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { List, Stock };

    ExportDialog(app::Session &session, Mode mode, const TicketGrid *grid, QWidget *parent);
    ~ExportDialog() override;

    static void openForList(app::Session &session, const TicketGrid *grid, QWidget *parent);
    static void openForStock(app::Session &session, QWidget *parent);

    QString folder() const;
    void setFolder(const QString &folder);
    void exportNow(); // "OK"

private:
    void showDrive(const QString &root);

    app::Session &m_session;
    Mode m_mode;
    const TicketGrid *m_grid;
    QComboBox *m_drives;
    QFileSystemModel *m_folders;
    QTreeView *m_tree;
    QLabel *m_folderLabel;
};

} // namespace ui
