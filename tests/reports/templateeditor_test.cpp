/*
 * Exercises TemplateEditor on Fr3Document trees. The first test builds a new report, adds a memo
 * to its first band, drags and moves it, deletes it, then undoes every step and expects the
 * starting document back with the modified flag off. The second test loads the tab1 template and
 * edits one memo's text. It saves the result and checks that ReportTemplate::load reads back the
 * editor's document, which must equal tab1 with only that attribute changed. memoElement supplies
 * a TfrxMemoView at a fixed 10,5 position with a 100×20 size, so geometry checks can add band
 * offsets to known numbers.
 */
#include "reports/reporttemplate.h"
#include "reports/templateeditor.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

Fr3Element memoElement(const QString &name, const QString &text)
{
    Fr3Element memo{"TfrxMemoView", {}, {}};
    memo.set("Name", name);
    // Left and Top are relative to the band: the memo's drawn top is expected at 5 plus the band's
    // top.
    memo.set("Left", QStringLiteral("10"));
    memo.set("Top", QStringLiteral("5"));
    memo.set("Width", QStringLiteral("100"));
    memo.set("Height", QStringLiteral("20"));
    memo.set("Text", text);
    return memo;
}

} // namespace

// Each edit is one step back and forth; a drag's many moves are one step; a new report is A4
// with 10 mm margins and Arial 10 pt.
TEST(TemplateEditor, editsAreStepsOfTheUndoStack)
{
    TemplateEditor editor(TemplateEditor::newReport());
    const Fr3Element &page = editor.element(editor.pagePath());
    EXPECT_EQ(page.value("PaperWidth"), QStringLiteral("210"));
    EXPECT_EQ(page.value("LeftMargin"), QStringLiteral("10"));
    EXPECT_EQ(page.value("Font.Name"), QStringLiteral("Arial"));
    const std::vector<DesignItem> bands = editor.bands();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].title, QStringLiteral("ReportTitle: ReportTitle1"));
    EXPECT_EQ(bands[1].title, QStringLiteral("MasterData: MasterData1"));

    const Fr3Document original = editor.document();
    // uniqueName is asked before the memo exists and yields Memo1; once Memo1 is in the document,
    // the next call yields Memo2.
    const ElementPath memo =
        editor.addChild(bands[0].path, memoElement(editor.uniqueName("Memo"), "Výkup"),
                        QStringLiteral("Přidat text"));
    EXPECT_EQ(editor.element(memo).value("Name"), QStringLiteral("Memo1"));
    EXPECT_EQ(editor.uniqueName(QStringLiteral("Memo")), QStringLiteral("Memo2"));
    // The five calls share the undo text and the trailing id 1. The stack count of 3 (addChild,
    // drag, moveBy) shows they merge into one step, which leaves Left at 15.
    for (int step = 1; step <= 5; ++step) // a drag
        editor.setAttributes(memo, {{"Left", lengthText(10 + step)}}, QStringLiteral("Posunout"),
                             1);
    // The offset is given in pixels, and the drawn rect's left becomes 15 + pixels(10). A single
    // undo brings Left back to "15", so the move rewrites that attribute.
    editor.moveBy({memo}, QPointF(pixels(10), 0), QStringLiteral("Posunout"));
    EXPECT_EQ(editor.undoStack().count(), 3);
    EXPECT_NEAR(editor.objects().at(0).rect.left(), 15 + pixels(10), 1e-4);
    EXPECT_NEAR(editor.objects().at(0).rect.top(), 5 + bands[0].rect.top(), 1e-4);

    // The first undo reverts the move, the second reverts the whole drag at once (back to 10), and
    // redo replays the drag.
    editor.undoStack().undo();
    EXPECT_EQ(editor.element(memo).value("Left"), QStringLiteral("15"));
    editor.undoStack().undo();
    EXPECT_EQ(editor.element(memo).value("Left"), QStringLiteral("10"));
    editor.undoStack().redo();
    EXPECT_EQ(editor.element(memo).value("Left"), QStringLiteral("15"));

    editor.remove({memo}, QStringLiteral("Smazat"));
    EXPECT_TRUE(editor.objects().empty());
    // Undoing past remove and addChild must restore a document equal to the copy taken before any
    // edit, and reaching that state clears isModified.
    while (editor.undoStack().canUndo())
        editor.undoStack().undo();
    EXPECT_EQ(editor.document(), original);
    EXPECT_FALSE(editor.isModified());
}

// What the designer saves reads back equal, keeps what it did not edit, and is what the next
// print reads.
TEST(TemplateEditor, savedTemplatesReadBackAndReachTheNextPrint)
{
    QFile shipped(sourcePath(QStringLiteral("fr3/tab1.fr3")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const Fr3Document tab1 = Fr3Document::read(shipped.readAll());
    TemplateEditor editor(tab1);
    const auto objects = editor.objects();
    // The memo is found by its text rather than by a fixed path, so the test does not depend on
    // where the template places it.
    const auto company = std::find_if(objects.begin(), objects.end(), [&](const DesignItem &o) {
        return editor.element(o.path).value("Text").contains(QStringLiteral("společnost"));
    });
    ASSERT_NE(company, objects.end());
    editor.setAttributes(company->path, {{"Text", QStringLiteral("ZD Kněžice, družstvo")}},
                         QStringLiteral("Text"));
    EXPECT_TRUE(editor.isModified());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tab1.fr3"));
    // Saving marks the editor unmodified.
    editor.save(path);
    EXPECT_FALSE(editor.isModified());

    const ReportTemplate printed = ReportTemplate::load(path);
    EXPECT_EQ(printed.document, editor.document());
    // The expected document is built from the unedited tab1 by following company->path child
    // indices from the root and setting the same Text. Any other difference introduced by the
    // editor or the save fails the comparison.
    Fr3Document expected = tab1;
    Fr3Element *e = &expected.root;
    for (const int i : company->path)
        e = &e->children[size_t(i)];
    e->set("Text", QStringLiteral("ZD Kněžice, družstvo"));
    EXPECT_EQ(printed.document, expected); // nothing else changed
}
