#pragma once

#include <QString>
#include <QTest>

// Types the text key by key as a keyboard with any layout would, also letters QTest::keyClicks
// cannot (those beyond ASCII, such as "á", "→" or "€").
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
