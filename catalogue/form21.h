#pragma once

#include "exitlink.h"
#include "movieentry.h"

#include <QWidget>

class PagePicture;
class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;

// The catalogue window: a borderless, round-cornered frame around a sideways strip of ten
// catalogue pages with a tile over every movie thumbnail.
class Form21 : public QWidget
{
    Q_OBJECT
public:
    Form21(quint32 seed, ExitLink::Opener opener, QWidget *parent = nullptr);

    // The exit-link draw made when the window was created, 0..29.
    int sjs() const { return m_sjs; }

    // Where the window goes: centred on the primary screen's work area, kept on the desktop.
    static QPoint screenCentre(const QRect &workArea, const QRect &desktop);

    // One wheel step: 10 pixels, toward the strip's right end for a turn toward the user.
    void ScrollBox1MouseWheel(int wheelDelta);

signals:
    void tileClicked(const MovieEntry &entry);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void Image2Click();
    void buildStrip();

    ExitLink::Opener m_opener;
    int m_sjs = 0;
    bool m_shown = false;

    QLabel *m_image1 = nullptr;
    QToolButton *m_speedButton1 = nullptr;
    QFrame *m_panel1 = nullptr;
    QScrollArea *m_scrollBox1 = nullptr;
    QFrame *m_panel2 = nullptr;
};
