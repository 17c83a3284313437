#include "probemovie.h"

#include "swfactions.h"
#include "swfwriter.h"

#include <QPainterPath>

namespace
{

constexpr int FramesPerSecond = 24;
const QString Root = QStringLiteral("_root");
const QString NewWindow = QStringLiteral("_blank");

QPainterPath wholeStage()
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), ProbeMovie::Stage));
    return path;
}

} // namespace

QByteArray ProbeMovie::loadAndSend(const QString &dataUrl, const QString &reportUrl)
{
    using Method = SwfActions::Method;
    SwfWriter swf(Stage, FramesPerSecond, Background);
    const int sent = swf.defineShape(wholeStage(), Sent);

    // Frame 1: loadVariables(dataUrl, "_root").
    swf.doAction(SwfActions().push(dataUrl).push(Root).getUrl2(Method::None, true, true));
    swf.showFrame();

    // Frame 2: if (secret != undefined) { loadVariables(reportUrl + secret, "_root");
    // gotoAndStop(4); }
    SwfActions check;
    const SwfActions::Label notYet = check.newLabel();
    check.push(QStringLiteral("secret")).getVariable().pushUndefined().equals2().ifTrue(notYet);
    check.push(reportUrl).push(QStringLiteral("secret")).getVariable().stringAdd().push(Root);
    check.getUrl2(Method::None, true, true).gotoFrame(3).stop().mark(notYet);
    swf.doAction(check);
    swf.showFrame();

    // Frame 3: gotoAndPlay(2), so the check runs again; the loading takes frames.
    swf.doAction(SwfActions().gotoFrame(1).play());
    swf.showFrame();

    // Frame 4, only reached from the check.
    swf.place(sent, 1);
    swf.doAction(SwfActions().stop());
    swf.showFrame();
    return swf.bytes();
}

QByteArray ProbeMovie::popUpAtStart(const QString &url)
{
    SwfWriter swf(Stage, FramesPerSecond, Background);
    swf.doAction(SwfActions().getUrl(url, NewWindow).stop());
    swf.showFrame();
    return swf.bytes();
}

QByteArray ProbeMovie::popUpOnClick(const QString &url)
{
    SwfWriter swf(Stage, FramesPerSecond, Background);
    const int shape = swf.defineShape(wholeStage(), Button);
    swf.place(swf.defineButton(shape, SwfActions().getUrl(url, NewWindow)), 1);
    swf.doAction(SwfActions().stop());
    swf.showFrame();
    return swf.bytes();
}

QByteArray ProbeMovie::fullScreenOnClick()
{
    SwfWriter swf(Stage, FramesPerSecond, Background);
    const int shape = swf.defineShape(wholeStage(), Button);
    SwfActions ask;
    ask.push(QStringLiteral("Stage")).getVariable();
    ask.push(QStringLiteral("displayState")).push(QStringLiteral("fullScreen")).setMember();
    swf.place(swf.defineButton(shape, ask), 1);
    swf.doAction(SwfActions().stop());
    swf.showFrame();
    return swf.bytes();
}
