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
    // Esc and the window's close ask about typed values first; "Zpět" drops them.
    void reject() override;

private:
    db::Column columnOf(const QString &name, const db::Column &known) const;
    QLineEdit *addText(const QString &name, int length);
    QLineEdit *addNumber(const QString &name);
    double numberIn(const QLineEdit *edit) const;
    void showNumber(QLineEdit *edit, double value) const;

    app::Session &m_session;
    EnterAsTab *m_enterAsTab;
    QComboBox *m_currency;
    QLabel *m_count;
    QPushButton *m_zapsat;
    db::RowAsRead m_shown; // the current ticket's values the dialog was filled with
    bool m_typed = false;
};

} // namespace ui
