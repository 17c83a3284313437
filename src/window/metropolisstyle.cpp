#include "window/metropolisstyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTime>

#include <tuple>

namespace
{

const QColor Green(0x2e, 0x9e, 0x4f);
const QColor GreenLight(0x5c, 0xc8, 0x78);
const QColor GreenDark(0x1e, 0x6e, 0x36);
const QColor Face(0xee, 0xf3, 0xee);
const QColor Track(0xd6, 0xe4, 0xd8);
constexpr int BusyCycleMs = 1500; // one slide of a progress bar's segment when no end is known

void drawArrow(QPainter *painter, const QRect &rect, Qt::ArrowType direction, const QColor &colour)
{
    const QPointF c = QRectF(rect).center();
    const qreal s = qMin(rect.width(), rect.height()) / 4.0;
    QPolygonF triangle;
    switch (direction) {
    case Qt::LeftArrow:
        triangle << QPointF(c.x() - s, c.y()) << QPointF(c.x() + s / 2, c.y() - s)
                 << QPointF(c.x() + s / 2, c.y() + s);
        break;
    case Qt::RightArrow:
        triangle << QPointF(c.x() + s, c.y()) << QPointF(c.x() - s / 2, c.y() - s)
                 << QPointF(c.x() - s / 2, c.y() + s);
        break;
    case Qt::UpArrow:
        triangle << QPointF(c.x(), c.y() - s) << QPointF(c.x() - s, c.y() + s / 2)
                 << QPointF(c.x() + s, c.y() + s / 2);
        break;
    default:
        triangle << QPointF(c.x(), c.y() + s) << QPointF(c.x() - s, c.y() - s / 2)
                 << QPointF(c.x() + s, c.y() - s / 2);
        break;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(triangle);
    painter->restore();
}

QColor stateColour(QStyle::State state)
{
    if (state & QStyle::State_Sunken)
        return GreenDark;
    if (state & QStyle::State_MouseOver)
        return GreenLight;
    return Green;
}

} // namespace

MetropolisStyle::MetropolisStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(styleName());
}

QPalette MetropolisStyle::standardPalette() const
{
    QPalette palette(Green, Face);
    palette.setColor(QPalette::Window, Face);
    palette.setColor(QPalette::Button, Green);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Light, GreenLight);
    palette.setColor(QPalette::Midlight, GreenLight);
    palette.setColor(QPalette::Dark, GreenDark);
    palette.setColor(QPalette::Mid, Green);
    palette.setColor(QPalette::Shadow, GreenDark.darker(150));
    palette.setColor(QPalette::Highlight, Green);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x30, 0x24));
    palette.setColor(QPalette::Text, QColor(0x20, 0x30, 0x24));
    palette.setColor(QPalette::Base, Qt::white);
    return palette;
}

int MetropolisStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                 const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return 17; // the strip's view is laid out for a 17-pixel bar
    case PM_ScrollBarSliderMin:
        return 24;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void MetropolisStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                    QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_PanelButtonTool: {
        // Flat buttons draw nothing at rest, so the picture under them shows. Other tool
        // buttons keep a see-through face in every state: a frame, and a tint when hovered or
        // held down.
        const bool autoRaise = option->state & State_AutoRaise;
        const bool active = option->state & (State_MouseOver | State_Sunken | State_On);
        if (autoRaise && !active)
            return;
        QColor fill = Qt::transparent;
        if (option->state & State_Sunken)
            fill = QColor(0x1e, 0x6e, 0x36, 110);
        else if (option->state & State_MouseOver)
            fill = QColor(255, 255, 255, 80);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(fill);
        painter->setPen(QPen(stateColour(option->state), 2));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 6, 6);
        painter->restore();
        return;
    }
    case PE_PanelButtonCommand: {
        painter->fillRect(option->rect, stateColour(option->state));
        if (option->state & State_HasFocus) {
            painter->setPen(QPen(GreenDark, 1));
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        }
        return;
    }
    case PE_FrameFocusRect:
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void MetropolisStyle::drawControl(ControlElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case CE_PushButtonBevel:
        drawPrimitive(PE_PanelButtonCommand, option, painter, widget);
        return;
    case CE_ProgressBarGroove:
        painter->fillRect(option->rect, Track);
        return;
    case CE_ProgressBarContents: {
        // Flat, like the scroll bar's slider: the done part in green, left to right.
        const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
        if (!bar)
            return;
        if (bar->maximum <= bar->minimum) {
            // No end known: a quarter of the bar slides across it and in again from the left.
            const qreal phase =
                (QTime::currentTime().msecsSinceStartOfDay() % BusyCycleMs) / qreal(BusyCycleMs);
            QRectF segment(option->rect);
            segment.setWidth(segment.width() / 4);
            segment.moveLeft(option->rect.left() + phase * option->rect.width() * 1.25 -
                             segment.width());
            painter->fillRect(segment.intersected(option->rect), Green);
            return;
        }
        const qreal done = qreal(bar->progress - bar->minimum) / (bar->maximum - bar->minimum);
        QRectF filled(option->rect);
        filled.setWidth(filled.width() * qBound(0.0, done, 1.0));
        painter->fillRect(filled, Green);
        return;
    }
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void MetropolisStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const bool horizontal = bar->orientation == Qt::Horizontal;
    painter->fillRect(option->rect, Track);

    auto partState = [bar](SubControl part) {
        State state = State_None;
        if (bar->activeSubControls & part) {
            state |= bar->state & (State_MouseOver | State_Sunken);
        }
        return state;
    };
    const QRect sub = subControlRect(control, option, SC_ScrollBarSubLine, widget);
    const QRect add = subControlRect(control, option, SC_ScrollBarAddLine, widget);
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);

    for (const auto &[rect, part, arrow] :
         {std::tuple{sub, SC_ScrollBarSubLine, horizontal ? Qt::LeftArrow : Qt::UpArrow},
          std::tuple{add, SC_ScrollBarAddLine, horizontal ? Qt::RightArrow : Qt::DownArrow}}) {
        const State state = partState(part);
        if (state)
            painter->fillRect(rect, QColor(Green.red(), Green.green(), Green.blue(), 60));
        drawArrow(painter, rect, arrow, stateColour(state));
    }
    if (slider.isValid())
        painter->fillRect(slider.adjusted(horizontal ? 0 : 3, horizontal ? 3 : 0,
                                          horizontal ? 0 : -3, horizontal ? -3 : 0),
                          stateColour(partState(SC_ScrollBarSlider)));
}
