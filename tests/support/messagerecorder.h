#pragma once

#include "platform/windowmessage.h"

#include <QCoreApplication>
#include <QList>
#include <QWidget>

#include <utility>

// Stands in for the window that private messages are posted to: keeps each one it receives.
class MessageRecorder : public QWidget {
public:
    // What has arrived so far, oldest first.
    const QList<platform::WindowMessage>& Messages() const { return m_messages; }

    // Delivers what is still queued and hands everything over, oldest first.
    QList<platform::WindowMessage> Take()
    {
        QCoreApplication::sendPostedEvents(this, platform::WindowMessageEvent::EventType());
        return std::exchange(m_messages, {});
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != platform::WindowMessageEvent::EventType())
            return QWidget::event(event);
        m_messages.append(static_cast<platform::WindowMessageEvent*>(event)->Message());
        return true;
    }

private:
    QList<platform::WindowMessage> m_messages;
};
