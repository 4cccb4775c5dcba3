#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

// Acts on the next popup menu once it is open: menus run their own event loop, so the test
// reaches them from a timer inside that loop.
inline void WhenMenuOpens(std::function<void(QMenu&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(*menu);
    });
    timer->start();
}

// Picks the item at position as a player would, with the keyboard.
inline void ChooseItem(QMenu& menu, int position)
{
    menu.setActiveAction(menu.actions().at(position));
    QTest::keyClick(&menu, Qt::Key_Return);
}

inline QStringList ItemTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << action->text();
    return texts;
}
