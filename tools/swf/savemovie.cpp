#include "savemovie.h"

#include "swfactions.h"
#include "swfwriter.h"

#include <QPainterPath>

namespace
{

constexpr int FramesPerSecond = 24;
// One push holds at most 64 KB; longer filler is joined from pieces.
constexpr int PaddingPiece = 32 * 1024;

QPainterPath wholeStage()
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), SaveMovie::Stage));
    return path;
}

// Pushes so.data, `so` being the movie's variable.
void pushData(SwfActions &actions)
{
    actions.push(QStringLiteral("so")).getVariable().push(QStringLiteral("data")).getMember();
}

} // namespace

QList<QColor> SaveMovie::countColours()
{
    return {QColor(40, 200, 60),  QColor(30, 90, 220),  QColor(240, 200, 20),
            QColor(200, 40, 200), QColor(20, 200, 200), QColor(250, 140, 20)};
}

QByteArray SaveMovie::counter(const QString &name, const QString &localPath, int padding,
                              After after)
{
    SwfWriter swf(Stage, FramesPerSecond, Background);
    const QList<QColor> colours = countColours();

    SwfActions script;
    // so = SharedObject.getLocal(name[, localPath]);
    script.push(QStringLiteral("so"));
    if (!localPath.isEmpty())
        script.push(localPath);
    script.push(name).push(localPath.isEmpty() ? 1 : 2);
    script.push(QStringLiteral("SharedObject")).getVariable().push(QStringLiteral("getLocal"));
    script.callMethod().setVariable();
    // if (typeof so.data.count == "undefined") so.data.count = 0;
    const SwfActions::Label counted = script.newLabel();
    pushData(script);
    script.push(QStringLiteral("count")).getMember().typeOf();
    script.push(QStringLiteral("undefined")).equals2().logicalNot().ifTrue(counted);
    pushData(script);
    script.push(QStringLiteral("count")).push(0).setMember();
    script.mark(counted);
    // so.data.count = so.data.count + 1;
    pushData(script);
    script.push(QStringLiteral("count"));
    pushData(script);
    script.push(QStringLiteral("count")).getMember().push(1).add2().setMember();
    if (padding > 0) {
        pushData(script);
        script.push(QStringLiteral("padding"));
        for (int left = padding; left > 0; left -= PaddingPiece) {
            script.push(QString(qMin(left, PaddingPiece), QLatin1Char('x')));
            if (left != padding)
                script.stringAdd();
        }
        script.setMember();
    }
    // if (!so.flush()) gotoAndStop(refused); else gotoAndStop(min(count, last) + 1);
    const SwfActions::Label flushed = script.newLabel();
    const SwfActions::Label shown = script.newLabel();
    script.push(0).push(QStringLiteral("so")).getVariable().push(QStringLiteral("flush"));
    script.callMethod().ifTrue(flushed);
    script.push(int(colours.size()) + 2).jump(shown);
    script.mark(flushed);
    const SwfActions::Label inRange = script.newLabel();
    pushData(script);
    script.push(QStringLiteral("count")).getMember().push(int(colours.size()) + 1).less2();
    script.ifTrue(inRange);
    script.push(int(colours.size()) + 1).jump(shown);
    script.mark(inRange);
    pushData(script);
    script.push(QStringLiteral("count")).getMember().push(1).add2();
    script.mark(shown);
    if (after == After::Hanging) {
        const SwfActions::Label stuck = script.newLabel();
        script.mark(stuck).jump(stuck);
    }
    script.gotoAndStopPopped();
    swf.doAction(script);
    swf.showFrame();

    // Frame 1 + n shows the count n; the frame after the last count's shows Refused.
    for (int i = 0; i <= colours.size(); ++i) {
        if (i > 0)
            swf.remove(1);
        const QColor colour = i < colours.size() ? colours.at(i) : Refused;
        swf.place(swf.defineShape(wholeStage(), colour), 1);
        swf.doAction(SwfActions().stop());
        swf.showFrame();
    }
    return swf.bytes();
}
