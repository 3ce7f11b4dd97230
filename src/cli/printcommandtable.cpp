/*
 * Builds the usage table of the four print and export commands: names, usage lines, descriptions
 * and options, with the run slot left empty. The option objects are made here and shared: one
 * --pdf serves print table, print template and stock, and the list's archive, type and filter
 * options are appended to both print table and export list. print template alone takes a
 * positional FILE.
 */
#include "printcommands.h"

namespace cli {

namespace {

// The list's table, type and filter: the options the list's print and export share.
QList<QCommandLineOption> listOptions()
{
    // --archive is a bare flag; --type and --filter take a value, and the receipts|issues|all
    // choice is only shown as the value's name here, not checked.
    return {QCommandLineOption(Archive, QStringLiteral("the archive's tickets (vazlab_arch)")),
            valueOption(Type, QStringLiteral("receipts|issues|all"),
                        QStringLiteral("which documents (default: all)")),
            valueOption(Filter, QStringLiteral("WHERE"),
                        QStringLiteral("the list's filter: one condition, \"where …\""))};
}

} // namespace

QList<Command> printCommandTable()
{
    // Made once so that --pdf has the same value name and description in each of the three
    // commands that take it.
    const QCommandLineOption pdf =
        valueOption(Pdf, QStringLiteral("FILE"), QStringLiteral("the PDF file to write"));
    QList<QCommandLineOption> table{
        pdf, QCommandLineOption(QStringLiteral("explain"),
                                QStringLiteral("each ticket's Rozpis ceny on pages behind the "
                                               "table"))};
    // export list's --xlsx names only a folder; stock builds its own --xlsx whose description
    // names the workbook vovuvas.<ext>.
    QList<QCommandLineOption> list{
        valueOption(Xlsx, QStringLiteral("FOLDER"), QStringLiteral("the folder of the workbook"))};
    // Each call of listOptions makes new option objects, and they land behind the command's own
    // options.
    table += listOptions();
    list += listOptions();
    // Each entry's last field is empty: this table says how the commands are called, and
    // printCommands pairs them with what they run.
    return {
        {QStringLiteral("print table"),
         QStringLiteral("--pdf FILE [--explain] [--archive] [--type T] [--filter WHERE]"),
         QStringLiteral("the settlement table (Tisk tabulky, template tab1) as a PDF file"),
         table,
         {},
         0,
         {}},
        {QStringLiteral("print template"),
         QStringLiteral("FILE (--query [DATASET=]SELECT)… [--queries FILE] --pdf OUT [--strict]"),
         QStringLiteral("any template over queries by data set, as a PDF file"),
         {valueOption(QStringLiteral("query"), QStringLiteral("[DATASET=]SELECT"),
                      QStringLiteral("the rows of the template's main data set (the first data "
                                     "band's), or of DATASET; repeatable; :NAME in a detail's "
                                     "query takes NAME from the row of the band above")),
          valueOption(QStringLiteral("queries"), QStringLiteral("FILE"),
                      QStringLiteral("queries by data set: JSON {\"DATASET\": \"select …\"} or "
                                     "INI, DATASET=select … in section [Dotazy]")),
          pdf,
          QCommandLineOption(QStringLiteral("strict"),
                             QStringLiteral("anything left out or printed empty fails the print "
                                            "(exit code 4, nothing written)"))},
         {QStringLiteral("FILE")},
         1,
         {}},
        {QStringLiteral("stock"),
         QStringLiteral("--from YYYY-MM-DD --to YYYY-MM-DD [--by commodity] [--german] (--pdf "
                        "FILE | --xlsx FOLDER)"),
         QStringLiteral("the stock of the warehouses (Stav skladů), printed or as a workbook"),
         {valueOption(QStringLiteral("from"), QStringLiteral("YYYY-MM-DD"),
                      QStringLiteral("the first day")),
          valueOption(QStringLiteral("to"), QStringLiteral("YYYY-MM-DD"),
                      QStringLiteral("the last day")),
          valueOption(QStringLiteral("by"), QStringLiteral("commodity"),
                      QStringLiteral("by commodity, then warehouse (default: by warehouse)")),
          QCommandLineOption(QStringLiteral("german"), QStringLiteral("the German print")), pdf,
          valueOption(Xlsx, QStringLiteral("FOLDER"),
                      QStringLiteral("the folder of the workbook vovuvas.<ext>"))},
         {},
         0,
         {}},
        {QStringLiteral("export list"),
         QStringLiteral("--xlsx FOLDER [--archive] [--type T] [--filter WHERE]"),
         QStringLiteral("the list as a workbook vovuva.<ext> (Export do Excelu)"),
         list,
         {},
         0,
         {}},
    };
}

} // namespace cli
