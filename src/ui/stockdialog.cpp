/*
 * Computes the stock of every warehouse and commodity over a date range, then prints it or exports
 * it. The constructor reads both dates from the "TFsklady" section of the program settings. A
 * missing key defaults to 1 January of the current year and to today. The destructor writes the
 * dates back as the fields show them. print and exportToExcel both start with compute, which
 * checks the dates, blocks the buttons, shows a busy window and runs stock::computeStock in the
 * chosen order. print then queries the computed rows for a report, and exportToExcel hands over to
 * the export dialog.
 */
#include "stockdialog.h"

#include "app/inifile.h"
#include "app/regionalformat.h"
#include "app/session.h"
#include "busywindow.h"
#include "datefield.h"
#include "db/error.h"
#include "errorguard.h"
#include "exportdialog.h"
#include "reportrunner.h"
#include "reports/resultsetrows.h"
#include "stock/stockcomputation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

namespace {

// The same name is used as the dialog's object name and as the settings section holding
// DateEdit1_Text and DateEdit2_Text.
const QString Section = QStringLiteral("TFsklady");

// A date as the date field shows it, and back; an empty text is no date.
QDate storedDate(const QString &text)
{
    // The regional short format is tried first and ISO is the fallback. Text that matches neither
    // gives an invalid date, which compute refuses.
    const QDate regional = QDate::fromString(text.trimmed(), regional::shortDateFormat());
    return regional.isValid() ? regional : QDate::fromString(text.trimmed(), Qt::ISODate);
}

DateField *dateEdit(const char *name)
{
    auto *edit = new DateField;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

StockDialog::StockDialog(app::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_from(dateEdit("DateEdit1"))
    , m_to(dateEdit("DateEdit2"))
    , m_byWarehouse(new QRadioButton(QStringLiteral("Sklad, komodita")))
    , m_byCommodity(new QRadioButton(QStringLiteral("Komodita, sklad")))
    , m_german(new QCheckBox(QStringLiteral("německy")))
{
    setObjectName(QStringLiteral("TFsklady"));
    setWindowTitle(QStringLiteral("Stav skladů"));
    m_byWarehouse->setChecked(true);
    auto *order = new QGroupBox(QStringLiteral(" Setřídit "));
    auto *orderLayout = new QVBoxLayout(order);
    orderLayout->addWidget(m_byWarehouse);
    orderLayout->addWidget(m_byCommodity);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Od data")), 0, 0);
    layout->addWidget(m_from, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Do data")), 1, 0);
    layout->addWidget(m_to, 1, 1);
    layout->addWidget(order, 2, 0, 1, 2);
    layout->addWidget(m_german, 3, 0, 1, 2);
    // The order of this table sets each button's grid row and its object name, from suiButton1 for
    // "Tisk" to suiButton4 for "Zpět".
    const struct {
        const char *caption;
        std::function<void()> action;
    } buttons[] = {
        {"Tisk", [this] { print(); }},
        {"Do XLS", [this] { exportToExcel(); }},
        {"Sklady",
         [this] {
             QDesktopServices::openUrl(QUrl::fromLocalFile(
                 stock::ensureWarehouseNamesFile(m_session.paths().workingDir)));
         }},
        {"Zpět", [this] { reject(); }},
    };
    int row = 0;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption));
        button->setObjectName(QStringLiteral("suiButton%1").arg(row + 1));
        // Without autoDefault, Enter in a date field does not press the first button and start a
        // computation.
        button->setAutoDefault(false);
        layout->addWidget(button, row++, 2);
        connect(button, &QPushButton::clicked, this, guarded(b.action));
        m_buttons << button;
    }
    // The size is fixed from the layout's hint, after every widget has been added.
    setFixedSize(sizeHint());

    app::IniFile ini = m_session.paths().programSettings();
    ini.load();
    const QDate today = QDate::currentDate();
    // A stored key that no longer parses gives an invalid date rather than the default, so compute
    // then refuses it by its label.
    m_from->setDate(ini.contains(Section, QStringLiteral("DateEdit1_Text"))
                        ? storedDate(ini.value(Section, QStringLiteral("DateEdit1_Text")))
                        : QDate(today.year(), 1, 1));
    m_to->setDate(ini.contains(Section, QStringLiteral("DateEdit2_Text"))
                      ? storedDate(ini.value(Section, QStringLiteral("DateEdit2_Text")))
                      : today);
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

StockDialog::~StockDialog()
{
    // shownText stores each date as its field displays it, which is the form storedDate reads
    // first when the dialog opens next time.
    runGuarded([this] {
        app::IniFile::storeValues(m_session.paths().programIni(), Section,
                                  {{QStringLiteral("DateEdit1_Text"), m_from->shownText()},
                                   {QStringLiteral("DateEdit2_Text"), m_to->shownText()}});
    });
}

void StockDialog::open(app::Session &session, QWidget *parent)
{
    StockDialog dialog(session, parent);
    dialog.exec();
}

void StockDialog::compute()
{
    // The dates are checked before the buttons are disabled, so a refused date leaves the dialog
    // fully usable.
    for (const auto &[field, label] : {std::pair{m_from, "Od data"}, std::pair{m_to, "Do data"}}) {
        if (!field->date().isValid())
            throw vk::Error(
                QStringLiteral("„%1“ není platné datum.").arg(QString::fromUtf8(label)));
    }
    for (QPushButton *button : std::as_const(m_buttons))
        button->setEnabled(false);
    // The guard re-enables the buttons both when the computation returns and when it throws.
    const auto unblock = qScopeGuard([this] {
        for (QPushButton *button : std::as_const(m_buttons))
            button->setEnabled(true);
    });
    BusyWindow busy;
    busy.setText(QStringLiteral("RuverURED - výpočet stavu skladů"));
    busy.show();
    busy.raise();
    // Shown, raised and given one pass of the event loop, the busy window paints before the
    // computation holds the thread.
    QApplication::processEvents();
    int rows = 0;
    stock::computeStock(m_session.connection(), m_session.paths().workingDir,
                        m_session.state().stationNo,
                        {m_from->date(), m_to->date(),
                         m_byCommodity->isChecked() ? stock::StockOrder::CommodityWarehouse
                                                    : stock::StockOrder::WarehouseCommodity},
                        [&rows] {
                            // With 1000 calls, events are processed at 256, 512 and 768. User
                            // input is left queued, so a click cannot start another action during
                            // the computation.
                            if (++rows % 256 == 0) // the busy window keeps painting
                                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                        });
}

void StockDialog::print()
{
    compute();
    // The order is derived from the radio button exactly as compute derived it, so the printed
    // statement matches the rows just computed.
    const stock::StockOrder order = m_byCommodity->isChecked()
                                        ? stock::StockOrder::CommodityWarehouse
                                        : stock::StockOrder::WarehouseCommodity;
    const db::ResultSet rows = m_session.connection().query(
        stock::stockPrintStatement(m_session.state().stationNo, order));
    // The order and the "německy" box together select the report template.
    runReport(m_session, stock::stockTemplate(order, m_german->isChecked()),
              reports::ResultSetRows(rows), this);
}

void StockDialog::exportToExcel()
{
    compute();
    // The export runs only after compute returns without an error, so it never works from a failed
    // computation.
    ExportDialog::openForStock(m_session, this);
}

} // namespace ui
