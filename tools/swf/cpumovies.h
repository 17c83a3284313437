#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// Movies for measuring what playing costs the processor: each keeps the engine running at its
// frame rate on a 550 x 400 stage, either drawing something new every frame or holding still.
// Uncompressed; the same arguments give the same bytes.
namespace CpuMovies
{

constexpr QSize Stage{550, 400};
constexpr QColor Background{28, 36, 56};
// A row of the stage that differs from one frame to the next in moving and morphing, the
// change from the last frame back to the first included.
constexpr int ChangingRow = 200;

// An 80 x 80 square crossing the stage from left to right and back in 2 seconds, between the
// rows 160 and 240.
QByteArray moving(int framesPerSecond);
// A still shape with a gradient fill beside a blurred morph shape, about 300 x 250, that goes
// from its start to its end and back in 2 seconds, its outline and gradient changing with it.
QByteArray morphing(int framesPerSecond);
// morphing's picture with the morph shape halfway, in one frame that stops.
QByteArray still(int framesPerSecond);

} // namespace CpuMovies
