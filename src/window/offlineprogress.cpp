#include "window/offlineprogress.h"

#include "window/screenfit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

OfflineProgress::OfflineProgress(double factor, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(this))
{
    // Light text on the dark frame.
    QPalette light = palette();
    light.setColor(QPalette::WindowText, QColor(0xe8, 0xf2, 0xea));
    m_label->setPalette(light);
    QFont font = m_label->font();
    font.setPixelSize(ScreenFit::scaled(13, factor));
    m_label->setFont(font);
    m_label->setObjectName(QStringLiteral("OfflineLabel"));

    m_bar->setObjectName(QStringLiteral("OfflineBar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedSize(ScreenFit::scaled(QSize(220, 10), factor));

    m_cancel->setObjectName(QStringLiteral("OfflineCancel"));
    m_cancel->setText(QString::fromUtf8("取消")); // "Cancel"
    m_cancel->setFont(font);
    m_cancel->setFixedSize(ScreenFit::scaled(QSize(64, 26), factor));
    // The strip keeps the focus, so the wheel and keys go on moving it.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::clicked, this, &OfflineProgress::cancelClicked);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScreenFit::scaled(14, factor));
    // The label takes what the bar and the button leave, so they stay put as its text grows.
    layout->addWidget(m_label, 1);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);

    // What came in meanwhile is shown when the time is up.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, [this] { display(m_done, m_total, m_bytes); });
}

void OfflineProgress::setProgress(int done, int total, qint64 bytes)
{
    m_done = done;
    m_total = total;
    m_bytes = bytes;
    if (m_refresh.isActive())
        return;
    display(done, total, bytes);
    m_refresh.start();
}

void OfflineProgress::display(int done, int total, qint64 bytes)
{
    // "Keeping offline: 12 / 150 movies, 3.4 MB received"
    m_label->setText(QString::fromUtf8("离线保存：%1 / %2 部影片，已下载 %3")
                         .arg(done)
                         .arg(total)
                         .arg(QLocale::system().formattedDataSize(
                             bytes, 1, QLocale::DataSizeTraditionalFormat)));
    m_bar->setRange(0, qMax(total, 1));
    m_bar->setValue(done);
}
