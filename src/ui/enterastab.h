#pragma once

#include <QObject>

class QWidget;

namespace ui {

// Enter moves on to the next control as Tab does, in the dialogs that ask for it.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ui
