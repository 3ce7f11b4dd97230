/*
 * These tests check that .fr3 templates keep their exact bytes when read and written back by
 * Fr3Document, including after edits made through TemplateEditor. Each test reads bytes,
 * optionally edits through the editor, and writes the document again. It then compares the result
 * with the original bytes after applying the replacements the edit should cause. Most tests also
 * read the written bytes back and compare the result with the editor's document, so reader and
 * writer must agree. Undo must restore the file exactly as it was read.
 */
#include "reports/reporttemplate.h"
#include "reports/templateeditor.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace reports;

namespace {

// The program's templates and the public ones kept as test data.
QStringList corpus()
{
    // Folders are scanned in a fixed order and files are sorted by name within each, so failures
    // always come in the same sequence.
    QStringList files;
    for (const char *folder :
         {"fr3", "tests/fixtures/templates", "tests/fixtures/roundtrip", "tests/fixtures/corpus"}) {
        const QDir dir(sourcePath(QString::fromLatin1(folder)));
        for (const QString &name :
             dir.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT: a file that cannot be opened is reported with its path, readAll
    // then yields empty bytes, and the loop moves on to the next file.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The path of the first memo of the document, in file order; bands or not.
std::optional<ElementPath> firstMemo(const Fr3Element &e, ElementPath path = {})
{
    // A depth-first, pre-order search. The suffix test matches any element whose name ends in
    // MemoView. The root itself yields an empty path.
    if (e.name.endsWith("MemoView"))
        return path;
    // The path is pushed before each recursive call and popped after it, so a found path lists
    // child indices from the root. For example, page 0, band 0, memo 0 gives {0, 0, 0}.
    for (size_t i = 0; i < e.children.size(); ++i) {
        path.push_back(int(i));
        if (const std::optional<ElementPath> found = firstMemo(e.children[i], path))
            return found;
        path.pop_back();
    }
    return std::nullopt;
}

QByteArray span(const QByteArray &text, qsizetype begin, qsizetype end)
{
    // The range is half-open, [begin, end), so mid takes end - begin bytes.
    return text.mid(begin, end - begin);
}

} // namespace

// Read and written back, a template is the same bytes, compressed ones once decompressed.
TEST(Fr3Document, everyTemplateReadIsWrittenBackByteForByte)
{
    const QStringList files = corpus();
    // Without this check an empty corpus would let the loop pass without testing anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray original = contents(file);
        Fr3Document read = Fr3Document::read(original);
        // The bytes are compared as std::string so gtest can print both sides when they differ.
        EXPECT_EQ(read.write().toStdString(), original.toStdString());

        // Writing with compressed set and reading that back must report compression. Once the flag
        // is cleared, the same plain bytes must come out, so compression only wraps the plain
        // text.
        read.compressed = true;
        Fr3Document unpacked = Fr3Document::read(read.write());
        EXPECT_TRUE(unpacked.compressed);
        unpacked.compressed = false;
        EXPECT_EQ(unpacked.write().toStdString(), original.toStdString());
    }
}

// An object the designer edits gets a new start tag holding its other attributes as they were
// written; every byte before and after that tag stays; undone, the file is as read.
TEST(Fr3Document, anEditedObjectChangesOnlyItsStartTag)
{
    for (const QString &file : corpus()) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray original = contents(file);
        TemplateEditor editor(Fr3Document::read(original));
        const std::optional<ElementPath> object = firstMemo(editor.document().root);
        if (!object)
            continue; // a template without a memo (a bar code alone) has nothing to edit here
        // The origin is copied before the edit. It holds the tag's start, where its content
        // starts, and where each attribute starts, all as offsets in the original bytes.
        const Fr3Origin read = editor.element(*object).origin;
        const double left = formatNumber(editor.element(*object).value("Left"));
        // The new text mixes <, &, quotes, CR LF and non-ASCII letters, so the writer's escaping
        // is exercised. Both changes form one undoable step.
        editor.setAttributes(*object,
                             {{"Text", QStringLiteral("Cena: 1 234,50 Kč <netto> & \"víc\"\r\n")},
                              {"Left", editor.lengthText(left + pixels(1))}},
                             QStringLiteral("Upravit"));

        const QByteArray written = editor.document().write();
        EXPECT_EQ(written.left(read.start), original.left(read.start));
        // Everything from the end of the original start tag onward must end the written file
        // unchanged. The new tag is whatever lies between read.start and that tail.
        const QByteArray after = original.mid(read.contentStart);
        ASSERT_TRUE(written.endsWith(after));
        const QByteArray tag = span(written, read.start, written.size() - after.size());
        // attributeStarts[i + 1] ends attribute i. Each attribute the edit did not touch must
        // reappear in the new tag as its original bytes.
        for (qsizetype i = 0; i < read.attributes.size(); ++i) {
            if (read.attributes[i].name == "Text" || read.attributes[i].name == "Left")
                continue;
            EXPECT_TRUE(
                tag.contains(span(original, read.attributeStarts[i], read.attributeStarts[i + 1])))
                << read.attributes[i].name.toStdString() << " in " << tag.toStdString();
        }
        EXPECT_EQ(Fr3Document::read(written), editor.document());

        // A single undo reverses both attribute changes, because they were made in one
        // setAttributes call.
        editor.undoStack().undo();
        EXPECT_EQ(editor.document().write().toStdString(), original.toStdString());
    }
}

// An old file with decimal commas: a move and a resize keep the commas, in what they change
// and in the coordinate a move leaves.
TEST(Fr3Document, decimalCommasOfAnOldFileStayAfterAMoveAndAResize)
{
    // The old file writes numbers with a decimal comma and ends its lines with CR LF.
    const QByteArray old =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<TfrxReport Version=\"4.9\">\r\n"
        "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">\r\n"
        "<TfrxMasterData Name=\"MasterData1\" Height=\"30,23624\" Top=\"18,89765\" "
        "Width=\"718,1107\">\r\n"
        "<TfrxMemoView Name=\"Memo1\" Left=\"10,5\" Top=\"7,55906\" Width=\"100\" "
        "Height=\"18,9\" Text=\"Netto\"/>\r\n"
        "</TfrxMasterData>\r\n</TfrxReportPage>\r\n</TfrxReport>\r\n";
    TemplateEditor editor(Fr3Document::read(old));
    // The path runs from the root: page 0, then the MasterData band, then its first memo.
    const ElementPath memo{0, 0, 0};
    editor.moveBy({memo}, QPointF(pixels(1), 0), QStringLiteral("Posunout"));
    editor.setAttributes(memo, {{"Width", editor.lengthText(pixels(30))}},
                         QStringLiteral("Změnit velikost"));

    QByteArray expected = old;
    // 14,27953 − 10,5 = 3,77953, so one pixel is 3,77953 in the file's units. Likewise 30 ×
    // 3,77953 ≈ 113,3859 for the width. Top="7,55906" must stay byte for byte.
    expected.replace("Left=\"10,5\"", "Left=\"14,27953\"");
    expected.replace("Width=\"100\"", "Width=\"113,3859\"");
    EXPECT_EQ(editor.document().write().toStdString(), expected.toStdString());
}

// An old file keeps its cp1250 bytes (a printer's name, a font) through edits of other
// objects and of the element holding them; what an edit writes follows the file: memo texts
// in UTF-8, everything else in cp1250.
TEST(Fr3Document, codePageBytesOfAnOldFileStayThroughEdits)
{
    // Encoding through the encoder produces raw cp1250 bytes inside a file whose declaration says
    // utf-8. This mirrors how these old files mix encodings.
    QStringEncoder cp1250("windows-1250");
    const auto inCp1250 = [&](const char *text) {
        return QByteArray(cp1250(QString::fromUtf8(text)));
    };
    const QByteArray old = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                           "<TfrxReport Version=\"4.14.8\" PrintOptions.Printer=\"" +
                           inCp1250("Tiskárna v účtárně") +
                           "\" PrintOptions.Copies=\"2\">\r\n"
                           "<TfrxReportPage Name=\"Page1\">\r\n"
                           "<TfrxReportTitle Name=\"Title\" Height=\"40\">\r\n"
                           "<TfrxMemoView Name=\"Memo1\" Width=\"100\" Height=\"20\" Font.Name=\"" +
                           inCp1250("Písmo") + "\" Text=\"Čistá váha\"/>\r\n" +
                           "</TfrxReportTitle>\r\n</TfrxReportPage>\r\n</TfrxReport>\r\n";
    // The empty path addresses the TfrxReport element itself.
    const ElementPath root{}, memo{0, 0, 0};
    const struct {
        ElementPath path;
        Fr3Attribute edit;
        QByteArray from;
        QByteArray to;
    } cases[] = {
        {memo,
         {"Text", QStringLiteral("Hrubá váha")},
         "Text=\"Čistá váha\"",
         "Text=\"Hrubá váha\""},
        {memo,
         {"Font.Name", QStringLiteral("Arial CE Tučné")},
         "Font.Name=\"" + inCp1250("Písmo") + '"',
         "Font.Name=\"" + inCp1250("Arial CE Tučné") + '"'},
        {root,
         {"PrintOptions.Copies", QStringLiteral("3")},
         "PrintOptions.Copies=\"2\"",
         "PrintOptions.Copies=\"3\""},
        {root,
         {"ReportOptions.Author", QStringLiteral("Jiří Šťastný €")},
         "PrintOptions.Copies=\"2\"",
         "PrintOptions.Copies=\"2\" ReportOptions.Author=\"" + inCp1250("Jiří Šťastný €") + '"'},
        // a letter cp1250 has not is written as a reference
        {memo,
         {"Font.Name", QStringLiteral("Пісьмо")},
         "Font.Name=\"" + inCp1250("Písmo") + '"',
         "Font.Name=\"&#1055;&#1110;&#1089;&#1100;&#1084;&#1086;\""},
    };
    // Each case reads a fresh editor from old, so no case sees an earlier case's edit.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit.name.toStdString());
        TemplateEditor editor(Fr3Document::read(old));
        editor.setAttributes(c.path, {c.edit}, QStringLiteral("Upravit"));
        QByteArray expected = old;
        // This check ensures the replace below really changes something, so a typo in a case
        // cannot pass as "no change".
        ASSERT_TRUE(expected.contains(c.from));
        expected.replace(c.from, c.to);
        const QByteArray written = editor.document().write();
        EXPECT_EQ(written.toStdString(), expected.toStdString());
        // Only root is compared after re-reading, not the whole document.
        EXPECT_EQ(Fr3Document::read(written).root, editor.document().root);
    }
}

// What an edit writes follows the file: children added stand where their siblings stand (a
// first child one step further in than its parent), removed ones take their line along, new
// values use the file's references and code page.
TEST(Fr3Document, editsAreWrittenInTheFilesOwnConventions)
{
    // This file uses LF line ends, two-space indentation, a standalone declaration and named
    // entities. Edits must copy those choices.
    const QByteArray indented =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
        "<TfrxReport Version=\"6.0\">\n"
        "  <TfrxReportPage Name=\"P\">\n"
        "    <TfrxReportTitle Name=\"T\" Height=\"40\">\n"
        "      <TfrxMemoView Name=\"A\" Text=\"a &quot;x&quot; &lt; &amp;&#xD;&#xA;\"/>\n"
        "      <TfrxMemoView Name=\"B\" Text=\"b\"/>\n"
        "    </TfrxReportTitle>\n"
        "    <TfrxPageFooter Name=\"F\" Height=\"20\"/>\n"
        "  </TfrxReportPage>\n"
        "</TfrxReport>\n";
    // This file has no line breaks at all and declares windows-1252. Its bytes \xe3 and \xf3 are
    // single-byte letters in that code page.
    const QByteArray portuguese = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                                  "<TfrxReport ReportOptions.Name=\"Padr\xe3o\">"
                                  "<TfrxReportPage Name=\"P\"><TfrxMemoView Name=\"M\" "
                                  "Text=\"Relat\xf3rio\"/></TfrxReportPage></TfrxReport>";
    const ElementPath title{0, 0}, footer{0, 1};
    // The new memo has no children. Where and how it is indented depends only on the band it is
    // added to.
    const Fr3Element memoC{"TfrxMemoView", {{"Name", "C"}, {"Text", "c"}}, {}};
    using Changes = QList<std::pair<QByteArray, QByteArray>>;
    const struct {
        const char *what;
        QByteArray input;
        std::function<void(TemplateEditor &)> edit;
        Changes changes; // in the bytes read
    } cases[] = {
        {"an object added after its siblings", indented,
         [&](TemplateEditor &e) { e.addChild(title, memoC, {}); },
         Changes{{"<TfrxMemoView Name=\"B\" Text=\"b\"/>\n",
                  "<TfrxMemoView Name=\"B\" Text=\"b\"/>\n"
                  "      <TfrxMemoView Name=\"C\" Text=\"c\"/>\n"}}},
        {"an object added to a band that had none", indented,
         [&](TemplateEditor &e) { e.addChild(footer, memoC, {}); },
         Changes{{"<TfrxPageFooter Name=\"F\" Height=\"20\"/>\n",
                  "<TfrxPageFooter Name=\"F\" Height=\"20\">\n"
                  "      <TfrxMemoView Name=\"C\" Text=\"c\"/>\n"
                  "    </TfrxPageFooter>\n"}}},
        {"the first object removed", indented,
         [&](TemplateEditor &e) {
             // Removing the memo also removes its indentation and newline, so no blank line is
             // left.
             e.remove({{0, 0, 0}}, {});
         },
         Changes{
             {"      <TfrxMemoView Name=\"A\" Text=\"a &quot;x&quot; &lt; &amp;&#xD;&#xA;\"/>\n",
              ""}}},
        {"every object removed", indented,
         [&](TemplateEditor &e) {
             // With no children left, the band collapses into a self-closing tag.
             e.remove({{0, 0, 0}, {0, 0, 1}}, {});
         },
         Changes{{"<TfrxReportTitle Name=\"T\" Height=\"40\">\n"
                  "      <TfrxMemoView Name=\"A\" Text=\"a &quot;x&quot; &lt; &amp;&#xD;&#xA;\"/>\n"
                  "      <TfrxMemoView Name=\"B\" Text=\"b\"/>\n"
                  "    </TfrxReportTitle>\n",
                  "<TfrxReportTitle Name=\"T\" Height=\"40\"/>\n"}}},
        {"a text in the file's references", indented,
         [&](TemplateEditor &e) {
             // The expected output follows the file's own entities for quote, < and & and its hex
             // form for CR LF. The > is written as &#62;.
             e.setAttributes({0, 0, 1}, {{"Text", QStringLiteral("1 < 2 & \"3\" > 0\r\n")}}, {});
         },
         Changes{{"Text=\"b\"", "Text=\"1 &lt; 2 &amp; &quot;3&quot; &#62; 0&#xD;&#xA;\""}}},
        {"an element renamed", indented,
         [&](TemplateEditor &e) {
             // The element is copied, renamed and put back; both the start tag and the matching
             // end tag must change.
             Fr3Element band = e.element(title);
             band.name = "TfrxHeader";
             e.replace(title, band);
         },
         Changes{{"<TfrxReportTitle Name=\"T\" Height=\"40\">",
                  "<TfrxHeader Name=\"T\" Height=\"40\">"},
                 {"</TfrxReportTitle>", "</TfrxHeader>"}}},
        {"a text in the code page the declaration names", portuguese,
         [&](TemplateEditor &e) {
             // ó exists in windows-1252 and stays the byte \xf3. č does not exist there, so it
             // becomes the numeric reference &#269;.
             e.setAttributes({0, 0}, {{"Text", QStringLiteral("Relatório č")}}, {});
         },
         Changes{{"Text=\"Relat\xf3rio\"", "Text=\"Relat\xf3rio &#269;\""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TemplateEditor editor(Fr3Document::read(c.input));
        c.edit(editor);
        QByteArray expected = c.input;
        // The replacements are applied in order to the original bytes. Each must be found, or the
        // case is reported with the missing text.
        for (const auto &[from, to] : c.changes) {
            ASSERT_TRUE(expected.contains(from)) << from.toStdString();
            expected.replace(from, to);
        }
        const QByteArray written = editor.document().write();
        EXPECT_EQ(written.toStdString(), expected.toStdString());
        EXPECT_EQ(Fr3Document::read(written), editor.document());
    }
}

// A document made anew, not read from any file, is written in the current form.
TEST(Fr3Document, aDocumentMadeAnewIsWrittenInTheCurrentForm)
{
    // This document has no source bytes to follow, so the writer's defaults apply. These are CR LF
    // line ends, a standalone declaration, decimal references for quote, CR, LF, <, & and >, and
    // non-ASCII letters written directly in UTF-8.
    Fr3Document made;
    made.root = {"TfrxReport", {{"Version", "6.0"}}, {}};
    made.root.children.push_back({"TfrxReportPage", {{"Name", "P"}}, {}});
    made.root.children[0].children.push_back(
        {"TfrxMemoView", {{"Name", "M"}, {"Text", QStringLiteral("Čistá \"váha\"\r\n<1&2>")}}, {}});
    EXPECT_EQ(
        made.write(),
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
        "<TfrxReport Version=\"6.0\">\r\n"
        "<TfrxReportPage Name=\"P\">\r\n"
        "<TfrxMemoView Name=\"M\" Text=\"Čistá &#34;váha&#34;&#13;&#10;&#60;1&#38;2&#62;\"/>\r\n"
        "</TfrxReportPage>\r\n"
        "</TfrxReport>\r\n");
}
