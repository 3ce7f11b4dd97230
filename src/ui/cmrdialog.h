#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace app {
class Session;
}

namespace ui {

class CarrierList;

// "TFcmr": the sender, the place of loading and the carrier written into the prepared copies of
// `vazlabcmr`, then the CMR note or the declaration printed. Made once and reused: its edits
// keep their text for the whole run.
class CmrDialog : public QDialog {
    Q_OBJECT
public:
    CmrDialog(app::Session &session, QWidget *parent = nullptr);

    // "Tisk CMR" of the grid: the list's current ticket copied, then the dialog.
    void prepareAndOpen();

    QLineEdit *senderLine(int index) const { return m_edits[index]; } // 0 … 3, 4 the place
    QTableView *carriers() const { return m_grid; }
    CarrierList *carrierList() const { return m_carriers; }
    QPushButton *navigatorButton(const QString &hint) const;
    void print(bool declaration);
    // Esc and the window's close ask about a carrier typed and not stored; "Zpět" drops it.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void followEditing(bool editing);
    void standOn(qint64 carrierId);
    void keepingCurrent(const std::function<void()> &change);
    void deleteCarrier();
    void commitTypedCell();
    void storeCarrier();

    app::Session &m_session;
    QList<QLineEdit *> m_edits;
    QTableView *m_grid;
    CarrierList *m_carriers;
    QList<QPushButton *> m_navigator;
    bool m_restored = false;
};

} // namespace ui
