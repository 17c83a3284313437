#pragma once

#include <QProxyStyle>

// The program's own flat green look: scroll bars, progress bars, panel bevels, tool-button faces
// and dialogs.
class MetropolisStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static QString styleName() { return QStringLiteral("Metropolis UI Green"); }

    MetropolisStyle();

    QPalette standardPalette() const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};
