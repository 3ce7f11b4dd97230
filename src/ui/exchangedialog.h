#pragma once

#include "pricing/exchangedata.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {
class Session;
}

namespace ui {

class EnterAsTab;

// "TFburza": the commodity-exchange data, filled from the list's current ticket and written into
// every selected one. A failed write keeps it open with "Zapsat" disabled.
class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    ExchangeDialog(app::Session &session, QWidget *parent = nullptr);

    QLineEdit *field(const QString &name) const;
    QComboBox *currency() const { return m_currency; }
    QLabel *count() const { return m_count; }
    QPushButton *zapsat() const { return m_zapsat; }
    pricing::ExchangeData data() const;
    void write();

private:
    QLineEdit *addText(const QString &name, int limit);
    QLineEdit *addNumber(const QString &name);
    double numberIn(const QLineEdit *edit) const;
    void showNumber(QLineEdit *edit, double value) const;

    app::Session &m_session;
    EnterAsTab *m_enterAsTab;
    QComboBox *m_currency;
    QLabel *m_count;
    QPushButton *m_zapsat;
};

} // namespace ui
