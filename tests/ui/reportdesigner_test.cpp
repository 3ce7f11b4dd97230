#include "reports/reporttemplate.h"
#include "support/modalhelper.h"
#include "support/testdatabase.h"
#include "ui/designcanvas.h"
#include "ui/reportdesigner.h"
#include "ui/reportpreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using reports::ElementPath;

namespace {

// Two columns of the print's data.
class Rows : public reports::RowSource {
public:
    int rowCount() const override { return 2; }
    int columnIndex(const QString &name) const override
    {
        return columnNames().indexOf(name.toUpper());
    }
    reports::ColumnType columnType(int column) const override
    {
        return column == 0 ? reports::ColumnType::Number : reports::ColumnType::Text;
    }
    reports::Value value(int row, int column) const override
    {
        return column == 0 ? reports::Value(12500.5 * (row + 1))
                           : reports::Value(QStringLiteral("Pšenice"));
    }
    QStringList columnNames() const override { return {"NETTO", "NAZEVZBOZI"}; }
};

class ReportDesignerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Rows rows;
    QString path = dir.filePath(QStringLiteral("report.fr3"));
    std::unique_ptr<ui::ReportDesigner> designer = std::make_unique<ui::ReportDesigner>(path, rows);

    ui::DesignCanvas *canvas() { return designer->canvas(); }
    const reports::Fr3Element &element(const ElementPath &path)
    {
        return designer->editor().element(path);
    }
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
    designer->fields()->itemDoubleClicked(netto);
    ASSERT_EQ(canvas()->selection().size(), 1u);
    const ElementPath memo = canvas()->selection().front();
    EXPECT_EQ(element(memo).value("Text"), QStringLiteral("[frxDBDataset1.\"NETTO\"]"));
    EXPECT_EQ(designer->editor().element(ElementPath(memo.begin(), memo.begin() + 2)).name,
              "TfrxMasterData");

    const double left = element(memo).value("Left").toDouble();
    const QPoint from = centreOf(memo);
    const QPoint to = from + QPoint(qRound(reports::pixels(10) * canvas()->zoom()), 0);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, canvas()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    EXPECT_NEAR(element(memo).value("Left").toDouble(), left + reports::pixels(10), 0.01);

    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Down);
    EXPECT_NEAR(element(memo).value("Top").toDouble(), reports::pixels(1), 0.01);
    QTest::keyClick(canvas(), Qt::Key_Right, Qt::ShiftModifier); // a millimetre wider
    EXPECT_NEAR(element(memo).value("Width").toDouble(), reports::pixels(26), 0.01);

    designer->editor().undoStack().undo(); // width
    designer->editor().undoStack().undo(); // down
    designer->editor().undoStack().undo(); // the drag
    EXPECT_NEAR(element(memo).value("Left").toDouble(), left, 0.01);
    designer->editor().undoStack().undo(); // the field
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
    const QPoint edge = canvas()->toWidget(QPointF(20, data.rect.bottom())).toPoint();
    const QPoint lower = edge + QPoint(0, qRound(reports::pixels(4) * canvas()->zoom()));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, lower, canvas()->mapToGlobal(lower), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, lower);
    EXPECT_NEAR(element(data.path).value("Height").toDouble(), reports::pixels(10), 0.01);

    const ElementPath memo = designer->addField(QStringLiteral("NETTO"));
    auto *kind = designer->findChild<QComboBox *>(QStringLiteral("PropertyDisplayFormat.Kind"));
    auto *format =
        designer->findChild<QLineEdit *>(QStringLiteral("PropertyDisplayFormat.FormatStr"));
    ASSERT_TRUE(kind && format);
    kind->setCurrentIndex(kind->findData(QStringLiteral("fkNumeric")));
    kind->activated(kind->currentIndex());
    QTest::keyClicks(format, QStringLiteral("%2.2n"));
    EXPECT_EQ(element(memo).value("DisplayFormat.FormatStr"), QStringLiteral("%2.2n"));
    auto *sample = designer->findChild<QLabel *>(QStringLiteral("FormatSample"));
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->text().endsWith(QStringLiteral("567,89"))) << sample->text().toStdString();
    const int steps = designer->editor().undoStack().count();
    QTest::keyClicks(format, QStringLiteral(" t")); // typing into one field is one step
    EXPECT_EQ(designer->editor().undoStack().count(), steps);

    QString printed;
    whenModalOfClassOpens<ui::ReportPreview>([&](ui::ReportPreview *preview) {
        for (const reports::PagePrimitive &p : preview->report().pages.at(0).items)
            printed += p.text + u'|';
        preview->accept();
    });
    designer->preview();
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
    ASSERT_TRUE(designer->save());
    EXPECT_FALSE(designer->editor().isModified());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const reports::ReportTemplate read =
        reports::ReportTemplate::fromDocument(reports::Fr3Document::read(file.readAll()));
    EXPECT_EQ(read.document, designer->editor().document());
    EXPECT_EQ(read.pages.at(0).paper, QSizeF(210, 297));
    const reports::Band &data = read.pages.at(0).bands.at(1); // a text goes to the data band
    ASSERT_EQ(data.objects.size(), 1);
    EXPECT_EQ(data.objects[0].text.parts.value(0).literal,
              QStringLiteral("ZD Kněžice\r\nIČO: 12345678"));

    designer->addObject("TfrxLineView");
    EXPECT_TRUE(designer->editor().isModified());
    QString asked;
    whenModalOfClassOpens<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    designer->show();
    designer->reject();
    EXPECT_EQ(asked, QStringLiteral("Šablona report.fr3 byla změněna. Uložit změny?"));
    EXPECT_TRUE(designer->isVisible()); // cancelled: the designer stays
}
