/*
 * Lets the user pick a folder by drive and folder tree, then writes either the ticket list or the
 * stock rows to a spreadsheet file there. The folder label's text is the dialog's only record of
 * the chosen folder: the tree's current index rewrites it, folder() reads it, and the destructor
 * stores it in the program settings whichever button closed the dialog. Picking a drive in the
 * combo re-roots the tree. exportNow runs the export under a wait cursor, reports the written file
 * name and accepts the dialog, while openForList and openForStock show it modally on the stack.
 */
#include "exportdialog.h"

#include "app/dialogue.h"
#include "app/inifile.h"
#include "app/session.h"
#include "errorguard.h"
#include "exports/tableexports.h"
#include "exports/workbook.h"
#include "ticketgrid.h"
#include "tickets/ticketlisting.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace ui {

namespace {

// The constructor reads the last folder from this section and key, and the destructor writes it
// back under the same pair.
const QString Section = QStringLiteral("TFdoXLS");
const QString FolderKey = QStringLiteral("Label1_Caption");

} // namespace

ExportDialog::ExportDialog(app::Session &session, Mode mode, const TicketGrid *grid,
                           QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_mode(mode)
    , m_grid(grid)
    , m_drives(new QComboBox)
    , m_folders(new QFileSystemModel(this))
    , m_tree(new QTreeView)
    , m_folderLabel(new QLabel)
{
    setObjectName(QStringLiteral("TFdoXLS"));
    setWindowTitle(QStringLiteral("Export do VOVUVA.XLS"));
    // Only directories and drive roots are listed, with no files and no "." or ".." entries.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_tree->setModel(m_folders);
    // Only the name column stays visible, because size, type and date mean nothing for choosing a
    // folder.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    m_folderLabel->setObjectName(QStringLiteral("Label1"));
    m_folderLabel->setWordWrap(true);
    // A root mounted more than once is listed only once, and volumes that are not ready are
    // skipped.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && m_drives->findText(volume.rootPath()) < 0)
            m_drives->addItem(volume.rootPath());
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("suiButton1"));
    auto *back = new QPushButton(QStringLiteral("Zpět"));
    back->setObjectName(QStringLiteral("suiButton2"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_drives, 0, 0, 1, 2);
    layout->addWidget(m_tree, 1, 0, 1, 2);
    layout->addWidget(m_folderLabel, 2, 0, 1, 2);
    layout->addWidget(ok, 3, 0);
    layout->addWidget(back, 3, 1);
    connect(m_drives, &QComboBox::textActivated, this,
            [this](const QString &root) { showDrive(root); });
    // folders load in the background: the chosen one comes into view once its parents are there
    connect(m_folders, &QFileSystemModel::directoryLoaded, this,
            [this] { m_tree->scrollTo(m_tree->currentIndex()); });
    // the folder chosen in the tree, by mouse or by keyboard, is the one written to
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                // An invalid index leaves the label, and so the chosen folder, as it was.
                if (index.isValid())
                    m_folderLabel->setText(QDir::cleanPath(m_folders->filePath(index)));
            });
    connect(ok, &QPushButton::clicked, this, guarded([this] { exportNow(); }));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 460);

    // The file is loaded before the remembered folder is looked up in it.
    app::IniFile ini = m_session.paths().programSettings();
    ini.load();
    const QString remembered = ini.value(Section, FolderKey);
    // the folder chosen last, else the working folder (the program's own may be read-only)
    setFolder(!remembered.isEmpty() && QDir(remembered).exists() ? remembered
                                                                 : m_session.paths().workingDir);
    m_tree->setFocus(); // the arrow keys move among the folders at once
}

ExportDialog::~ExportDialog()
{
    // A destructor is implicitly noexcept, so an exception leaving it would end the program; the
    // store therefore runs inside runGuarded.
    runGuarded([this] {
        app::IniFile::storeValues(m_session.paths().programIni(), Section, {{FolderKey, folder()}});
    });
}

void ExportDialog::openForList(app::Session &session, const TicketGrid *grid, QWidget *parent)
{
    // The dialog lives on the stack, so when exec returns its destructor runs and the chosen
    // folder is saved.
    ExportDialog dialog(session, Mode::List, grid, parent);
    dialog.exec();
}

void ExportDialog::openForStock(app::Session &session, QWidget *parent)
{
    // The stock export uses no grid, and exportNow reads m_grid only in List mode.
    ExportDialog dialog(session, Mode::Stock, nullptr, parent);
    dialog.exec();
}

QString ExportDialog::folder() const
{
    return m_folderLabel->text();
}

void ExportDialog::setFolder(const QString &folder)
{
    // The path is normalised before use, so that for example "C:/data//x/../y" becomes
    // "C:/data/y".
    const QString path = QDir::cleanPath(folder);
    m_folderLabel->setText(path);
    const QStorageInfo volume(path);
    // When the path lies on a known volume, the combo and the tree root follow it; otherwise the
    // tree keeps its current root.
    if (volume.isValid()) {
        m_drives->setCurrentText(volume.rootPath());
        showDrive(volume.rootPath());
    }
    const QModelIndex index = m_folders->index(path);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void ExportDialog::showDrive(const QString &root)
{
    // setRootPath starts loading the drive and returns its index, which becomes the top of the
    // visible tree.
    m_tree->setRootIndex(m_folders->setRootPath(root));
}

void ExportDialog::exportNow()
{
    // The file extension depends on the office versions found through the session's paths.
    const QString extension = exports::excelExtension(exports::officeVersions(m_session.paths()));
    QString written;
    {
        // The braces end the wait cursor's scope before the message box opens.
        WaitCursor wait;
        if (m_mode == Mode::List) {
            // read straight from the list's rows, all of them: the current row stays, nothing
            // repaints
            m_session.listing().waitForAllRows();
            written = exports::exportList(m_session.listing().rows(), m_grid->currentLayout(),
                                          folder(), extension);
        } else {
            written = exports::exportStock(m_session.connection(), m_session.state().stationNo,
                                           folder(), extension);
        }
    }
    // The file name is shown with the platform's separators, for example with backslashes on
    // Windows.
    m_session.dialogue().tell(
        {windowTitle(),
         QStringLiteral("Uloženo do souboru %1.").arg(QDir::toNativeSeparators(written)),
         app::Message::Icon::Information});
    // If an export throws, this line is never reached and the dialog stays open.
    accept();
}

} // namespace ui
