#include "reportdesigner.h"

#include "designcanvas.h"
#include "designproperties.h"
#include "errorguard.h"
#include "reportpreview.h"
#include "reports/layoutengine.h"
#include "reports/reporttemplate.h"
#include "unsavedvalues.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

using reports::ElementPath;
using reports::Fr3Element;

namespace {

reports::Fr3Document readOrNew(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return reports::TemplateEditor::newReport();
    if (!file.open(QIODevice::ReadOnly))
        throw reports::TemplateError{QStringLiteral("Šablonu %1 nelze otevřít: %2")
                                         .arg(QFileInfo(path).fileName(), file.errorString())};
    return reports::Fr3Document::read(file.readAll());
}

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

ReportDesigner::ReportDesigner(const QString &path, const reports::RowSource &rows, QWidget *parent)
    : QDialog(parent)
    , m_path(path)
    , m_rows(rows)
    , m_editor(std::make_unique<reports::TemplateEditor>(readOrNew(path)))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    buildToolBar(layout);

    auto *split = new QSplitter;
    m_canvas = new DesignCanvas(*m_editor);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_canvas);
    scroll->setWidgetResizable(false);
    m_canvas->adjustSize();
    split->addWidget(scroll);

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    m_properties = new DesignProperties(*m_editor);
    auto *propertyScroll = new QScrollArea;
    propertyScroll->setWidget(m_properties);
    propertyScroll->setWidgetResizable(true);
    sideLayout->addWidget(new QLabel(QStringLiteral("Vlastnosti")));
    sideLayout->addWidget(propertyScroll, 3);
    sideLayout->addWidget(new QLabel(QStringLiteral("Pole dat (dvojklik přidá text)")));
    m_fields = new QListWidget;
    m_fields->setObjectName(QStringLiteral("DesignFields"));
    m_fields->addItems(m_rows.columnNames());
    sideLayout->addWidget(m_fields, 2);
    auto *expression = new QComboBox;
    expression->setObjectName(QStringLiteral("DesignExpression"));
    expression->addItems({QStringLiteral("Vložit výraz…"), QStringLiteral("SUM"),
                          QStringLiteral("AVG"), QStringLiteral("MIN"), QStringLiteral("MAX"),
                          QStringLiteral("COUNT"), QStringLiteral("[Date]"),
                          QStringLiteral("[Page#]")});
    sideLayout->addWidget(expression);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    side->setMinimumWidth(380);
    layout->addWidget(split);

    connect(m_canvas, &DesignCanvas::selectionChanged, this,
            [this] { m_properties->show(m_canvas->selection()); });
    connect(m_fields, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addField(item->text()); });
    connect(expression, &QComboBox::activated, this, [this, expression](int index) {
        expression->setCurrentIndex(0);
        const std::vector<ElementPath> &selection = m_canvas->selection();
        if (index <= 0 || selection.size() != 1 || selection.front().size() < 3)
            return;
        const QString field = m_fields->currentItem() ? m_fields->currentItem()->text() : QString();
        const QString band = m_editor->element(m_editor->bands().back().path).value("Name");
        QString inserted = expression->itemText(index);
        if (!inserted.startsWith(u'[')) {
            const QString argument = QStringLiteral("<%1.\"%2\">").arg(dataSetName(), field);
            inserted = inserted == QStringLiteral("COUNT")
                           ? QStringLiteral("[COUNT(%1)]").arg(band)
                           : QStringLiteral("[%1(%2)]").arg(inserted, argument);
        }
        const ElementPath &memo = selection.front();
        m_editor->setAttributes(memo, {{"Text", m_editor->element(memo).value("Text") + inserted}},
                                QStringLiteral("Výraz"));
        m_properties->show(selection);
    });
    connect(m_editor.get(), &reports::TemplateEditor::changed, this, &ReportDesigner::updateTitle);
    updateTitle();
    resize(1280, 860);
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::buildToolBar(QVBoxLayout *layout)
{
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("DesignToolBar"));
    const auto action = [&](const QString &text, const QKeySequence &keys, auto slot) {
        QAction *a = bar->addAction(text, this, slot);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    action(QStringLiteral("Uložit"), QKeySequence::Save,
           [this] { runGuarded([this] { save(); }); });
    action(QStringLiteral("Uložit jako…"), QKeySequence::SaveAs, [this] {
        const QString chosen = QFileDialog::getSaveFileName(
            this, QStringLiteral("Uložit šablonu"), m_path, QStringLiteral("Šablony (*.fr3)"));
        if (!chosen.isEmpty())
            runGuarded([&] { saveAs(chosen); });
    });
    bar->addSeparator();
    QAction *undo = m_editor->undoStack().createUndoAction(this, QStringLiteral("Zpět"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_editor->undoStack().createRedoAction(this, QStringLiteral("Znovu"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    action(QStringLiteral("Text"), {}, [this] { addObject("TfrxMemoView"); });
    action(QStringLiteral("Čára"), {}, [this] { addObject("TfrxLineView"); });
    action(QStringLiteral("Obdélník"), {}, [this] { addObject("TfrxShapeView"); });
    action(QStringLiteral("Obrázek"), {}, [this] { addObject("TfrxPictureView"); });
    auto *bands = new QMenu(this);
    const QList<std::pair<QByteArray, QString>> kinds{
        {"TfrxReportTitle", QStringLiteral("Titulek sestavy")},
        {"TfrxPageHeader", QStringLiteral("Záhlaví stránky")},
        {"TfrxMasterData", QStringLiteral("Data")},
        {"TfrxGroupHeader", QStringLiteral("Záhlaví skupiny")},
        {"TfrxGroupFooter", QStringLiteral("Zápatí skupiny")},
        {"TfrxReportSummary", QStringLiteral("Souhrn")},
        {"TfrxPageFooter", QStringLiteral("Zápatí stránky")},
        {"TfrxChild", QStringLiteral("Podřízený pás")}};
    for (const auto &[className, text] : kinds)
        bands->addAction(text, this, [this, className] { addBand(className); });
    auto *bandButton = new QToolButton;
    bandButton->setText(QStringLiteral("Pás"));
    bandButton->setMenu(bands);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addSeparator();
    action(QStringLiteral("Kopírovat"), QKeySequence::Copy, [this] { copySelection(); });
    action(QStringLiteral("Vložit"), QKeySequence::Paste, [this] { paste(); });
    action(QStringLiteral("Smazat"), QKeySequence::Delete, [this] { deleteSelection(); });
    bar->addSeparator();
    action(QStringLiteral("Náhled"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { preview(); });
    auto *zoom = new QComboBox;
    zoom->setObjectName(QStringLiteral("DesignZoom"));
    for (const int percent : {50, 75, 100, 125, 150, 200})
        zoom->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    zoom->setCurrentIndex(2);
    connect(zoom, &QComboBox::activated, this,
            [this, zoom] { m_canvas->setZoom(zoom->currentData().toDouble()); });
    bar->addWidget(zoom);
    layout->addWidget(bar);
}

void ReportDesigner::updateTitle()
{
    setWindowTitle(QStringLiteral("Návrh sestavy - %1%2")
                       .arg(QFileInfo(m_path).fileName(),
                            m_editor->isModified() ? QStringLiteral(" *") : QString()));
}

bool ReportDesigner::save()
{
    m_editor->save(m_path);
    updateTitle();
    return true;
}

bool ReportDesigner::saveAs(const QString &path)
{
    m_editor->save(path);
    m_path = path;
    updateTitle();
    return true;
}

void ReportDesigner::preview()
{
    runGuarded([this] {
        auto typed = std::make_shared<reports::ReportTemplate>(
            reports::ReportTemplate::fromDocument(m_editor->document()));
        reports::PrepareOptions options;
        options.oneDataSet = true;
        reports::PreparedReport report;
        try {
            report = reports::prepareReport(typed, m_rows, options);
        } catch (const reports::PrepareError &error) {
            reportError(QStringLiteral("Sestavu nelze připravit:\n") +
                        error.messages().join(u'\n'));
            return;
        }
        ReportPreview(std::move(report), QFileInfo(m_path).completeBaseName(), this).exec();
    });
}

ElementPath ReportDesigner::targetBand() const
{
    const std::vector<ElementPath> &selection = m_canvas->selection();
    if (!selection.empty())
        return ElementPath(selection.front().begin(), selection.front().begin() + 2);
    const std::vector<reports::DesignItem> bands = m_editor->bands();
    for (const reports::DesignItem &band : bands)
        if (m_editor->element(band.path).name == "TfrxMasterData")
            return band.path;
    return bands.empty() ? ElementPath{} : bands.front().path;
}

QString ReportDesigner::dataSetName() const
{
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
    static const QHash<QByteArray, QString> bases{{"TfrxMemoView", QStringLiteral("Memo")},
                                                  {"TfrxLineView", QStringLiteral("Line")},
                                                  {"TfrxShapeView", QStringLiteral("Shape")},
                                                  {"TfrxPictureView", QStringLiteral("Picture")}};
    const bool line = className == "TfrxLineView";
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
    if (band.empty() || m_editor->element(band).name != "TfrxMasterData")
        for (const reports::DesignItem &b : m_editor->bands())
            if (m_editor->element(b.path).name == "TfrxMasterData") {
                band = b.path;
                break;
            }
    if (band.empty())
        return {};
    // beside the objects the band already holds, or at its start when the row is full
    double right = 0;
    double width = 0;
    for (const reports::DesignItem &b : m_editor->bands())
        if (b.path == band)
            width = b.rect.width();
    for (const reports::DesignItem &o : m_editor->objects())
        if (ElementPath(o.path.begin(), o.path.begin() + 2) == band)
            right = std::max(right, o.rect.right());
    const double fieldWidth = reports::pixels(25);
    if (right + fieldWidth > width)
        right = 0;
    Fr3Element e =
        newElement(*m_editor, "TfrxMemoView", m_editor->uniqueName(QStringLiteral("Memo")),
                   QRectF(right, 0, fieldWidth, reports::pixels(5)));
    e.set("DataSet", dataSetName());
    e.set("DataSetName", dataSetName());
    e.set("DataField", column);
    e.set("Text", QStringLiteral("[%1.\"%2\"]").arg(dataSetName(), column));
    const ElementPath added = m_editor->addChild(band, std::move(e), QStringLiteral("Přidat pole"));
    m_canvas->select({added});
    return added;
}

void ReportDesigner::addBand(const QByteArray &className)
{
    const ElementPath page = m_editor->pagePath();
    if (page.empty())
        return;
    double bottom = 0;
    double width = 0;
    for (const reports::DesignItem &band : m_editor->bands()) {
        bottom = std::max(bottom, band.rect.bottom());
        width = band.rect.width();
    }
    const QString base = reports::bandKindTitle(className);
    Fr3Element e = newElement(*m_editor, className, m_editor->uniqueName(base),
                              QRectF(0, bottom + reports::pixels(5), width, reports::pixels(6)));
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
    m_canvas->select({});
    m_editor->remove(std::move(selection), QStringLiteral("Smazat"));
}

void ReportDesigner::copySelection()
{
    m_clipboard.clear();
    for (const ElementPath &path : m_canvas->selection())
        if (path.size() > 2)
            m_clipboard.push_back(m_editor->element(path));
}

void ReportDesigner::paste()
{
    const ElementPath band = targetBand();
    if (band.empty() || m_clipboard.empty())
        return;
    m_editor->undoStack().beginMacro(QStringLiteral("Vložit"));
    std::vector<ElementPath> pasted;
    for (Fr3Element e : m_clipboard) {
        QString base = e.value("Name");
        while (!base.isEmpty() && base.back().isDigit())
            base.chop(1);
        e.set("Name", m_editor->uniqueName(base.isEmpty() ? QStringLiteral("Object") : base));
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

void ReportDesigner::reject()
{
    if (mayCloseWithUnsaved(this, m_editor->isModified(),
                            QStringLiteral("Šablona %1 byla změněna. Uložit změny?")
                                .arg(QFileInfo(m_path).fileName()),
                            [this] { save(); }))
        QDialog::reject();
}

} // namespace ui
