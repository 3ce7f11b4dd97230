#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace app {
class Session;
}

namespace ui {

class DateField;

// "TFsklady": the stock of every warehouse and commodity in a period, printed or exported.
class StockDialog : public QDialog {
    Q_OBJECT
public:
    StockDialog(app::Session &session, QWidget *parent = nullptr);
    ~StockDialog() override;

    static void open(app::Session &session, QWidget *parent);

    DateField *fromDate() const { return m_from; }
    DateField *toDate() const { return m_to; }
    QRadioButton *byCommodity() const { return m_byCommodity; }
    QCheckBox *german() const { return m_german; }

    void print();         // "Tisk"
    void exportToExcel(); // "Do XLS"

private:
    // The computation with the busy window, the dialog's buttons blocked meanwhile.
    void compute();

    app::Session &m_session;
    DateField *m_from;
    DateField *m_to;
    QRadioButton *m_byWarehouse;
    QRadioButton *m_byCommodity;
    QCheckBox *m_german;
    QList<QPushButton *> m_buttons;
};

} // namespace ui
