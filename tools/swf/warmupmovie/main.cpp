// Writes the movie the player plays, unseen, while its engine warms up:
//   warmupmovie <file>
// Shapes with curves and transparency, a button with a script, a frame script, a sound (of
// silence), and a shape that moves and turns over a few frames: what the start of a movie runs
// through. The same bytes on every run.

#include "swfactions.h"
#include "swfwriter.h"

#include <QPainterPath>
#include <QSaveFile>

#include <cstdio>

namespace
{

constexpr int Frames = 6;
constexpr int SoundRate = 22050;

QByteArray warmUpMovie()
{
    SwfWriter movie(QSize(400, 300), 24, QColor(40, 120, 200));
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), 60, 60);
    QPainterPath card;
    card.addRoundedRect(-120, -40, 240, 80, 16, 16);
    const int discId = movie.defineShape(disc, QColor(255, 255, 255, 160));
    const int cardId = movie.defineShape(card, QColor(250, 120, 40));
    QPainterPath square;
    square.addRect(-40, -40, 80, 80);
    const int squareId = movie.defineShape(square, QColor(250, 210, 40));
    const int soundId = movie.defineSound(QList<qint16>(SoundRate / 10), SoundRate);
    const int buttonId = movie.defineButton(
        discId,
        SwfActions().push(QStringLiteral("clicked")).push(QStringLiteral("yes")).setVariable());

    // A global, as movies set them; the player's tests look for it in the first movie.
    movie.doAction(SwfActions()
                       .push(QStringLiteral("_global.warmUp"))
                       .push(QStringLiteral("warm"))
                       .push(QStringLiteral("-up"))
                       .stringAdd()
                       .setVariable());
    movie.startSound(soundId);
    movie.place(cardId, 1, QTransform::fromTranslate(200, 220));
    movie.place(buttonId, 2, QTransform::fromTranslate(320, 90));
    movie.place(squareId, 3, QTransform::fromTranslate(80, 90));
    movie.showFrame();
    for (int frame = 1; frame < Frames; ++frame) {
        movie.move(3, QTransform::fromTranslate(80 + 30 * frame, 90).rotate(24 * frame));
        movie.showFrame();
    }
    return movie.bytes();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: warmupmovie <file>\n");
        return 2;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(warmUpMovie()) < 0 || !out.commit()) {
        std::fprintf(stderr, "warmupmovie: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
