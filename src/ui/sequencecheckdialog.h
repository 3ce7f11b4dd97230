#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace app {
class Session;
}

namespace ui {

// "TFkonval": the ticket numbers missing in `vazlab` from a number on.
class SequenceCheckDialog : public QDialog {
    Q_OBJECT
public:
    SequenceCheckDialog(app::Session &session, QWidget *parent = nullptr);

    static void open(app::Session &session, QWidget *parent);

    QLineEdit *entry() const { return m_entry; }
    QPlainTextEdit *result() const { return m_result; }
    void runCheck(); // "Spustit kontrolu"

private:
    app::Session &m_session;
    QLineEdit *m_entry;
    QPlainTextEdit *m_result;
};

} // namespace ui
