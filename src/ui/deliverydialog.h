#pragma once

#include "db/tableeditor.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace app {
class Session;
}

namespace ui {

class DateField;
class EnterAsTab;

// "TFdodavka": the delivery record of the list's current ticket, its fields bound to that row.
// A field left shows its new value in the list; "Zapsat" stores the row (with the workstation's
// time in DATCASVST) in the table the list shows; "Zpět" or closing discards the changes.
class DeliveryDialog : public QDialog {
    Q_OBJECT
public:
    DeliveryDialog(app::Session &session, QWidget *parent = nullptr);

    QWidget *field(const QString &column) const;
    void save();

    // With no ticket to edit the dialog does not open; the user is told why.
    static void open(app::Session &session, QWidget *parent);
    // Esc and the window's close ask about typed values first; "Zpět" drops them.
    void reject() override;

protected:
    void done(int result) override;

private:
    QLineEdit *addText(const char *column, const QString &label, bool readOnly = false);
    DateField *addDate(const char *column, const QString &label);
    void showUntypedAsNow();
    void changed(const QString &column, const QString &value);

    app::Session &m_session;
    EnterAsTab *m_enterAsTab;
    db::TableEditor m_editor;
    int m_row;
    QList<QLineEdit *> m_texts;
    QList<DateField *> m_dates;
};

} // namespace ui
