#pragma once

#include <QByteArray>
#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QTransform>

#include <optional>

class SwfActions;

// Builds an uncompressed SWF movie (version 10) frame by frame. Coordinates are pixels; the file
// stores them as twips (1/20 pixel). Character ids are handed out from 1 on.
class SwfWriter
{
public:
    enum class Compression {
        Zlib, // "CWS"
        Lzma, // "ZWS", as players from Flash Player 11 on read it
    };

    SwfWriter(QSize stage, qreal framesPerSecond, QColor background);

    // A shape filled with one colour, alpha included. Cubic curves become two to four quadratic
    // ones. A WindingFill path is first simplified into outlines that do not overlap, which
    // flattens its curves. Returns the character id.
    int defineShape(const QPainterPath &path, QColor colour);
    // A shape filled with a linear gradient of 1 to 15 stops, alpha included, that runs from
    // the gradient's start() to its finalStop() in the path's pixels, spread past them as its
    // spread() says. Positions become ratios 0 to 255. Returns the character id.
    int defineShape(const QPainterPath &path, const QLinearGradient &gradient);
    // A shape that changes from `start` to `end` as its ratio goes from 0 to 65535. Both paths
    // must have the same elements, one for one (the same kind of outline: polygons with as many
    // points, rectangles, ellipses), and are filled even-odd, never simplified. The colours, or
    // the gradients' colours, positions and ends, change with it; the gradients must have as
    // many stops, 1 to 8, and spread as the start's does. Returns the character id.
    int defineMorphShape(const QPainterPath &start, const QPainterPath &end, QColor startColour,
                         QColor endColour);
    int defineMorphShape(const QPainterPath &start, const QPainterPath &end,
                         const QLinearGradient &startFill, const QLinearGradient &endFill);
    // Uncompressed 16-bit mono samples at 11025, 22050 or 44100 Hz. Returns the character id.
    int defineSound(const QList<qint16> &samples, int sampleRate);
    // A button that shows the shape in all its states and is hit where the shape is; the
    // actions run when a click on it is released over it. Returns the character id.
    int defineButton(int shapeId, const SwfActions &onRelease);

    // Fonts for text fields: one the movie only names, whose text the player draws with a font
    // of its own (a device font), and one that embeds its glyphs, each an outline in an em
    // square of FontEm pixels with the baseline at y 0 (negative y above it). Return the
    // character id.
    static constexpr int FontEm = 1024;
    int defineDeviceFont(const QString &name, bool bold = false, bool italic = false);
    int defineFont(const QString &name, const QMap<QChar, QPainterPath> &glyphs);
    // A read-only dynamic text field in `bounds` showing `text` in the font, `height` pixels
    // high: drawn from the font's own glyphs if `embedded`, else as device text. Returns the
    // character id.
    int defineText(const QRect &bounds, int fontId, int height, QColor colour, const QString &text,
                   bool embedded = false);

    // Announces a sound streamed over the frames as uncompressed 16-bit mono samples at 11025,
    // 22050 or 44100 Hz, about samplesPerFrame of them in each frame's block. Once, before the
    // first block.
    void soundStreamHead(int sampleRate, int samplesPerFrame);

    // These act on the frame being built.
    void startSound(int soundId);
    // The stream's samples for this frame.
    void soundStreamBlock(const QList<qint16> &samples);
    void place(int characterId, int depth, const QTransform &matrix = {});
    void move(int depth, const QTransform &matrix);
    // A morph shape at a ratio from 0 (its start) to 65535 (its end).
    void placeMorph(int characterId, int depth, const QTransform &matrix, quint16 ratio);
    // Takes the morph shape at depth to another ratio; its matrix and filter stay.
    void moveRatio(int depth, quint16 ratio);
    // Places the character seen through a blur `blur` pixels wide and high, applied `passes`
    // times (1 to 31; 3 looks like a Gaussian blur), and at a ratio if it is a morph shape.
    void placeBlurred(int characterId, int depth, const QTransform &matrix, QSizeF blur, int passes,
                      std::optional<quint16> ratio = std::nullopt);
    void remove(int depth);
    // Runs the actions when the frame is entered.
    void doAction(const SwfActions &actions);
    // Ends the frame; the movie has as many frames as calls to this.
    void showFrame();

    // The complete file, header first and End tag last.
    QByteArray bytes() const;
    // A complete uncompressed file (bytes()) compressed whole: the header's length stays the
    // uncompressed one. Players read LZMA from version 13 on, so Lzma raises a lower version to
    // 13; the tags this writer writes mean the same there. Empty if compressing fails.
    static QByteArray compressed(const QByteArray &file, Compression compression);

private:
    void writeTag(int code, const QByteArray &body);

    QSize m_stage;
    quint16 m_frameRate; // 8.8 fixed point
    int m_frameCount = 0;
    int m_nextId = 1;
    QByteArray m_tags;
};
