#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Collects the message boxes that come up while a test runs, closing each one as a user would.
class BoxWatcher
{
public:
    QStringList texts;
    QList<QList<QMessageBox::StandardButton>> buttons;

    BoxWatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            QList<QMessageBox::StandardButton> kinds;
            for (QAbstractButton *button : box->buttons())
                kinds << box->standardButton(button);
            buttons << kinds;
            box->done(0);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};
