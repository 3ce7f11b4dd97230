/*
 * Exercises the report designer: adding, dragging, nudging and resizing objects on the canvas,
 * editing properties and page setup, undo and redo, previewing, saving and reading back the .fr3
 * template, falling back to a site folder when saving fails, and checking menu accelerators. The
 * fixture opens a designer on report.fr3 inside a fresh temporary folder and gives it a two-row,
 * two-column data source. Positions are worked out in millimetres converted by reports::pixels,
 * then mapped to canvas widget coordinates through the zoom. Most checks read element values back
 * from the editor's document. TearDown answers any unsaved-changes question with Discard, so each
 * test may leave edits behind.
 */
#include "reports/reporttemplate.h"
#include "support/modalhelper.h"
#include "support/testdatabase.h"
#include "ui/designcanvas.h"
#include "ui/reportdesigner.h"
#include "ui/reportpreview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using reports::ElementPath;

namespace {

// Two columns of the print's data.
class Rows : public reports::RowSource {
public:
    // Always two rows, which is why the preview prints two values.
    int rowCount() const override { return 2; }
    int columnIndex(const QString &name) const override
    {
        // Names are upper-cased before lookup, so "netto" finds NETTO; an unknown name gives -1.
        return columnNames().indexOf(name.toUpper());
    }
    reports::ColumnType columnType(int column) const override
    {
        // Column 0 is numeric and every other column is text.
        return column == 0 ? reports::ColumnType::Number : reports::ColumnType::Text;
    }
    reports::Value value(int row, int column) const override
    {
        // NETTO gives 12500.5 for row 0 and 25001.0 for row 1; the text column is the same for
        // every row.
        return column == 0 ? reports::Value(12500.5 * (row + 1))
                           : reports::Value(QStringLiteral("Pšenice"));
    }
    QStringList columnNames() const override { return {"NETTO", "NAZEVZBOZI"}; }
};

class ReportDesignerTest : public ::testing::Test {
protected:
    // Declaration order matters: path is built from dir and designer from path and rows, so moving
    // these members would use them before they are initialised.
    QTemporaryDir dir;
    Rows rows;
    QString path = dir.filePath(QStringLiteral("report.fr3"));
    std::unique_ptr<ui::ReportDesigner> designer = std::make_unique<ui::ReportDesigner>(path, rows);

    ui::DesignCanvas *canvas() { return designer->canvas(); }
    const reports::Fr3Element &element(const ElementPath &path)
    {
        return designer->editor().element(path);
    }
    // Looks the object up by path among the editor's objects and maps its rectangle's centre to
    // canvas widget coordinates; an unknown path gives a null point.
    QPoint centreOf(const ElementPath &path)
    {
        for (const reports::DesignItem &o : designer->editor().objects())
            if (o.path == path)
                return canvas()->toWidget(o.rect.center()).toPoint();
        return {};
    }
    void TearDown() override
    {
        // unsaved changes are asked about; the tests throw them away
        if (designer->editor().isModified())
            whenModalOfClassOpens<QMessageBox>(
                [](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
        // The Discard handler has to be armed before this call, because closing with changes asks
        // its question here.
        designer->reject();
    }
};

} // namespace

// A new report; a field added from the list shows it in the data band; dragged by the mouse it
// moves by 10 mm on the grid; the arrow keys move it a millimetre; undo takes each step back.
TEST_F(ReportDesignerTest, fieldsAreAddedMovedWithMouseAndKeysAndUndone)
{
    designer->show();
    QListWidgetItem *netto = designer->fields()->item(0);
    ASSERT_EQ(netto->text(), QStringLiteral("NETTO"));
    // Emitting the signal directly adds the field as a double-click on the list would.
    designer->fields()->itemDoubleClicked(netto);
    ASSERT_EQ(canvas()->selection().size(), 1u);
    // The added memo is the only selected object.
    const ElementPath memo = canvas()->selection().front();
    // The memo's text is a bracketed reference to the dataset's NETTO column.
    EXPECT_EQ(element(memo).value("Text"), QStringLiteral("[frxDBDataset1.\"NETTO\"]"));
    // The first two entries of the memo's path address its parent, which is the master data band.
    EXPECT_EQ(designer->editor().element(ElementPath(memo.begin(), memo.begin() + 2)).name,
              "TfrxMasterData");

    const double left = element(memo).value("Left").toDouble();
    const QPoint from = centreOf(memo);
    // 10 mm in report units times the zoom gives the distance on screen.
    const QPoint to = from + QPoint(qRound(reports::pixels(10) * canvas()->zoom()), 0);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    // Built by hand so the move carries the held left button and the canvas treats it as a drag.
    QMouseEvent move(QEvent::MouseMove, to, canvas()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    // The drag moves Left by exactly 10 mm, to within 0.01.
    EXPECT_NEAR(element(memo).value("Left").toDouble(), left + reports::pixels(10), 0.01);

    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Down);
    // A plain Down moves the memo 1 mm from the band's top.
    EXPECT_NEAR(element(memo).value("Top").toDouble(), reports::pixels(1), 0.01);
    QTest::keyClick(canvas(), Qt::Key_Down, Qt::ShiftModifier); // a tenth of a millimetre
    EXPECT_NEAR(element(memo).value("Top").toDouble(), reports::pixels(1.1), 0.01);
    QTest::keyClick(canvas(), Qt::Key_Right, Qt::ControlModifier); // a millimetre wider
    // Ctrl+Right widens instead of moving: 26 mm means the field was added 25 mm wide.
    EXPECT_NEAR(element(memo).value("Width").toDouble(), reports::pixels(26), 0.01);

    // Five undos reverse the five steps one by one, newest first.
    designer->editor().undoStack().undo(); // width
    designer->editor().undoStack().undo(); // the tenth
    designer->editor().undoStack().undo(); // down
    designer->editor().undoStack().undo(); // the drag
    EXPECT_NEAR(element(memo).value("Left").toDouble(), left, 0.01);
    designer->editor().undoStack().undo(); // the field
    // Undoing the added field removes it and clears the selection that pointed at it.
    EXPECT_TRUE(designer->editor().objects().empty());
    EXPECT_TRUE(canvas()->selection().empty());
}

// A band's height follows a drag of its bottom edge; an object's text and format change in the
// property editor, the formatted sample shows the format, and the preview prints it.
TEST_F(ReportDesignerTest, bandsAndPropertiesChangeAndThePreviewShowsThem)
{
    designer->show();
    const std::vector<reports::DesignItem> bands = designer->editor().bands();
    const reports::DesignItem data = bands.back();
    // A point at x 20 on the data band's bottom edge, where the drag grabs the edge rather than an
    // object.
    const QPoint edge = canvas()->toWidget(QPointF(20, data.rect.bottom())).toPoint();
    // 4 mm below the edge.
    const QPoint lower = edge + QPoint(0, qRound(reports::pixels(4) * canvas()->zoom()));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, lower, canvas()->mapToGlobal(lower), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, lower);
    // A 10 mm band after a 4 mm drag means the band started 6 mm high.
    EXPECT_NEAR(element(data.path).value("Height").toDouble(), reports::pixels(10), 0.01);

    const ElementPath memo = designer->addField(QStringLiteral("NETTO"));
    // Property editors are found by object names of the form "Property" plus the property's name.
    auto *kind = designer->findChild<QComboBox *>(QStringLiteral("PropertyDisplayFormat.Kind"));
    auto *format =
        designer->findChild<QLineEdit *>(QStringLiteral("PropertyDisplayFormat.FormatStr"));
    ASSERT_TRUE(kind && format);
    kind->setCurrentIndex(kind->findData(QStringLiteral("fkNumeric")));
    // setCurrentIndex does not emit activated, so the signal is sent by hand for the editor to
    // apply the choice.
    kind->activated(kind->currentIndex());
    QTest::keyClicks(format, QStringLiteral("%2.2n"));
    EXPECT_EQ(element(memo).value("DisplayFormat.FormatStr"), QStringLiteral("%2.2n"));
    auto *sample = designer->findChild<QLabel *>(QStringLiteral("FormatSample"));
    ASSERT_TRUE(sample);
    // The sample shows how the format renders a number, ending in a decimal comma.
    EXPECT_TRUE(sample->text().endsWith(QStringLiteral("567,89"))) << sample->text().toStdString();
    const int steps = designer->editor().undoStack().count();
    QTest::keyClicks(format, QStringLiteral(" t")); // typing into one field is one step
    // Typing more into the same field extends the last undo step rather than adding one.
    EXPECT_EQ(designer->editor().undoStack().count(), steps);

    QString printed;
    // Collects the text of every primitive on the preview's first page, each followed by '|', then
    // closes the preview.
    whenModalOfClassOpens<ui::ReportPreview>([&](ui::ReportPreview *preview) {
        for (const reports::PagePrimitive &p : preview->report().pages.at(0).items)
            printed += p.text + u'|';
        preview->accept();
    });
    designer->preview();
    // With "%2.2n t" both rows print grouped by a non-breaking space and with a decimal comma.
    EXPECT_TRUE(printed.contains(QStringLiteral("12\u00A0500,50 t|25\u00A0001,00 t|")))
        << printed.toStdString();
}

// Saved, the template reads back as the designer left it; closing with changes asks first.
TEST_F(ReportDesignerTest, savingWritesTheTemplateAndClosingAsksAboutChanges)
{
    designer->addObject("TfrxMemoView");
    auto *text = designer->findChild<QPlainTextEdit *>(QStringLiteral("PropertyText"));
    ASSERT_TRUE(text);
    text->setPlainText(QStringLiteral("ZD Kněžice\nIČO: 12345678"));
    // save reports success and clears the modified flag.
    ASSERT_TRUE(designer->save());
    EXPECT_FALSE(designer->editor().isModified());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const reports::ReportTemplate read =
        reports::ReportTemplate::fromDocument(reports::Fr3Document::read(file.readAll()));
    EXPECT_EQ(read.document, designer->editor().document());
    // The new report's page is A4, 210 by 297 mm.
    EXPECT_EQ(read.pages.at(0).paper, QSizeF(210, 297));
    const reports::Band &data = read.pages.at(0).bands.at(1); // a text goes to the data band
    ASSERT_EQ(data.objects.size(), 1);
    // The line break typed into the editor is stored as CRLF.
    EXPECT_EQ(data.objects[0].text.parts.value(0).literal,
              QStringLiteral("ZD Kněžice\r\nIČO: 12345678"));

    designer->addObject("TfrxLineView");
    EXPECT_TRUE(designer->editor().isModified());
    QString asked;
    whenModalOfClassOpens<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        // Cancel keeps the designer open; TearDown later answers Discard because the changes are
        // still unsaved.
        box->button(QMessageBox::Cancel)->click();
    });
    designer->show();
    designer->reject();
    EXPECT_EQ(asked, QStringLiteral("Šablona report.fr3 byla změněna. Uložit změny?"));
    EXPECT_TRUE(designer->isVisible()); // cancelled: the designer stays
}

namespace {

QAction *menuAction(QWidget *designer, const QString &text)
{
    // Compares each action's text with its '&' markers removed, so the caller passes the plain
    // caption.
    for (QAction *action : designer->findChild<QMenuBar *>()->findChildren<QAction *>())
        if (action->text().remove(u'&') == text)
            return action;
    // When nothing matches, the test is marked failed and a static dummy action is returned, so
    // the caller's trigger() still has an object to act on.
    ADD_FAILURE() << "no menu item " << text.toStdString();
    static QAction none;
    return &none;
}

} // namespace

// Fields double-clicked land where they overlap nothing; a frame dragged over them selects them;
// aligned, made one width, spread and the page turned to landscape A5 with new margins, each is
// one step that undo takes back and Ctrl+Y does again; saved, the file holds the result.
TEST_F(ReportDesignerTest, arrangingAndPageSetupAreStepsUndoneAndRedoneByKeys)
{
    designer->show();
    designer->activateWindow();
    // The designer must be the active window for the key presses below to reach the canvas.
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    // Kept to show at the end that the saved file differs from the starting template.
    const reports::Fr3Document original = designer->editor().document();
    std::vector<ElementPath> added;
    for (int i = 0; i < 3; ++i)
        added.push_back(
            designer->addField(i == 1 ? QStringLiteral("NAZEVZBOZI") : QStringLiteral("NETTO")));
    std::vector<QRectF> placed;
    for (const reports::DesignItem &o : designer->editor().objects())
        placed.push_back(o.rect);
    ASSERT_EQ(placed.size(), 3u);
    // Each pair of the three added fields is checked for overlap.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_FALSE(placed[i].intersects(placed[j])) << i << " overlaps " << j;
    // stagger them, then frame all three from empty room below-right of them
    canvas()->select({added[1]});
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Down);
    QTest::keyClick(canvas(), Qt::Key_Right, Qt::ControlModifier);
    canvas()->select({});
    const reports::DesignItem band = designer->editor().bands().back();
    // The frame starts 2 units above and left of the data band and ends just inside its
    // bottom-right corner, so it covers all three fields.
    const QPoint from = canvas()->toWidget(band.rect.topLeft() + QPointF(-2, -2)).toPoint();
    const QPoint to =
        canvas()->toWidget(QPointF(band.rect.right() - 2, band.rect.bottom() - 1)).toPoint();
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, canvas()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    // The frame selects exactly the three fields.
    ASSERT_EQ(canvas()->selection().size(), 3u);
    canvas()->select(added); // the first is the one the others line up with

    // The undo index before arranging; the number of steps taken is counted from here.
    const int before = designer->editor().undoStack().index();
    menuAction(designer.get(), QStringLiteral("Zarovnat nahoru"))->trigger();
    menuAction(designer.get(), QStringLiteral("Stejná šířka"))->trigger();
    menuAction(designer.get(), QStringLiteral("Rozmístit vodorovně"))->trigger();
    // After aligning and matching widths, every field shares the first field's Top and Width.
    for (const ElementPath &path : added) {
        EXPECT_EQ(element(path).value("Top"), element(added[0]).value("Top"));
        EXPECT_EQ(element(path).value("Width"), element(added[0]).value("Width"));
    }
    menuAction(designer.get(), QStringLiteral("Vlastnosti stránky"))->trigger();
    auto *paper = designer->findChild<QComboBox *>(QStringLiteral("PropertyPaperSize"));
    auto *orientation = designer->findChild<QComboBox *>(QStringLiteral("PropertyOrientation"));
    ASSERT_TRUE(paper && orientation);
    // The same by-hand activated signal as for the format kind, here for the paper size.
    paper->setCurrentIndex(paper->findText(QStringLiteral("A5")));
    paper->activated(paper->currentIndex());
    orientation = designer->findChild<QComboBox *>(QStringLiteral("PropertyOrientation"));
    // Index 1 is landscape, as the Orientation check below shows.
    orientation->setCurrentIndex(1);
    orientation->activated(1);
    auto *margin = designer->findChild<QDoubleSpinBox *>(QStringLiteral("PropertyLeftMargin"));
    ASSERT_TRUE(margin);
    // Setting the spin box's value is enough for the margin to be applied.
    margin->setValue(15);
    const ElementPath page = designer->editor().pagePath();
    // A5 is 148 by 210 mm; in landscape the page is 210 wide and 148 high.
    EXPECT_EQ(element(page).value("PaperWidth"), QStringLiteral("210"));
    EXPECT_EQ(element(page).value("PaperHeight"), QStringLiteral("148"));
    EXPECT_EQ(element(page).value("Orientation"), QStringLiteral("poLandscape"));
    EXPECT_EQ(element(page).value("LeftMargin"), QStringLiteral("15"));
    const reports::Fr3Document arranged = designer->editor().document();
    const int steps = designer->editor().undoStack().index() - before;
    EXPECT_EQ(steps, 6); // three arrangements, paper, orientation, margin

    canvas()->setFocus();
    // Ctrl+Z on the canvas undoes one step per press, back to the index before arranging; Ctrl+Y
    // redoes the same number and gives back the arranged document.
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(designer->editor().undoStack().index(), before);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(designer->editor().document(), arranged);
    ASSERT_TRUE(designer->save());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const reports::ReportTemplate read =
        reports::ReportTemplate::fromDocument(reports::Fr3Document::read(file.readAll()));
    // The saved file holds the landscape A5 page.
    EXPECT_EQ(read.pages.at(0).paper, QSizeF(210, 148));
    EXPECT_NE(read.document, original);
}

// A field dragged from the list lands where it is dropped, on the grid, with its caption when
// asked; Tab steps from object to object; F11 goes to the properties and Esc back.
TEST_F(ReportDesignerTest, aDroppedFieldLandsWhereDroppedAndTheKeysStepThroughObjects)
{
    designer->show();
    designer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    // With this box checked, a dropped field also gets a caption in front of it.
    designer->findChild<QCheckBox *>(QStringLiteral("DesignWithCaption"))->setChecked(true);
    const reports::DesignItem band = designer->editor().bands().back();
    // 40.3 mm across and 1.2 mm down from the band's top-left; on the grid they land at 40 mm and
    // 1 mm.
    const QPointF inBand(reports::pixels(40.3), reports::pixels(1.2));
    const QPoint at = canvas()->toWidget(band.rect.topLeft() + inBand).toPoint();
    QMimeData data;
    // The drag's payload is the field's name under the designer's own MIME type.
    data.setData(QLatin1String(ui::FieldMimeType), QByteArrayLiteral("NAZEVZBOZI"));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas(), &enter);
    // Only an accepted drag-enter lets the move and the drop follow.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent over(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas(), &over);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(canvas(), &drop);
    const std::vector<reports::DesignItem> objects = designer->editor().objects();
    // Two objects: the caption showing the field name, then the field itself.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(element(objects[0].path).value("Text"), QStringLiteral("NAZEVZBOZI")); // caption
    EXPECT_NEAR(objects[0].rect.left(), reports::pixels(40), 0.01);
    EXPECT_NEAR(objects[0].rect.top() - band.rect.top(), reports::pixels(1), 0.01);
    EXPECT_EQ(element(objects[1].path).value("Text"),
              QStringLiteral("[frxDBDataset1.\"NAZEVZBOZI\"]"));
    // The field starts at 65 mm, 25 mm to the right of the caption.
    EXPECT_NEAR(objects[1].rect.left(), reports::pixels(65), 0.01);

    canvas()->select({});
    canvas()->setFocus();
    // With nothing selected, Tab selects the first object and a second Tab the next; Shift+Backtab
    // steps back.
    QTest::keyClick(canvas(), Qt::Key_Tab);
    EXPECT_EQ(canvas()->selection(), std::vector<ElementPath>{objects[0].path});
    QTest::keyClick(canvas(), Qt::Key_Tab);
    EXPECT_EQ(canvas()->selection(), std::vector<ElementPath>{objects[1].path});
    QTest::keyClick(canvas(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(canvas()->selection(), std::vector<ElementPath>{objects[0].path});
    EXPECT_TRUE(canvas()->hasFocus());
    // The property panel for the selected object is filled in only once pending events are
    // processed.
    QCoreApplication::processEvents(); // the new object's properties are shown
    // F11 moves focus from the canvas into the property editor's text field.
    QTest::keyClick(canvas(), Qt::Key_F11);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), QStringLiteral("PropertyText"));
    QTest::keyClicks(focused, QStringLiteral("Odberatel")); // replaces the caption's text
    EXPECT_EQ(element(objects[0].path).value("Text"), QStringLiteral("Odberatel"));
    // Esc in the properties gives focus back to the canvas.
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_TRUE(canvas()->hasFocus());
    EXPECT_TRUE(designer->isVisible()); // Esc in the properties does not close the designer
}

// An installed template the clerk cannot write is saved to the site's folder and said; without
// such a folder the refusal is said in Czech, naming the folder.
TEST_F(ReportDesignerTest, aTemplateThatCannotBeWrittenGoesToTheSitesFolderOrIsRefusedInCzech)
{
    // a folder that cannot be made: its name is taken by a file (so even root cannot write it)
    QFile taken(dir.filePath(QStringLiteral("installed")));
    // A file now holds the name "installed", so no folder of that name can exist and saving into
    // it must fail.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString installed = dir.filePath(QStringLiteral("installed/report.fr3"));
    ui::ReportDesigner other(installed, rows);
    other.addObject("TfrxMemoView");
    // save throws a vk::Error whose Czech message names the folder in native separators; reaching
    // the next line means it did not throw.
    try {
        other.save();
        ADD_FAILURE() << "saved into a folder that is not there";
    } catch (const vk::Error &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Šablonu report.fr3 nelze uložit do složky %1: složka "
                                 "neexistuje.")
                      .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("installed")))));
    }
    // A second temporary folder stands as the site; its fr3 subfolder is not made here, so the
    // successful save below creates it.
    QTemporaryDir site;
    const QString copy = site.filePath(QStringLiteral("fr3/report.fr3"));
    other.setFallbackPath(copy);
    QString told;
    // The box telling where the template went is read and accepted.
    whenModalOfClassOpens<QMessageBox>([&](QMessageBox *box) {
        told = box->text();
        box->accept();
    });
    ASSERT_TRUE(other.save());
    // After the fallback save, the designer works on the copy's path from then on.
    EXPECT_EQ(other.path(), copy);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(site.filePath(QStringLiteral("fr3")))))
        << told.toStdString();
    EXPECT_FALSE(other.editor().isModified());
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The copy on disk reads back as the editor's document.
    EXPECT_EQ(reports::Fr3Document::read(saved.readAll()), other.editor().document());
}

// Every menu and every item of it has an Alt accelerator, none twice in one menu.
TEST_F(ReportDesignerTest, everyMenuItemHasItsOwnAltAccelerator)
{
    // Takes the character after the first '&', lower-cased; with no '&', or one at the end, the
    // result is a null QChar.
    const auto letter = [](const QString &text) {
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    auto *bar = designer->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    QList<QMenu *> menus;
    QSet<QChar> top;
    // Each top-level menu title needs its own letter, unique across the bar.
    for (QAction *action : bar->actions()) {
        EXPECT_FALSE(letter(action->text()).isNull()) << action->text().toStdString();
        EXPECT_FALSE(top.contains(letter(action->text()))) << action->text().toStdString();
        top.insert(letter(action->text()));
        menus << action->menu();
    }
    // Walks the menus breadth-first: submenus found on the way are queued and checked in turn.
    while (!menus.isEmpty()) {
        QMenu *menu = menus.takeFirst();
        // Letters must be unique within one menu only; separators are skipped.
        QSet<QChar> used;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                menus << action->menu();
            const QChar key = letter(action->text());
            EXPECT_FALSE(key.isNull()) << action->text().toStdString();
            EXPECT_FALSE(used.contains(key))
                << menu->title().toStdString() << ": " << action->text().toStdString();
            used.insert(key);
        }
    }
}
