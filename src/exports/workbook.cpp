/*
 * Chooses a workbook format from the configured Office versions and writes an ExportTable in it:
 * xlsx through libxlsxwriter, or Excel 2003 XML Spreadsheet for "xls". Both writers put the column
 * titles in the first row and the table's rows below. Column widths come from columnWidths, and
 * date cells carry a date or date-time number format. writeWorkbook reserves a temporary name
 * beside the target, writes there and renames it over the target; a throw on the way removes the
 * partial file.
 */
#include "workbook.h"

#include "app/apppaths.h"
#include "app/inifile.h"
#include "db/error.h"
#include "exporttable.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QXmlStreamWriter>
#include <filesystem>
#include <xlsxwriter.h>

namespace exports {

// Every rule whose version appears anywhere in the joined list sets the extension, so the last
// match in table order wins: {"11.0","16.0"} gives "xlsx". Matching is by substring, and no match
// leaves the extension empty.
QString excelExtension(const QStringList &versions)
{
    const QString joined = versions.join(u'\n');
    QString extension;
    const struct {
        const char *version;
        const char *extension;
    } rule[] = {{"10.0", "xls"},  {"11.0", "xls"},  {"12.0", "xlsx"},
                {"14.0", "xlsx"}, {"15.0", "xlsx"}, {"16.0", "xlsx"}};
    for (const auto &r : rule)
        if (joined.contains(QLatin1String(r.version)))
            extension = QLatin1String(r.extension);
    return extension;
}

QStringList officeVersions(const app::AppPaths &paths)
{
    app::IniFile ini = paths.programSettings();
    ini.load();
    QStringList versions;
    // Blank entries and surrounding spaces are dropped: " 11.0, ,16.0" gives {"11.0","16.0"}.
    for (const QString &version :
         ini.value(QStringLiteral("Office"), QStringLiteral("Versions")).split(u','))
        if (!version.trimmed().isEmpty())
            versions << version.trimmed();
    // a missing key and an empty one (as a shipped settings file has it) both mean the default
    return versions.isEmpty() ? QStringList{QStringLiteral("16.0")} : versions;
}

QString workbookPath(const QString &folder, const QString &baseName, const QString &extension)
{
    QString dir = folder;
    // A folder without a trailing slash gets one; only '/' is checked for.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir + baseName + u'.' + extension;
}

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw vk::Error::fileUnwritable(path, reason);
}

// Widths in characters, from the title and the first rows: enough to read every column and to
// show a date whole (a column too narrow for a date shows "###").
QList<double> columnWidths(const ExportTable &table)
{
    // Only the first 500 rows are sampled, so a longer value further down may not fit its column.
    constexpr int sampledRows = 500;
    QList<double> widths;
    for (int c = 0; c < table.columnCount(); ++c) {
        qsizetype widest = table.title(c).size();
        for (int r = 0; r < std::min(table.rowCount(), sampledRows); ++r) {
            const ExportCell cell = table.cell(r, c);
            switch (cell.kind) {
            case ExportCell::Kind::Empty: break;
            case ExportCell::Kind::Number:
                // Numbers are measured with two decimals: 1234.5 counts as "1234.50", 7
                // characters.
                widest = std::max(widest, QString::number(cell.number, 'f', 2).size());
                break;
            case ExportCell::Kind::Text: widest = std::max(widest, cell.text.size()); break;
            case ExportCell::Kind::Date: widest = std::max<qsizetype>(widest, 10); break;
            case ExportCell::Kind::DateTime: widest = std::max<qsizetype>(widest, 19); break;
            }
        }
        // Clamped to 4..60 characters, plus 2 of margin: an empty column is 6 wide and a
        // 100-character text 62.
        widths << double(std::clamp<qsizetype>(widest, 4, 60)) + 2;
    }
    return widths;
}

lxw_datetime excelMoment(const ExportCell &cell)
{
    const QDate d = cell.date;
    // A plain date has no valid time, so it is written at midnight.
    const QTime t = cell.time.isValid() ? cell.time : QTime(0, 0);
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

void writeXlsx(const QString &path, const ExportTable &table)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options{};
    // In constant_memory mode libxlsxwriter writes rows as they arrive, so data must go in row by
    // row; the loops below keep that order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        fail(path, QStringLiteral("libxlsxwriter"));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
    const QList<double> widths = columnWidths(table);
    for (int c = 0; c < table.columnCount(); ++c) {
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.title(c).toUtf8().constData(),
                               nullptr);
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        // Row 0 holds the titles, so table row r is sheet row r + 1.
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < table.columnCount(); ++c) {
            const ExportCell cell = table.cell(r, c);
            const lxw_col_t col = lxw_col_t(c);
            switch (cell.kind) {
            case ExportCell::Kind::Empty: break;
            case ExportCell::Kind::Number:
                worksheet_write_number(sheet, row, col, cell.number, nullptr);
                break;
            case ExportCell::Kind::Text:
                worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), nullptr);
                break;
            case ExportCell::Kind::Date:
            case ExportCell::Kind::DateTime: {
                lxw_datetime moment = excelMoment(cell);
                worksheet_write_datetime(sheet, row, col, &moment,
                                         cell.kind == ExportCell::Kind::Date ? dateFormat
                                                                             : dateTimeFormat);
                break;
            }
            }
        }
    }
    // Closing is where the file is actually written out, so this is where a write failure shows
    // up.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        fail(path, QString::fromUtf8(lxw_strerror(error)));
}

// Excel 2003 XML Spreadsheet, which Excel 2002/2003 open as their own.
void writeXmlSpreadsheet(const QString &path, const ExportTable &table)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(path, file.errorString());
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"),
                                   QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    // The spreadsheet namespace is both the default and bound to ss, so namespaced attributes get
    // the ss: prefix the format expects.
    xml.writeDefaultNamespace(ns);
    xml.writeNamespace(ns, QStringLiteral("ss"));
    xml.writeStartElement(ns, QStringLiteral("Workbook"));
    xml.writeStartElement(ns, QStringLiteral("Styles"));
    for (const auto &[id, format] :
         {std::pair{"d", "dd.mm.yyyy"}, std::pair{"dt", "dd.mm.yyyy hh:mm:ss"}}) {
        xml.writeStartElement(ns, QStringLiteral("Style"));
        xml.writeAttribute(ns, QStringLiteral("ID"), QLatin1String(id));
        xml.writeEmptyElement(ns, QStringLiteral("NumberFormat"));
        xml.writeAttribute(ns, QStringLiteral("Format"), QLatin1String(format));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(ns, QStringLiteral("Worksheet"));
    xml.writeAttribute(ns, QStringLiteral("Name"), QStringLiteral("List1"));
    xml.writeStartElement(ns, QStringLiteral("Table"));
    for (const double width : columnWidths(table)) {
        xml.writeEmptyElement(ns, QStringLiteral("Column"));
        // points; a character of the default font is about six
        xml.writeAttribute(ns, QStringLiteral("Width"), QString::number(width * 6));
    }
    const auto data = [&](const char *type, const QString &value) {
        xml.writeStartElement(ns, QStringLiteral("Data"));
        xml.writeAttribute(ns, QStringLiteral("Type"), QLatin1String(type));
        xml.writeCharacters(value);
        xml.writeEndElement();
    };
    xml.writeStartElement(ns, QStringLiteral("Row"));
    for (int c = 0; c < table.columnCount(); ++c) {
        xml.writeStartElement(ns, QStringLiteral("Cell"));
        data("String", table.title(c));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    for (int r = 0; r < table.rowCount(); ++r) {
        xml.writeStartElement(ns, QStringLiteral("Row"));
        for (int c = 0; c < table.columnCount(); ++c) {
            const ExportCell cell = table.cell(r, c);
            xml.writeStartElement(ns, QStringLiteral("Cell"));
            switch (cell.kind) {
            case ExportCell::Kind::Empty: break;
            case ExportCell::Kind::Number:
                // General form with up to 15 significant digits: 1234.5 stays "1234.5".
                data("Number", QString::number(cell.number, 'g', 15));
                break;
            case ExportCell::Kind::Text: data("String", cell.text); break;
            case ExportCell::Kind::Date:
            case ExportCell::Kind::DateTime:
                // The style attribute belongs to the Cell, so it is written before the Data child
                // starts.
                xml.writeAttribute(ns, QStringLiteral("StyleID"),
                                   cell.kind == ExportCell::Kind::Date ? QStringLiteral("d")
                                                                       : QStringLiteral("dt"));
                // Date and time are joined with T, and a plain date gets midnight:
                // "yyyy-mm-ddT00:00:00.000".
                data("DateTime", cell.date.toString(Qt::ISODate) + u'T' +
                                     (cell.time.isValid() ? cell.time : QTime(0, 0))
                                         .toString(QStringLiteral("HH:mm:ss.zzz")));
                break;
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // The file closes only when QFile goes out of scope, where an error would go unseen, so the
    // flush result is checked here.
    if (xml.hasError() || !file.flush())
        fail(path, file.errorString());
}

} // namespace

// Written beside the target under a name of its own and put in the target's place only when
// whole: a failed write (a full disk) leaves the workbook that was there, never half of one.
void writeWorkbook(const QString &path, const QString &extension, const ExportTable &table)
{
    QString partial;
    {
        // The XXXXXX becomes a unique suffix; opening creates the file, so the name is taken
        // before any writing starts.
        QTemporaryFile reserved(path + QStringLiteral(".XXXXXX"));
        // The file must outlive this block, where QTemporaryFile would otherwise delete it; the
        // writers reopen it by name.
        reserved.setAutoRemove(false);
        if (!reserved.open())
            fail(path, reserved.errorString());
        partial = reserved.fileName();
    }
    // From here on, any throw removes the partial file; clearing partial after the rename disarms
    // the guard.
    const auto dropPartial = qScopeGuard([&partial] {
        if (!partial.isEmpty())
            QFile::remove(partial);
    });
    // Only exactly "xls" picks the XML format; any other extension, an empty one included, gets
    // xlsx content.
    if (extension == QStringLiteral("xls"))
        writeXmlSpreadsheet(partial, table);
    else
        writeXlsx(partial, table);
    // readable by others as a workbook written in place would be (the reserved name is private)
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    std::error_code error;
    // The rename replaces an existing target, so readers see either the old workbook or the
    // complete new one.
    std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error)
        fail(path, QString::fromStdString(error.message()));
    partial.clear();
}

} // namespace exports
