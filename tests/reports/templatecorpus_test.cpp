#include "reports/data/datasets.h"
#include "reports/layoutengine.h"
#include "reports/reporttemplate.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

using namespace reports;

namespace {

// Rows made up for a data set: the fields the template names, "<FIELD> <row>" in each.
class MadeUpRows : public RowSource {
public:
    MadeUpRows(QStringList columns, int rows)
        : m_columns(std::move(columns))
        , m_rows(rows)
    {
    }
    int rowCount() const override { return m_rows; }
    int columnIndex(const QString &name) const override
    {
        return int(m_columns.indexOf(name.toUpper()));
    }
    ColumnType columnType(int) const override { return ColumnType::Text; }
    Value value(int row, int column) const override
    {
        return QStringLiteral("%1 %2").arg(m_columns[column]).arg(row + 1);
    }

private:
    QStringList m_columns;
    int m_rows;
};

// The fields a template names, by data set: <Data Set."FIELD"> and Data."FIELD" in any text.
QHash<QString, QStringList> fieldsNamed(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("&#34;"), QStringLiteral("\""))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#60;"), QStringLiteral("<"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    static const QRegularExpression field(QStringLiteral("([\\w][\\w ]*)\\.\"([^\"<>\\[\\]]+)\""),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QHash<QString, QStringList> fields;
    for (const QRegularExpressionMatch &m : field.globalMatch(text)) {
        QStringList &named = fields[DataSets::key(m.captured(1))];
        if (!named.contains(m.captured(2).toUpper()))
            named << m.captured(2).toUpper();
    }
    return fields;
}

// A memo whose text is only words: what the author wrote on the paper.
QString caption(const ReportObject &object)
{
    if (object.kind != ReportObject::Kind::Memo || !object.visible)
        return {};
    QString text;
    for (const MemoPart &part : object.text.parts) {
        if (!part.expression.isEmpty() || part.totalPages)
            return {};
        text += part.literal;
    }
    // the first line, as it is measured and broken it may stand apart from the rest
    return text.section(u'\n', 0, 0).trimmed();
}

// What is wrong with the print of one template over made-up rows (empty when nothing is), and
// what the print told it left out (scripts, objects it does not draw).
QStringList faultsOf(const QString &path, QStringList &leftOut)
{
    std::shared_ptr<const ReportTemplate> report;
    try {
        report = std::make_shared<const ReportTemplate>(
            ReportTemplate::load(path, sourcePath(QStringLiteral("fr3"))));
    } catch (const vk::Error &error) {
        return {QStringLiteral("not read: ") + error.message()};
    }
    const QHash<QString, QStringList> fields = fieldsNamed(path);
    std::vector<std::unique_ptr<MadeUpRows>> kept;
    DataSets sets;
    QStringList names = fields.keys();
    for (const TemplatePage &page : report->pages) {
        names << DataSets::key(page.dataSetName);
        for (const Band &band : page.bands)
            names << DataSets::key(band.dataSetName);
    }
    for (const QString &name : std::as_const(names))
        if (!name.isEmpty() && !sets.contains(name))
            sets.add(name, std::make_shared<MadeUpRows>(fields.value(name), 2));
    PreparedReport prepared;
    try {
        prepared = prepareReport(report, sets, {});
    } catch (const PrepareError &error) {
        return {QStringLiteral("not prepared: ") + error.messages().join(QStringLiteral("; "))};
    }
    leftOut = prepared.leftOut();
    QStringList faults;
    if (prepared.pages.empty() && !report->pages.isEmpty())
        faults << QStringLiteral("no page");
    for (const PreparedPage &page : prepared.pages) {
        const QRectF paper(QPointF(0, 0), page.paper * PixelsPerMm);
        for (const PagePrimitive &p : page.items)
            if (!paper.adjusted(-1, -1, 1, 1).contains(p.rect) && p.rect.isValid() &&
                !faults.contains(QStringLiteral("off the paper: ") + p.object->name))
                faults << QStringLiteral("off the paper: ") + p.object->name;
    }
    QString onPaper;
    for (const PreparedPage &page : prepared.pages)
        for (const PagePrimitive &p : page.items)
            onPaper += p.text + u'\n';
    for (const TemplatePage &page : report->pages)
        for (const Band &band : page.bands) {
            if (!band.visible ||
                (band.kind != BandKind::ReportTitle && band.kind != BandKind::PageHeader))
                continue;
            for (const ReportObject &object : band.objects) {
                const QString words = caption(object);
                if (!words.isEmpty() && !onPaper.contains(words))
                    faults << QStringLiteral("caption missing: ") + words;
            }
        }
    return faults;
}

} // namespace

// Every public template of the test data printed over made-up rows for the fields it names. A
// template the engine cannot print as its author meant yet is listed with the reason; one not
// listed must print cleanly, and one listed that now prints cleanly is taken off the list.
TEST(TemplateCorpus, everyTemplatePrintsAsFarAsTheEngineGoes)
{
    const QHash<QString, QString> known{
        {"id-customer-list-ado-table.fr3", "memos the author made wider than the paper"},
        {"pt-raffle-four-columns.fr3", "a memo the author made wider than the paper"},
        {"uk-farms-with-dialog.fr3", "a memo the author made wider than the paper"},
        {"pt-inventory-register-page-offset-offpage-memos.fr3",
         "memos the author placed past the paper's edge"},
        {"pt-inherited-simple-data-list.fr3",
         "a memo of its landscape parent left past the edge of its portrait paper"},
        {"pl-vertical-employee-list-tables.fr3",
         "vertical bands inside a table are not laid out across the page yet"},
        {"pt-pos-receipt-72mm-multiline-attributes.fr3",
         "[[NAME]], a variable whose value is itself an expression, is not read yet"},
    };
    int clean = 0;
    int whole = 0;
    int total = 0;
    for (const char *folder :
         {"tests/fixtures/corpus", "tests/fixtures/roundtrip", "tests/fixtures/templates"}) {
        const QDir dir(sourcePath(QString::fromLatin1(folder)));
        for (const QString &name :
             dir.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name)) {
            ++total;
            QStringList leftOut;
            const QStringList faults = faultsOf(dir.filePath(name), leftOut);
            clean += faults.isEmpty() ? 1 : 0;
            whole += faults.isEmpty() && leftOut.isEmpty() ? 1 : 0;
            EXPECT_EQ(!faults.isEmpty(), known.contains(name))
                << name.toStdString() << ": " << faults.join(QStringLiteral(" | ")).toStdString();
        }
    }
    std::cout << clean << " of " << total << " public templates print without a fault, " << whole
              << " of them leaving nothing out\n";
}
