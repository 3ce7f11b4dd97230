// The cost of a report script run on every row: the settlement table's template (the largest we
// ship) laid out and written to PDF over many rows, once as it is and once with a script whose
// handler runs before every row (a running total, a memo hidden or coloured by the row's value,
// a text set), in the same run. No database: the rows are made up in memory.
//   vk_bench_report_script TEMPLATE [ROWS]
#include "reports/fr3document.h"
#include "reports/layoutengine.h"
#include "reports/pdfexport.h"
#include "reports/reporttemplate.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Rows that answer any column with a number: every field the template names has a value.
class AnyColumns : public reports::RowSource {
public:
    explicit AnyColumns(int rows)
        : m_rows(rows)
    {
    }
    int rowCount() const override { return m_rows; }
    int columnIndex(const QString &name) const override
    {
        auto found = m_columns.find(name);
        if (found == m_columns.end())
            found = m_columns.insert(name, int(m_columns.size()));
        return *found;
    }
    reports::ColumnType columnType(int) const override { return reports::ColumnType::Number; }
    reports::Value value(int row, int column) const override
    {
        return double((row * 7 + column * 13) % 1000);
    }

private:
    int m_rows;
    mutable QHash<QString, int> m_columns;
};

const char *const Script = R"(var total: Extended;
procedure MasterData1OnBeforePrint(Sender: TfrxComponent);
begin
  total := total + <frxDBDataset1."NETTO">;
  Memo20.Visible := <frxDBDataset1."NETTO"> > 100;
  if <frxDBDataset1."VLHKOST"> > 500 then
    Memo22.Font.Color := clRed
  else
    Memo22.Font.Color := clBlack;
  Memo24.Text := 'Součet ' + FormatFloat('#,##0', total);
end;
begin
  total := 0;
end.)";

std::shared_ptr<const reports::ReportTemplate> withScript(reports::Fr3Document document)
{
    document.root.set("ScriptText.Text", QString::fromUtf8(Script));
    std::vector<reports::Fr3Element *> open{&document.root};
    while (!open.empty()) {
        reports::Fr3Element *element = open.back();
        open.pop_back();
        if (element->value("Name") == QStringLiteral("MasterData1"))
            element->set("OnBeforePrint", QStringLiteral("MasterData1OnBeforePrint"));
        for (reports::Fr3Element &child : element->children)
            open.push_back(&child);
    }
    return std::make_shared<const reports::ReportTemplate>(
        reports::ReportTemplate::fromDocument(std::move(document)));
}

// Layout and PDF of the template over the rows: seconds and pages.
std::pair<double, size_t> print(const std::shared_ptr<const reports::ReportTemplate> &report,
                                const AnyColumns &rows, const QString &pdf)
{
    QElapsedTimer timer;
    timer.start();
    const reports::PreparedReport prepared = reports::prepareReport(report, rows, {});
    reports::writePdf(prepared, pdf, QStringLiteral("bench"));
    for (const QString &told : prepared.missingValues) // a script that failed would cost nothing
        if (told.startsWith(QStringLiteral("Skript")))
            std::fprintf(stderr, "%s\n", qPrintable(told));
    return {timer.nsecsElapsed() / 1e9, prepared.pages.size()};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vk_bench_report_script TEMPLATE [ROWS]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const reports::Fr3Document document = reports::Fr3Document::read(file.readAll());
    const AnyColumns rows(argc > 2 ? std::atoi(argv[2]) : 10000);
    const auto plain = std::make_shared<const reports::ReportTemplate>(
        reports::ReportTemplate::fromDocument(document));
    const auto scripted = withScript(document);
    QTemporaryDir dir;
    for (int round = 0; round < 3; ++round) {
        const auto [plainSeconds, plainPages] = print(plain, rows, dir.filePath("plain.pdf"));
        const auto [scriptSeconds, scriptPages] = print(scripted, rows, dir.filePath("script.pdf"));
        std::printf("%d rows: without script %zu pages in %.2f s (%.0f pages/s); with a script on "
                    "every row %zu pages in %.2f s (%.0f pages/s): the script costs %.0f %%\n",
                    rows.rowCount(), plainPages, plainSeconds, plainPages / plainSeconds,
                    scriptPages, scriptSeconds, scriptPages / scriptSeconds,
                    100 * (scriptSeconds - plainSeconds) / plainSeconds);
    }
    return 0;
}
