/*
 * Edits one report template file in a modal dialog. The file is read into a TemplateEditor, or a
 * new report is started when the file is missing. The canvas and the property panel both work on
 * that one editor, and most commands act on the canvas selection, where a path of length 1 is the
 * page, 2 is a band and 3 or more is an object. Each edit goes through the editor's undo stack and
 * emits `changed`, which refreshes the title. The field list and the preview use the rows shown
 * last, either the print's rows or a design query's. Saving falls back to a site folder when the
 * file cannot be written, and closing asks about unsaved changes and stores the splitter layout.
 */
#include "reportdesigner.h"

#include "app/inifile.h"
#include "designarrange.h"
#include "designcanvas.h"
#include "designproperties.h"
#include "errorguard.h"
#include "reportpreview.h"
#include "reports/layoutengine.h"
#include "reports/reporttemplate.h"
#include "unsavedvalues.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace ui {

using reports::ElementPath;
using reports::Fr3Element;

namespace {

// Whether the file (or, when it does not exist yet, its folder) may be written.
bool isWritableFile(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // An existing file is judged by its own permission alone. A missing one needs an existing,
    // writable folder to be created in.
    return file.exists() ? file.isWritable() : folder.isDir() && folder.isWritable();
}

// A missing file is not an error: a fresh report is returned, and the first save creates the file.
// This runs in the designer's member initializer, so an unreadable file throws out of the
// ReportDesigner constructor and no dialog is built.
reports::Fr3Document readOrNew(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return reports::TemplateEditor::newReport();
    if (!file.open(QIODevice::ReadOnly))
        throw reports::TemplateError{
            QStringLiteral("Šablonu %1 nelze otevřít: zkontrolujte, že ji smíte číst (%2).")
                .arg(QDir::toNativeSeparators(path), file.errorString())};
    return reports::Fr3Document::read(file.readAll());
}

// Sets only Name and the four geometry attributes, each turned into text by the editor's
// lengthText. Callers add the remaining attributes.
Fr3Element newElement(const reports::TemplateEditor &editor, const QByteArray &className,
                      const QString &name, QRectF at)
{
    Fr3Element e{className, {}, {}};
    e.set("Name", name);
    e.set("Left", editor.lengthText(at.left()));
    e.set("Top", editor.lengthText(at.top()));
    e.set("Width", editor.lengthText(at.width()));
    e.set("Height", editor.lengthText(at.height()));
    return e;
}

} // namespace

// The fields of the data: double-clicked, or dragged onto a band of the page.
class FieldList : public QListWidget {
public:
    // Drag-only, so the list is just a source. Drops land on the canvas, which emits fieldDropped.
    FieldList()
    {
        setObjectName(QStringLiteral("DesignFields"));
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    // Only the first dragged item travels, as UTF-8 text under FieldMimeType. With no items the
    // payload is an empty QMimeData rather than null.
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        auto *data = new QMimeData;
        if (!items.isEmpty())
            data->setData(QLatin1String(FieldMimeType), items.front()->text().toUtf8());
        return data;
    }
};

// The dialog keeps a pointer to `rows`, not a copy, so they have to live as long as the preview
// and field list use them, or until a design query replaces them.
ReportDesigner::ReportDesigner(const QString &path, const reports::RowSource &rows, QWidget *parent)
    : QDialog(parent)
    , m_path(path)
    , m_rows(&rows)
    , m_editor(std::make_unique<reports::TemplateEditor>(readOrNew(path)))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    // Canvas and properties hold the editor by reference. The editor sits behind a unique_ptr, so
    // its address stays fixed for the dialog's life.
    m_canvas = new DesignCanvas(*m_editor);
    m_properties = new DesignProperties(*m_editor);
    m_fields = new FieldList;
    // Must come after the canvas and the field list exist, because buildMenus connects to m_canvas
    // and reads its grid step at once.
    buildMenus(layout);

    m_split = new QSplitter;
    m_split->setObjectName(QStringLiteral("DesignSplitter"));
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_canvas);
    // The canvas keeps its own size, so the scroll area scrolls the page instead of stretching it.
    scroll->setWidgetResizable(false);
    m_canvas->adjustSize();
    m_split->addWidget(scroll);

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_propertyScroll = new QScrollArea;
    m_propertyScroll->setWidget(m_properties);
    m_propertyScroll->setWidgetResizable(true);
    m_propertyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *propertiesLabel = new QLabel(QStringLiteral("Vlastnosti (F11, Esc zpět)"));
    sideLayout->addWidget(propertiesLabel);
    sideLayout->addWidget(m_propertyScroll, 3);
    auto *fieldsLabel =
        new QLabel(QStringLiteral("Pole dat (Alt+D; dvojklik nebo přetažení na pás)"));
    fieldsLabel->setWordWrap(true);
    sideLayout->addWidget(fieldsLabel);
    showRows(rows);
    sideLayout->addWidget(m_fields, 2);
    m_withCaption = new QCheckBox(QStringLiteral("s &popiskem"));
    m_withCaption->setObjectName(QStringLiteral("DesignWithCaption"));
    sideLayout->addWidget(m_withCaption);
    auto *expression = new QComboBox;
    expression->setObjectName(QStringLiteral("DesignExpression"));
    expression->addItems({QStringLiteral("Vložit výraz…"), QStringLiteral("SUM"),
                          QStringLiteral("AVG"), QStringLiteral("MIN"), QStringLiteral("MAX"),
                          QStringLiteral("COUNT"), QStringLiteral("[Date]"),
                          QStringLiteral("[Page#]")});
    sideLayout->addWidget(expression);
    m_split->addWidget(side);
    // Extra width goes to the page, while the side panel keeps its width with at least 260 pixels.
    // The 860/380 start may be replaced by rememberLayoutIn.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    side->setMinimumWidth(260);
    m_split->setSizes({860, 380});
    layout->addWidget(m_split);

    connect(m_canvas, &DesignCanvas::selectionChanged, this,
            [this] { m_properties->show(m_canvas->selection()); });
    connect(m_fields, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addField(item->text()); });
    connect(m_canvas, &DesignCanvas::fieldDropped, this,
            [this](const QString &field, const ElementPath &band, QPointF at) {
                addFieldAt(field, band, at, m_withCaption->isChecked());
            });
    // Index 0 is the prompt, and resetting to it first lets the same item be chosen again. The
    // handler acts only on exactly one selected object (path of 3+). SUM/AVG/MIN/MAX wrap the
    // current field, so SUM with field "Price" and data set "frxDBDataset1" appends
    // [SUM(<frxDBDataset1."Price">)]. COUNT takes a band name, giving [COUNT(Band1)]. Bracketed
    // items such as [Date] are appended as they are.
    connect(expression, &QComboBox::activated, this, [this, expression](int index) {
        expression->setCurrentIndex(0);
        const std::vector<ElementPath> &selection = m_canvas->selection();
        if (index <= 0 || selection.size() != 1 || selection.front().size() < 3)
            return;
        const QString field = m_fields->currentItem() ? m_fields->currentItem()->text() : QString();
        // The band named in COUNT is the last one in the editor's band list, not necessarily the
        // band holding the memo.
        const QString band = m_editor->element(m_editor->bands().back().path).value("Name");
        QString inserted = expression->itemText(index);
        if (!inserted.startsWith(u'[')) {
            const QString argument = QStringLiteral("<%1.\"%2\">").arg(dataSetName(), field);
            inserted = inserted == QStringLiteral("COUNT")
                           ? QStringLiteral("[COUNT(%1)]").arg(band)
                           : QStringLiteral("[%1(%2)]").arg(inserted, argument);
        }
        const ElementPath &memo = selection.front();
        // The text is appended to the memo's existing Text as one undoable step.
        m_editor->setAttributes(memo, {{"Text", m_editor->element(memo).value("Text") + inserted}},
                                QStringLiteral("Výraz"));
        // The panel is shown again so it displays the new Text.
        m_properties->show(selection);
    });
    // Keeps the " *" modified marker in the title in step with every edit, undo and redo.
    connect(m_editor.get(), &reports::TemplateEditor::changed, this, &ReportDesigner::updateTitle);
    updateTitle();
    resize(1260, 860);
    m_canvas->setFocus();
}

ReportDesigner::~ReportDesigner() = default;

// Replaces the rows the preview uses and refills the field list with their column names.
void ReportDesigner::showRows(const reports::RowSource &rows)
{
    m_rows = &rows;
    m_fields->clear();
    m_fields->addItems(rows.columnNames());
}

// The menu item is visible only when a runner is given. A kept, non-empty query runs at once, and
// its rows replace the print's rows in both the field list and the preview.
void ReportDesigner::setDesignQuery(DesignQuery query)
{
    m_query = std::move(query);
    m_queryAction->setVisible(bool(m_query.run));
    if (!m_query.query.isEmpty() && m_query.run) {
        runGuarded([this] {
            m_queriedRows = m_query.run(m_query.query);
            showRows(*m_queriedRows);
        });
    }
}

// Cancel or blank text changes nothing. The query is stored and passed to `keep` only after it ran
// and its rows were shown. A query that throws skips those steps, so the previous query stays.
void ReportDesigner::askForQuery()
{
    bool given = false;
    const QString query = QInputDialog::getMultiLineText(
        this, QStringLiteral("Dotaz dat"),
        QStringLiteral("Příkaz SELECT, jehož řádky šablona tiskne (uloží se v nastavení "
                       "pracoviště, ne do šablony):"),
        m_query.query, &given);
    if (!given || query.trimmed().isEmpty())
        return;
    runGuarded([&] {
        m_queriedRows = m_query.run(query);
        showRows(*m_queriedRows);
        m_query.query = query;
        if (m_query.keep)
            m_query.keep(query);
    });
}

void ReportDesigner::buildMenus(QVBoxLayout *layout)
{
    auto *menus = new QMenuBar;
    menus->setObjectName(QStringLiteral("DesignMenus"));
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("DesignToolBar"));
    // Each command's shortcut works anywhere in the dialog window. The action is returned so the
    // toolbar can reuse the same QAction.
    const auto action = [&](QMenu *menu, const QString &text, const QKeySequence &keys, auto slot) {
        QAction *a = menu->addAction(text, this, slot);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };

    QMenu *file = menus->addMenu(QStringLiteral("&Soubor"));
    bar->addAction(action(file, QStringLiteral("&Uložit"), QKeySequence::Save,
                          [this] { runGuarded([this] { save(); }); }));
    action(file, QStringLiteral("Uložit &jako…"), QKeySequence::SaveAs, [this] {
        const QString chosen = QFileDialog::getSaveFileName(
            this, QStringLiteral("Uložit šablonu"), m_path, QStringLiteral("Šablony (*.fr3)"));
        // An empty name means the file dialog was cancelled.
        if (!chosen.isEmpty())
            runGuarded([&] { saveAs(chosen); });
    });
    bar->addAction(action(file, QStringLiteral("&Náhled"), QKeySequence(Qt::CTRL | Qt::Key_P),
                          [this] { preview(); }));
    file->addSeparator();
    action(file, QStringLiteral("&Zavřít"), {}, [this] { reject(); });

    QMenu *edit = menus->addMenu(QStringLiteral("Úp&ravy"));
    // Built from the editor's undo stack, so their enabled state and text follow the stack. Redo
    // answers both Ctrl+Y and Ctrl+Shift+Z.
    QAction *undo = m_editor->undoStack().createUndoAction(this, QStringLiteral("&Zpět"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_editor->undoStack().createRedoAction(this, QStringLiteral("Z&novu"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(undo);
    edit->addAction(redo);
    bar->addSeparator();
    bar->addAction(undo);
    bar->addAction(redo);
    edit->addSeparator();
    action(edit, QStringLiteral("&Kopírovat"), QKeySequence::Copy, [this] { copySelection(); });
    action(edit, QStringLiteral("&Vložit"), QKeySequence::Paste, [this] { paste(); });
    action(edit, QStringLiteral("&Smazat"), QKeySequence::Delete, [this] { deleteSelection(); });
    // Selects only objects; bands and the page are left out.
    action(edit, QStringLiteral("Vybrat vš&e"), QKeySequence::SelectAll, [this] {
        std::vector<ElementPath> all;
        for (const reports::DesignItem &o : m_editor->objects())
            all.push_back(o.path);
        m_canvas->select(std::move(all));
    });

    QMenu *insert = menus->addMenu(QStringLiteral("V&ložit"));
    bar->addSeparator();
    bar->addAction(
        action(insert, QStringLiteral("&Text"), {}, [this] { addObject("TfrxMemoView"); }));
    bar->addAction(
        action(insert, QStringLiteral("Čá&ra"), {}, [this] { addObject("TfrxLineView"); }));
    bar->addAction(
        action(insert, QStringLiteral("&Obdélník"), {}, [this] { addObject("TfrxShapeView"); }));
    bar->addAction(
        action(insert, QStringLiteral("O&brázek"), {}, [this] { addObject("TfrxPictureView"); }));
    QMenu *bands = insert->addMenu(QStringLiteral("&Pás"));
    const QList<std::pair<QByteArray, QString>> kinds{
        {"TfrxReportTitle", QStringLiteral("&Titulek sestavy")},
        {"TfrxPageHeader", QStringLiteral("&Záhlaví stránky")},
        {"TfrxMasterData", QStringLiteral("&Data")},
        {"TfrxGroupHeader", QStringLiteral("Záhlaví &skupiny")},
        {"TfrxGroupFooter", QStringLiteral("Zápatí sk&upiny")},
        {"TfrxReportSummary", QStringLiteral("S&ouhrn")},
        {"TfrxPageFooter", QStringLiteral("Zápatí st&ránky")},
        {"TfrxChild", QStringLiteral("&Podřízený pás")}};
    // Each item passes its class name to addBand. The toolbar's "Pás" button opens this same menu.
    for (const auto &[className, text] : kinds)
        bands->addAction(text, this, [this, className] { addBand(className); });
    auto *bandButton = new QToolButton;
    bandButton->setText(QStringLiteral("Pás"));
    bandButton->setMenu(bands);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);

    addArrangeMenu(menus->addMenu(QStringLiteral("&Uspořádat")));

    QMenu *view = menus->addMenu(QStringLiteral("&Zobrazit"));
    QAction *snapping = view->addAction(QStringLiteral("&Přichytávat k mřížce"));
    snapping->setObjectName(QStringLiteral("DesignSnapping"));
    snapping->setCheckable(true);
    snapping->setChecked(true);
    connect(snapping, &QAction::toggled, m_canvas, &DesignCanvas::setSnapping);
    QMenu *grid = view->addMenu(QStringLiteral("&Krok mřížky"));
    auto *steps = new QActionGroup(grid);
    // Items are numbered 1 to 5 for accelerators. The group makes them exclusive, and only a step
    // equal to the canvas's current one starts checked.
    const std::array gridSteps{0.5, 1.0, 2.0, 2.5, 5.0};
    for (size_t i = 0; i < gridSteps.size(); ++i) {
        const double mm = gridSteps[i];
        QAction *step =
            grid->addAction(QStringLiteral("&%1  %2 mm").arg(i + 1).arg(QLocale().toString(mm)));
        step->setCheckable(true);
        step->setChecked(mm == m_canvas->gridStep());
        steps->addAction(step);
        connect(step, &QAction::triggered, this, [this, mm] { m_canvas->setGridStep(mm); });
    }
    action(view, QStringLiteral("&Vlastnosti"), QKeySequence(Qt::Key_F11),
           [this] { m_properties->focusFirstField(); });
    // Selecting the page path makes the property panel show the page's attributes through
    // selectionChanged.
    action(view, QStringLiteral("Vlastnosti s&tránky"), {}, [this] {
        if (const ElementPath page = m_editor->pagePath(); !page.empty())
            m_canvas->select({page});
    });
    auto *zoom = new QComboBox;
    zoom->setObjectName(QStringLiteral("DesignZoom"));
    // Each item stores its factor, so 125 % stores 1.25. Index 2 is 100 %.
    for (const int percent : {50, 75, 100, 125, 150, 200})
        zoom->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    zoom->setCurrentIndex(2);
    connect(zoom, &QComboBox::activated, this,
            [this, zoom] { m_canvas->setZoom(zoom->currentData().toDouble()); });
    bar->addSeparator();
    bar->addWidget(zoom);

    QMenu *data = menus->addMenu(QStringLiteral("&Data"));
    // Stays hidden until setDesignQuery supplies a runner.
    m_queryAction = action(data, QStringLiteral("&Dotaz dat…"), {}, [this] { askForQuery(); });
    m_queryAction->setVisible(false);
    action(data, QStringLiteral("&Pole dat"), QKeySequence(Qt::ALT | Qt::Key_D),
           [this] { m_fields->setFocus(); });

    // The menu bar sits above everything. The toolbar is added before the splitter, which the
    // constructor adds afterwards.
    layout->setMenuBar(menus);
    layout->addWidget(bar);
}

void ReportDesigner::addArrangeMenu(QMenu *menu)
{
    // The selection is read when the item is triggered, not when the menu is built.
    const auto arranging = [&](const QString &text, Arrangement how) {
        menu->addAction(text, this,
                        [this, how] { arrange(*m_editor, m_canvas->selection(), how); });
    };
    arranging(QStringLiteral("Zarovnat &vlevo"), Arrangement::Left);
    arranging(QStringLiteral("Zarovnat v&pravo"), Arrangement::Right);
    arranging(QStringLiteral("Zarovnat &nahoru"), Arrangement::Top);
    arranging(QStringLiteral("Zarovnat &dolů"), Arrangement::Bottom);
    arranging(QStringLiteral("Středy pod &sebou"), Arrangement::CentresHorizontally);
    arranging(QStringLiteral("Středy v ř&adě"), Arrangement::CentresVertically);
    menu->addSeparator();
    arranging(QStringLiteral("Stejná šíř&ka"), Arrangement::SameWidth);
    arranging(QStringLiteral("Stejná vý&ška"), Arrangement::SameHeight);
    arranging(QStringLiteral("Rozmístit vodo&rovně"), Arrangement::SpreadHorizontally);
    arranging(QStringLiteral("Rozmístit svis&le"), Arrangement::SpreadVertically);
    menu->addSeparator();
    // restack returns the paths the objects have after reordering, and those become the selection.
    menu->addAction(QStringLiteral("Do popř&edí"), this,
                    [this] { m_canvas->select(restack(*m_editor, m_canvas->selection(), true)); });
    menu->addAction(QStringLiteral("Do po&zadí"), this,
                    [this] { m_canvas->select(restack(*m_editor, m_canvas->selection(), false)); });
}

void ReportDesigner::keyPressEvent(QKeyEvent *event)
{
    // Esc inside the properties only returns focus to the page and is consumed. Anywhere else it
    // reaches QDialog, which rejects, and reject asks about unsaved changes.
    if (event->key() == Qt::Key_Escape && m_propertyScroll->isAncestorOf(focusWidget())) {
        m_canvas->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportDesigner::updateTitle()
{
    setWindowTitle(QStringLiteral("Návrh sestavy - %1%2")
                       .arg(QFileInfo(m_path).fileName(),
                            m_editor->isModified() ? QStringLiteral(" *") : QString()));
}

bool ReportDesigner::save()
{
    // an installed template the clerk cannot write goes to the site's folder, told
    if (!m_fallbackPath.isEmpty() && m_fallbackPath != m_path && !isWritableFile(m_path)) {
        // The site folder may not exist yet.
        QDir().mkpath(QFileInfo(m_fallbackPath).absolutePath());
        m_editor->save(m_fallbackPath);
        // Runs after a successful save, so a throwing save leaves m_path unchanged.
        const QString from = std::exchange(m_path, m_fallbackPath);
        updateTitle();
        QMessageBox::information(
            this, windowTitle(),
            QStringLiteral("Šablonu %1 nelze přepsat, a tak byla uložena do složky pracoviště "
                           "%2; tisky ji odtud berou. Původní šablonu vrátí Servis → Obnovit "
                           "původní šablonu.")
                .arg(QDir::toNativeSeparators(from),
                     QDir::toNativeSeparators(QFileInfo(m_path).absolutePath())));
        return true;
    }
    m_editor->save(m_path);
    updateTitle();
    return true;
}

// The new path is adopted only after the write succeeded.
bool ReportDesigner::saveAs(const QString &path)
{
    m_editor->save(path);
    m_path = path;
    updateTitle();
    return true;
}

void ReportDesigner::preview()
{
    // The template is rebuilt from the current document on each call, so unsaved edits show in the
    // preview.
    runGuarded([this] {
        auto typed = std::make_shared<reports::ReportTemplate>(
            reports::ReportTemplate::fromDocument(m_editor->document()));
        reports::PrepareOptions options;
        reports::PreparedReport report;
        try {
            report = reports::prepareReport(typed, *m_rows, options);
        } catch (const reports::PrepareError &error) {
            reportError(QStringLiteral("Sestavu nelze připravit:\n") +
                        error.messages().join(u'\n'));
            return;
        }
        // The preview runs over the rows shown last and is titled with the file name without its
        // extension.
        ReportPreview(std::move(report), QFileInfo(m_path).completeBaseName(), this).exec();
    });
}

ElementPath ReportDesigner::targetBand() const
{
    const std::vector<ElementPath> &selection = m_canvas->selection();
    // The first two steps of the first selected path name its band, or the band itself when a band
    // is selected.
    if (!selection.empty() && selection.front().size() >= 2)
        return ElementPath(selection.front().begin(), selection.front().begin() + 2);
    // With no selection, or only the page selected, the first master data band is used, then the
    // first band; with no bands the result is empty.
    const std::vector<reports::DesignItem> bands = m_editor->bands();
    for (const reports::DesignItem &band : bands)
        if (m_editor->element(band.path).name == "TfrxMasterData")
            return band.path;
    return bands.empty() ? ElementPath{} : bands.front().path;
}

QString ReportDesigner::dataSetName() const
{
    // The first band with a non-empty DataSetName gives the name; if none has one, "frxDBDataset1"
    // is used.
    for (const reports::DesignItem &band : m_editor->bands()) {
        const QString name = m_editor->element(band.path).value("DataSetName");
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("frxDBDataset1");
}

ElementPath ReportDesigner::addObject(const QByteArray &className)
{
    const ElementPath band = targetBand();
    if (band.empty())
        return {};
    // Names come from a base plus uniqueName, so a second Text object does not reuse the first
    // one's name.
    static const QHash<QByteArray, QString> bases{{"TfrxMemoView", QStringLiteral("Memo")},
                                                  {"TfrxLineView", QStringLiteral("Line")},
                                                  {"TfrxShapeView", QStringLiteral("Shape")},
                                                  {"TfrxPictureView", QStringLiteral("Picture")}};
    const bool line = className == "TfrxLineView";
    // Placed at (2, 1) in the band. A line is 40 wide and 0 high; other objects are 30 by 5.
    Fr3Element e =
        newElement(*m_editor, className, m_editor->uniqueName(bases.value(className)),
                   QRectF(reports::pixels(2), reports::pixels(1), reports::pixels(line ? 40 : 30),
                          line ? 0 : reports::pixels(5)));
    if (line)
        e.set("Frame.Typ", QStringLiteral("4"));
    const ElementPath added =
        m_editor->addChild(band, std::move(e), QStringLiteral("Přidat objekt"));
    m_canvas->select({added});
    return added;
}

ElementPath ReportDesigner::addField(const QString &column)
{
    // a field belongs in a data band: the selected one, else the first
    ElementPath band = targetBand();
    // If the target is missing or not a master data band, the first master data band is used. When
    // the report has none, a selected band of another kind keeps the field, and only a report
    // without bands returns empty.
    if (band.empty() || m_editor->element(band).name != "TfrxMasterData")
        for (const reports::DesignItem &b : m_editor->bands())
            if (m_editor->element(b.path).name == "TfrxMasterData") {
                band = b.path;
                break;
            }
    if (band.empty())
        return {};
    // Looks for a free 25-by-5 room, the size of one field memo.
    const QRectF place = freePlace(band, QSizeF(reports::pixels(25), reports::pixels(5)));
    return addFieldAt(column, band, place.topLeft(), m_withCaption->isChecked());
}

// The first room of `size` in the band, row by row on the grid, that no object covers; below
// the lowest object when the band is full (the band then grows to hold it).
QRectF ReportDesigner::freePlace(const ElementPath &band, QSizeF size) const
{
    // Object rectangles are moved to band-relative coordinates by subtracting the band's top, the
    // same frame as the rooms tested.
    QRectF bandRect;
    for (const reports::DesignItem &b : m_editor->bands())
        if (b.path == band)
            bandRect = b.rect;
    std::vector<QRectF> taken;
    double lowest = 0;
    for (const reports::DesignItem &o : m_editor->objects())
        if (m_editor->bandOf(o.path) == band) {
            taken.push_back(o.rect.translated(0, -bandRect.top()));
            lowest = std::max(lowest, taken.back().bottom());
        }
    // Rows are tried top to bottom and, in each row, left to right in steps of pixels(1). The 0.01
    // slack lets a room end exactly at the band's edge despite rounding.
    const double step = reports::pixels(1);
    for (double top = 0; top + size.height() <= bandRect.height() + 0.01; top += step)
        for (double left = 0; left + size.width() <= bandRect.width() + 0.01; left += step) {
            const QRectF room(QPointF(left, top), size);
            // Each taken rectangle is shrunk by 0.01 on every side, so a room that only touches an
            // object's edge still counts as free.
            if (std::none_of(taken.begin(), taken.end(), [&](const QRectF &r) {
                    return r.adjusted(0.01, 0.01, -0.01, -0.01).intersects(room);
                }))
                return room;
        }
    // With no free room the field goes below the lowest object, rounded up to the step: a lowest
    // bottom of 2.3 steps gives a top of 3 steps. addFieldAt then grows the band.
    return QRectF(QPointF(0, std::ceil(lowest / step) * step), size);
}

ElementPath ReportDesigner::addFieldAt(const QString &column, const ElementPath &band, QPointF at,
                                       bool withCaption)
{
    if (band.empty())
        return {};
    const QString dataSet = dataSetName();
    // Caption, field and band growth form one macro, so one undo removes them all.
    m_editor->undoStack().beginMacro(QStringLiteral("Přidat pole"));
    // When a caption is asked for, it takes the first 25 at `at` and holds the column name. The
    // field memo starts 25 further right.
    const double captionWidth = withCaption ? reports::pixels(25) : 0;
    if (withCaption) {
        Fr3Element caption =
            newElement(*m_editor, "TfrxMemoView", m_editor->uniqueName(QStringLiteral("Memo")),
                       QRectF(at, QSizeF(captionWidth, reports::pixels(5))));
        caption.set("Text", column);
        m_editor->addChild(band, std::move(caption), QStringLiteral("Přidat pole"));
    }
    Fr3Element e = newElement(
        *m_editor, "TfrxMemoView", m_editor->uniqueName(QStringLiteral("Memo")),
        QRectF(at + QPointF(captionWidth, 0), QSizeF(reports::pixels(25), reports::pixels(5))));
    e.set("DataSet", dataSet);
    e.set("DataSetName", dataSet);
    e.set("DataField", column);
    // The shown text binds the column, so data set "frxDBDataset1" and column "Name" give
    // [frxDBDataset1."Name"].
    e.set("Text", QStringLiteral("[%1.\"%2\"]").arg(dataSet, column));
    const ElementPath added = m_editor->addChild(band, std::move(e), QStringLiteral("Přidat pole"));
    // a band too low for the field grows to hold it
    const double bottom = at.y() + reports::pixels(5);
    if (reports::formatNumber(m_editor->element(band).value("Height")) < bottom)
        m_editor->setAttributes(band, {{"Height", m_editor->lengthText(bottom)}},
                                QStringLiteral("Přidat pole"));
    m_editor->undoStack().endMacro();
    m_canvas->select({added});
    return added;
}

void ReportDesigner::addBand(const QByteArray &className)
{
    // Without a page there is nowhere to put a band.
    const ElementPath page = m_editor->pagePath();
    if (page.empty())
        return;
    double bottom = 0;
    double width = 0;
    // The new band goes 5 below the lowest band bottom and is 6 high. Its width is that of the
    // last band listed, or 0 when there are none.
    for (const reports::DesignItem &band : m_editor->bands()) {
        bottom = std::max(bottom, band.rect.bottom());
        width = band.rect.width();
    }
    const QString base = reports::bandKindTitle(className);
    Fr3Element e = newElement(*m_editor, className, m_editor->uniqueName(base),
                              QRectF(0, bottom + reports::pixels(5), width, reports::pixels(6)));
    // A data band is bound to the report's data set name at once, so fields dropped on it print
    // rows.
    if (className == "TfrxMasterData") {
        e.set("DataSet", dataSetName());
        e.set("DataSetName", dataSetName());
        e.set("RowCount", QStringLiteral("0"));
    }
    const ElementPath added = m_editor->addChild(page, std::move(e), QStringLiteral("Přidat pás"));
    m_canvas->select({added});
}

void ReportDesigner::deleteSelection()
{
    std::vector<ElementPath> selection = m_canvas->selection();
    // The page can never be deleted, only bands and objects.
    std::erase_if(selection, [](const ElementPath &path) { return path.size() < 2; }); // a page
    // The selection is cleared first, so the canvas holds no paths that the removal invalidates.
    m_canvas->select({});
    m_editor->remove(std::move(selection), QStringLiteral("Smazat"));
}

void ReportDesigner::copySelection()
{
    // An empty selection clears this clipboard. It is the designer's own list of element values,
    // not the system clipboard.
    m_clipboard.clear();
    // Only objects (paths longer than 2) are copied; bands and the page are skipped.
    for (const ElementPath &path : m_canvas->selection())
        if (path.size() > 2)
            m_clipboard.push_back(m_editor->element(path));
}

void ReportDesigner::paste()
{
    const ElementPath band = targetBand();
    if (band.empty() || m_clipboard.empty())
        return;
    // The whole paste is one macro, so one undo removes every pasted object.
    m_editor->undoStack().beginMacro(QStringLiteral("Vložit"));
    std::vector<ElementPath> pasted;
    // Each element is taken by value, so the clipboard is unchanged and every paste lands at the
    // same offset from the originals.
    for (Fr3Element e : m_clipboard) {
        QString base = e.value("Name");
        // Trailing digits are stripped before a new name is made: "Memo12" becomes "Memo", then
        // uniqueName. A name that is empty or all digits uses "Object".
        while (!base.isEmpty() && base.back().isDigit())
            base.chop(1);
        e.set("Name", m_editor->uniqueName(base.isEmpty() ? QStringLiteral("Object") : base));
        // Left and Top are moved by pixels(2), so a copy does not cover its original exactly.
        const auto shifted = [&](const char *name) {
            e.set(name,
                  m_editor->lengthText(reports::formatNumber(e.value(name)) + reports::pixels(2)));
        };
        shifted("Left");
        shifted("Top");
        pasted.push_back(m_editor->addChild(band, std::move(e), QStringLiteral("Vložit")));
    }
    m_editor->undoStack().endMacro();
    m_canvas->select(pasted);
}

// The path is kept so that done writes the splitter state back to the same file.
void ReportDesigner::rememberLayoutIn(const QString &iniPath)
{
    m_layoutIni = iniPath;
    app::IniFile settings(iniPath);
    settings.load();
    // The state is stored as base64 text under Navrh/Rozdeleni. An empty value leaves the
    // constructor's sizes.
    const QByteArray state = QByteArray::fromBase64(
        settings.value(QStringLiteral("Navrh"), QStringLiteral("Rozdeleni")).toLatin1());
    if (!state.isEmpty())
        m_split->restoreState(state);
}

// Accept and reject both end here, so the layout is stored on every close. A failure to store is
// guarded, and the dialog still closes.
void ReportDesigner::done(int result)
{
    if (!m_layoutIni.isEmpty()) {
        runGuarded([this] {
            app::IniFile::storeValues(m_layoutIni, QStringLiteral("Navrh"),
                                      {{QStringLiteral("Rozdeleni"),
                                        QString::fromLatin1(m_split->saveState().toBase64())}});
        });
    }
    QDialog::done(result);
}

void ReportDesigner::reject()
{
    // The dialog closes only when mayCloseWithUnsaved returns true. It receives the modified flag,
    // the question with the file name and a callback that saves.
    if (mayCloseWithUnsaved(this, m_editor->isModified(),
                            QStringLiteral("Šablona %1 byla změněna. Uložit změny?")
                                .arg(QFileInfo(m_path).fileName()),
                            [this] { save(); }))
        QDialog::reject();
}

} // namespace ui
