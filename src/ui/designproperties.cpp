/*
 * Builds a form of editable fields for the one template element at m_path and writes each edit
 * back through the template editor. The path's length decides whether the page, band or object
 * fields are shown. rebuild clears the form and calls the add helpers. Each helper reads the
 * current attribute, makes its widget and connects it to set, which passes a per-field merge key.
 * m_filling is raised both while rebuilding and while a field writes. That way widget signals
 * during filling write nothing, and the editor's changed signal from the panel's own write does
 * not tear down the field being edited.
 */
#include "designproperties.h"

#include "reports/numberformat.h"
#include "reports/reporttemplate.h"
#include "reports/valueformat.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ui {

using reports::Fr3Attribute;

namespace {

// Merge keys of the fields start here, one per field of the shown element.
constexpr int FieldMergeBase = 1000;

// The path's length picks the panel: one step is the page, two a band, and more than two an
// object. For example, a path of three steps gets the object fields.
bool isObjectPath(const reports::ElementPath &path)
{
    return path.size() > 2;
}

// Delphi keeps colours as blue-green-red numbers.
QString delphiColor(const QColor &color)
{
    // Red goes in the low byte and blue in the third byte. Pure red (255,0,0) gives "255" and pure
    // blue gives "16711680".
    return QString::number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QColor fromDelphi(const QString &text)
{
    // Text that is not a number reads as 0, which gives black.
    const qint64 value = text.toLongLong();
    // Only the low three bytes are read, each masked to 0..255, so "16711680" gives blue 255 and
    // any bits above the third byte are dropped.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

DesignProperties::DesignProperties(reports::TemplateEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("DesignProperties"));
    m_form = new QFormLayout(this);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Any editor change not made by this panel rebuilds the form so it shows the new values. If
    // the shown element no longer exists, the path is cleared and the form comes out empty.
    connect(&m_editor, &reports::TemplateEditor::changed, this, [this] {
        if (m_filling)
            return; // the change came from a field here: the fields stand
        if (!m_editor.contains(m_path))
            m_path.clear();
        rebuild();
    });
}

void DesignProperties::show(const std::vector<reports::ElementPath> &selection)
{
    // No selection, or several selected elements, leave an empty path, so rebuild adds no rows.
    m_path = selection.size() == 1 ? selection.front() : reports::ElementPath{};
    rebuild();
}

void DesignProperties::set(const QList<Fr3Attribute> &values, const QString &what, int field)
{
    // Writes are dropped while the form fills, so the setValue and setChecked calls in the add
    // helpers, which emit the same signals as the user does, change nothing. With no element shown
    // there is nothing to write to.
    if (m_filling || m_path.empty())
        return;
    // Raised around the write so the editor's changed signal does not rebuild the form and delete
    // the widget the user is still typing in.
    m_filling = true;
    // Each field has its own key above FieldMergeBase, so the editor can tell repeated writes of
    // one field from writes of another. For example, field 3 writes with key 1003.
    m_editor.setAttributes(m_path, values, what, FieldMergeBase + field);
    m_filling = false;
    // The rebuild was suppressed, so the sample label, if shown, is refreshed here from the
    // attributes just written.
    if (m_sample)
        addFormatSample();
}

void DesignProperties::rebuild()
{
    m_filling = true;
    // removeRow deletes each row's widgets and layouts, so the old sample pointer no longer points
    // at a live label and is reset below.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_sample = nullptr;
    // Field numbers restart at zero, so rebuilding the same element gives each field the same
    // number and therefore the same merge key.
    m_fields = 0;
    if (!m_path.empty()) {
        const reports::Fr3Element &e = current();
        // The name row is a plain label, which takes no focus, so focusFirstField passes over it.
        m_form->addRow(QStringLiteral("Název"), new QLabel(e.value("Name")));
        if (m_path.size() == 1) {
            addPageSetup();
        } else if (isObjectPath(m_path)) {
            addText("Text", QStringLiteral("Text"), true);
            addLength("Left", QStringLiteral("Zleva (mm)"));
            addLength("Top", QStringLiteral("Shora (mm)"));
            addLength("Width", QStringLiteral("Šířka (mm)"));
            addLength("Height", QStringLiteral("Výška (mm)"));
            addFont();
            addChoice("HAlign", QStringLiteral("Zarovnání"),
                      {{"haLeft", "vlevo"},
                       {"haCenter", "na střed"},
                       {"haRight", "vpravo"},
                       {"haBlock", "do bloku"}});
            addChoice("VAlign", QStringLiteral("Svisle"),
                      {{"vaTop", "nahoru"}, {"vaCenter", "na střed"}, {"vaBottom", "dolů"}});
            addFlag("WordWrap", QStringLiteral("Zalamovat řádky"), true);
            addFrame();
            addFill();
            // The sample row follows the kind and format string rows it is computed from.
            addChoice("DisplayFormat.Kind", QStringLiteral("Druh formátu"),
                      {{"fkText", "text"},
                       {"fkNumeric", "číslo"},
                       {"fkDateTime", "datum a čas"},
                       {"fkBoolean", "ano/ne"}});
            addText("DisplayFormat.FormatStr", QStringLiteral("Formát"), false);
            addFormatSample();
            addChoice("StretchMode", QStringLiteral("Roztažení"),
                      {{"smDontStretch", "ne"},
                       {"smActualHeight", "podle textu"},
                       {"smMaxHeight", "do výšky pásu"}});
            addChoice("ShiftMode", QStringLiteral("Posun"),
                      {{"smAlways", "vždy"},
                       {"smDontShift", "nikdy"},
                       {"smWhenOverlapped", "při překrytí"}});
        } else {
            // A two-step path gets the band fields. The extra rows depend on the element's class
            // name.
            addLength("Height", QStringLiteral("Výška (mm)"));
            if (e.name == "TfrxGroupHeader")
                addText("Condition", QStringLiteral("Podmínka"), false);
            if (e.name == "TfrxMasterData" || e.name == "TfrxDetailData")
                addText("DataSetName", QStringLiteral("Data"), false);
            addFlag("StartNewPage", QStringLiteral("Na novou stránku"), false);
            addFlag("KeepTogether", QStringLiteral("Držet pohromadě"), false);
            addFlag("Stretched", QStringLiteral("Roztahovat"), false);
            if (e.name == "TfrxPageHeader" || e.name == "TfrxPageFooter")
                addFlag("PrintOnFirstPage", QStringLiteral("Na první stránce"), true);
        }
    }
    m_filling = false;
}

void DesignProperties::focusFirstField()
{
    // Rows whose field is a layout (the font styles, frame and fill) have no widget and are
    // skipped, as are widgets that take no focus.
    for (int row = 0; row < m_form->rowCount(); ++row) {
        QLayoutItem *item = m_form->itemAt(row, QFormLayout::FieldRole);
        QWidget *field = item ? item->widget() : nullptr;
        if (field && field->focusPolicy() != Qt::NoFocus) {
            field->setFocus(Qt::ShortcutFocusReason);
            // what is typed then replaces the value, as a field reached by Tab does
            if (auto *text = qobject_cast<QPlainTextEdit *>(field))
                text->selectAll();
            else if (auto *line = qobject_cast<QLineEdit *>(field))
                line->selectAll();
            return;
        }
    }
}

// The paper by its size code (the size in mm follows), its orientation (turning it swaps the
// sides), the margins and the columns of the page.
void DesignProperties::addPageSetup()
{
    const reports::Fr3Element &page = current();
    // The paper combo takes one field number, and the orientation row takes the next one through
    // addChoice.
    const int field = m_fields++;
    auto *paper = new QComboBox;
    paper->setObjectName(QStringLiteral("PropertyPaperSize"));
    const QList<std::tuple<QString, QString, QSizeF>> papers{
        {QStringLiteral("9"), QStringLiteral("A4"), {210, 297}},
        {QStringLiteral("11"), QStringLiteral("A5"), {148, 210}},
        {QStringLiteral("8"), QStringLiteral("A3"), {297, 420}},
        {QStringLiteral("1"), QStringLiteral("Letter"), {215.9, 279.4}},
        {QStringLiteral("256"), QStringLiteral("vlastní"), {}}};
    // Each item keeps its size code as item data, both for findData and for writing.
    for (const auto &[code, name, size] : papers)
        paper->addItem(name, code);
    // A missing PaperSize reads as the custom code. A code not in the list falls to the first
    // item, A4, without anything being written.
    paper->setCurrentIndex(
        std::max(0, paper->findData(page.value("PaperSize", QStringLiteral("256")))));
    const bool landscape = page.value("Orientation") == QStringLiteral("poLandscape");
    connect(paper, &QComboBox::activated, this, [=, this](int index) {
        const QSizeF size = std::get<2>(papers[index]);
        // The custom item has an empty size, so only the code is written and the width and height
        // keep their values.
        if (size.isEmpty()) {
            set({{"PaperSize", QStringLiteral("256")}}, QStringLiteral("Papír"), field);
            return;
        }
        // The stored orientation decides which side is which. For example, A4 in landscape writes
        // width 297 and height 210.
        const bool across = current().value("Orientation") == QStringLiteral("poLandscape");
        set({{"PaperSize", std::get<0>(papers[index])},
             {"PaperWidth", m_editor.lengthText(across ? size.height() : size.width())},
             {"PaperHeight", m_editor.lengthText(across ? size.width() : size.height())}},
            QStringLiteral("Papír"), field);
        // set suppressed the editor's rebuild, so rebuilding here puts the new width and height
        // into their spins.
        rebuild();
    });
    m_form->addRow(QStringLiteral("Papír"), paper);
    addChoice("Orientation", QStringLiteral("Orientace"),
              {{"poPortrait", "na výšku"}, {"poLandscape", "na šířku"}});
    // The orientation combo is the field widget of the row addChoice has just added, which is the
    // last row.
    auto *orientation = m_form->itemAt(m_form->rowCount() - 1, QFormLayout::FieldRole)->widget();
    if (auto *combo = qobject_cast<QComboBox *>(orientation)) {
        // Indexes follow the item order: portrait 0, landscape 1. A missing or unknown Orientation
        // shows portrait.
        combo->setCurrentIndex(landscape ? 1 : 0);
        // Removes the plain write that addChoice connected, so that a turn also swaps the sides.
        disconnect(combo, &QComboBox::activated, this, nullptr);
        // This is the field number addChoice took for the orientation row.
        const int turn = m_fields - 1;
        connect(combo, &QComboBox::activated, this, [=, this](int index) {
            const bool across = index == 1;
            const reports::Fr3Element &p = current();
            // Choosing the orientation already stored writes nothing, so the sides are never
            // swapped twice.
            if ((p.value("Orientation") == QStringLiteral("poLandscape")) == across)
                return;
            set({{"Orientation",
                  across ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait")},
                 {"PaperWidth", p.value("PaperHeight")},
                 {"PaperHeight", p.value("PaperWidth")}},
                QStringLiteral("Orientace"), turn);
            // Rebuilds so the width and height spins show the swapped values.
            rebuild();
        });
    }
    addMillimetres("PaperWidth", QStringLiteral("Šířka papíru (mm)"));
    addMillimetres("PaperHeight", QStringLiteral("Výška papíru (mm)"));
    addMillimetres("LeftMargin", QStringLiteral("Okraj vlevo (mm)"));
    addMillimetres("RightMargin", QStringLiteral("Okraj vpravo (mm)"));
    addMillimetres("TopMargin", QStringLiteral("Okraj nahoře (mm)"));
    addMillimetres("BottomMargin", QStringLiteral("Okraj dole (mm)"));
    const int columnsField = m_fields++;
    auto *columns = new QSpinBox;
    columns->setObjectName(QStringLiteral("PropertyColumns"));
    columns->setRange(0, 10);
    columns->setValue(page.value("Columns").toInt());
    // Each step of the spin writes the column count at once, merged under the columns field's key.
    connect(columns, &QSpinBox::valueChanged, this, [=, this](int count) {
        set({{"Columns", QString::number(count)}}, QStringLiteral("Sloupce"), columnsField);
    });
    m_form->addRow(QStringLiteral("Sloupce stránky"), columns);
}

// A length the page keeps in millimetres (the objects keep pixels).
void DesignProperties::addMillimetres(const char *attribute, const QString &label)
{
    const int field = m_fields++;
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QStringLiteral("Property") + QString::fromLatin1(attribute));
    spin->setRange(0, 2000);
    spin->setDecimals(1);
    spin->setSuffix(QStringLiteral(" mm"));
    // Page lengths are read as stored numbers with no conversion, unlike addLength, and each
    // change goes back through the editor's lengthText.
    spin->setValue(reports::formatNumber(current().value(attribute)));
    const QByteArray name(attribute);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [=, this](double mm) {
        set({{name, m_editor.lengthText(mm)}}, label, field);
    });
    m_form->addRow(label, spin);
}

void DesignProperties::addText(const char *attribute, const QString &label, bool multiline)
{
    const int field = m_fields++;
    const QString value = current().value(attribute);
    const QByteArray name(attribute);
    if (multiline) {
        // Stored line breaks are CR LF. The edit works with LF, and each change is written back
        // with CR LF, so "a\r\nb" comes back unchanged.
        auto *edit = new QPlainTextEdit(
            QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        edit->setObjectName(QStringLiteral("Property") + QString::fromLatin1(attribute));
        edit->setFixedHeight(64);
        // The starting text is given to the constructor before this connect, so it writes nothing.
        connect(edit, &QPlainTextEdit::textChanged, this, [=, this] {
            set({{name, edit->toPlainText().replace(u'\n', QStringLiteral("\r\n"))}}, label, field);
        });
        m_form->addRow(label, edit);
        return;
    }
    auto *edit = new QLineEdit(value);
    edit->setObjectName(QStringLiteral("Property") + QString::fromLatin1(attribute));
    // textEdited fires only on the user's typing, not on setText, so showing a value never writes.
    connect(edit, &QLineEdit::textEdited, this, [=, this](const QString &text) {
        set({{name, text}}, label, field);
    });
    m_form->addRow(label, edit);
}

void DesignProperties::addLength(const char *attribute, const QString &label)
{
    const int field = m_fields++;
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QStringLiteral("Property") + QString::fromLatin1(attribute));
    // The range allows negative positions as well as positive ones, up to 1000 mm either way.
    spin->setRange(-1000, 1000);
    spin->setDecimals(2);
    spin->setSuffix(QStringLiteral(" mm"));
    // Objects store pixels, so the value is converted to millimetres for display and back with
    // reports::pixels on each change.
    spin->setValue(reports::millimetres(reports::formatNumber(current().value(attribute))));
    const QByteArray name(attribute);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [=, this](double mm) {
        set({{name, m_editor.lengthText(reports::pixels(mm))}}, label, field);
    });
    m_form->addRow(label, spin);
}

void DesignProperties::addFlag(const char *attribute, const QString &label, bool fallback)
{
    const int field = m_fields++;
    auto *box = new QCheckBox;
    box->setObjectName(QStringLiteral("Property") + QString::fromLatin1(attribute));
    const QString value = current().value(attribute);
    // An empty attribute shows the fallback. Otherwise only "True", in any letter case, ticks the
    // box, so "true" ticks it and "1" does not.
    box->setChecked(value.isEmpty()
                        ? fallback
                        : value.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0);
    const QByteArray name(attribute);
    connect(box, &QCheckBox::toggled, this, [=, this](bool on) {
        set({{name, on ? QStringLiteral("True") : QStringLiteral("False")}}, label, field);
    });
    m_form->addRow(label, box);
}

void DesignProperties::addChoice(const char *attribute, const QString &label,
                                 const QList<std::pair<QString, QString>> &choices)
{
    const int field = m_fields++;
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("Property") + QString::fromLatin1(attribute));
    for (const auto &[value, text] : choices)
        combo->addItem(text, value);
    // A missing value, or one not among the choices, shows the first choice without writing it.
    combo->setCurrentIndex(std::max(0, combo->findData(current().value(attribute))));
    const QByteArray name(attribute);
    // activated fires only on a user's choice, so the setCurrentIndex above writes nothing.
    connect(combo, &QComboBox::activated, this, [=, this] {
        set({{name, combo->currentData().toString()}}, label, field);
    });
    m_form->addRow(label, combo);
}

void DesignProperties::addFont()
{
    // One field number serves all four font controls, so their writes share one merge key.
    const int field = m_fields++;
    const reports::Fr3Element &e = current();
    auto *family = new QFontComboBox;
    family->setObjectName(QStringLiteral("PropertyFontName"));
    family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    family->setMinimumContentsLength(10);
    family->setCurrentFont(QFont(e.value("Font.Name", QStringLiteral("Arial"))));
    // Sets the stored name as the edit text, so the field keeps showing it even when
    // setCurrentFont lands on another installed family.
    family->setEditText(e.value("Font.Name", QStringLiteral("Arial")));
    auto *size = new QDoubleSpinBox;
    size->setObjectName(QStringLiteral("PropertyFontSize"));
    size->setRange(1, 200);
    size->setDecimals(1);
    size->setSuffix(QStringLiteral(" b"));
    // the designer's point sizes: whole and half points
    size->setValue(
        std::round(std::abs(reports::formatNumber(e.value("Font.Height", QStringLiteral("-13")))) *
                   72 / 96 * 2) /
        2);
    auto *bold = new QCheckBox(QStringLiteral("tučně"));
    auto *italic = new QCheckBox(QStringLiteral("kurzíva"));
    // Bit 1 is bold and bit 2 is italic.
    const int style = e.value("Font.Style").toInt();
    bold->setChecked(style & 1);
    italic->setChecked(style & 2);
    // each control writes its own attributes: the family only when another is chosen, so a
    // font the workstation lacks keeps its name
    const auto applySize = [=, this] {
        // Style bits other than bold and italic are kept, so a stored style of 5 with bold
        // unticked writes 4. The size goes back as a negative height: 10 points gives 10 × 96 / 72
        // = 13.33, rounded to -13.
        const int kept = current().value("Font.Style").toInt() & ~3;
        set({{"Font.Height", QString::number(-std::lround(size->value() * 96 / 72))},
             {"Font.Style",
              QString::number(kept | (bold->isChecked() ? 1 : 0) | (italic->isChecked() ? 2 : 0))},
             {"ParentFont", QStringLiteral("False")}},
            QStringLiteral("Písmo"), field);
    };
    // The family row writes only the name, so changing size or style never replaces the stored
    // name.
    connect(family, &QFontComboBox::activated, this, [=, this] {
        set({{"Font.Name", family->currentFont().family()},
             {"ParentFont", QStringLiteral("False")}},
            QStringLiteral("Písmo"), field);
    });
    connect(size, &QDoubleSpinBox::valueChanged, this, applySize);
    connect(bold, &QCheckBox::toggled, this, applySize);
    connect(italic, &QCheckBox::toggled, this, applySize);
    auto *styles = new QHBoxLayout; // a row of its own, to fit a narrow panel
    styles->addWidget(bold);
    styles->addWidget(italic);
    m_form->addRow(QStringLiteral("Písmo"), family);
    m_form->addRow(QStringLiteral("Velikost"), size);
    m_form->addRow(QString(), styles);
}

void DesignProperties::addFrame()
{
    const int field = m_fields++;
    // Frame.Typ holds one bit per side in the order of the names below: left 1, right 2, top 4,
    // bottom 8. For example, 5 ticks left and top.
    const int sides = current().value("Frame.Typ").toInt();
    auto *row = new QGridLayout; // two by two, to fit a narrow panel
    std::array<QCheckBox *, 4> boxes{};
    const QStringList names{QStringLiteral("vlevo"), QStringLiteral("vpravo"),
                            QStringLiteral("nahoře"), QStringLiteral("dole")};
    for (int i = 0; i < 4; ++i) {
        boxes[size_t(i)] = new QCheckBox(names[i]);
        boxes[size_t(i)]->setChecked(sides & (1 << i));
        // The boxes fill a two-by-two grid, with left and right in the first row and top and
        // bottom in the second. The width spin sits in column 2 of the first row.
        row->addWidget(boxes[size_t(i)], i / 2, i % 2);
    }
    auto *width = new QDoubleSpinBox;
    width->setRange(0.1, 20);
    width->setDecimals(1);
    // A missing Frame.Width shows 1.
    width->setValue(reports::formatNumber(current().value("Frame.Width", QStringLiteral("1"))));
    row->addWidget(width, 0, 2);
    // Any box or the width spin writes the whole side mask and the width together.
    const auto apply = [=, this] {
        int typ = 0;
        for (int i = 0; i < 4; ++i)
            typ |= boxes[size_t(i)]->isChecked() ? 1 << i : 0;
        set({{"Frame.Typ", QString::number(typ)},
             {"Frame.Width", m_editor.lengthText(width->value())}},
            QStringLiteral("Rámeček"), field);
    };
    for (QCheckBox *box : boxes)
        connect(box, &QCheckBox::toggled, this, apply);
    connect(width, &QDoubleSpinBox::valueChanged, this, apply);
    m_form->addRow(QStringLiteral("Rámeček"), row);
}

void DesignProperties::addFill()
{
    const int field = m_fields++;
    auto *button = new QPushButton(QStringLiteral("Barva…"));
    button->setObjectName(QStringLiteral("PropertyFill"));
    auto *none = new QPushButton(QStringLiteral("Bez výplně"));
    connect(button, &QPushButton::clicked, this, [=, this] {
        // The dialog starts from Fill.BackColor, or from the element's Color attribute when that
        // is missing.
        const QColor chosen = QColorDialog::getColor(
            fromDelphi(current().value("Fill.BackColor", current().value("Color"))), this);
        // A cancelled dialog returns an invalid colour, so nothing is written.
        if (chosen.isValid())
            set({{"Fill.BackColor", delphiColor(chosen)}}, QStringLiteral("Výplň"), field);
    });
    connect(none, &QPushButton::clicked, this, [=, this] {
        set({{"Fill.BackColor", QStringLiteral("536870911")}}, QStringLiteral("Výplň"), field);
    });
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(none);
    m_form->addRow(QStringLiteral("Výplň"), row);
}

// What the display format makes of a sample value of its kind.
void DesignProperties::addFormatSample()
{
    // Also called after each set, so it checks again that an object is shown.
    if (m_path.empty() || !isObjectPath(m_path))
        return;
    const reports::Fr3Element &e = current();
    reports::DisplayFormat format;
    const QString kind = e.value("DisplayFormat.Kind");
    // A missing or unknown kind is treated as text.
    format.kind = kind == QStringLiteral("fkNumeric")    ? reports::FormatKind::Numeric
                  : kind == QStringLiteral("fkDateTime") ? reports::FormatKind::DateTime
                  : kind == QStringLiteral("fkBoolean")  ? reports::FormatKind::Boolean
                                                         : reports::FormatKind::Text;
    format.formatString = e.value("DisplayFormat.FormatStr");
    // The sample value matches the kind: a fixed UTC date and time, true, or 1234567.891 for both
    // numeric and text.
    const reports::Value sample =
        format.kind == reports::FormatKind::DateTime
            ? reports::Value(QDateTime(QDate(2026, 8, 3), QTime(7, 42, 10), Qt::UTC))
        : format.kind == reports::FormatKind::Boolean ? reports::Value(true)
                                                      : reports::Value(1234567.891);
    const QString text =
        reports::displayText(sample, format, false, reports::Separators::of(QLocale()));
    // The label row is added once per rebuild, and later calls only change its text.
    if (!m_sample) {
        m_sample = new QLabel;
        m_sample->setObjectName(QStringLiteral("FormatSample"));
        m_form->addRow(QStringLiteral("Ukázka"), m_sample);
    }
    m_sample->setText(text);
}

} // namespace ui
