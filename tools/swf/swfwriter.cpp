#include "swfwriter.h"

#include "swfactions.h"
#include "swfbitwriter.h"

#include <QLineF>

#include <lzma.h>
#include <zlib.h>

#include <climits>

namespace
{

enum Tag {
    End = 0,
    ShowFrame = 1,
    SetBackgroundColor = 9,
    DoAction = 12,
    DefineSound = 14,
    StartSound = 15,
    SoundStreamBlock = 19,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineButton2 = 34,
    DefineEditText = 37,
    SoundStreamHead2 = 45,
    DefineMorphShape = 46,
    DefineFont2 = 48,
    FileAttributes = 69,
    PlaceObject3 = 70,
    DefineFont3 = 75,
};

constexpr int Version = 10;
constexpr int LzmaVersion = 13;
constexpr int HeaderSize = 8; // signature, version and length: never compressed
constexpr int TwipsPerPixel = 20;

void appendU16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8));
}

void appendU32(QByteArray &bytes, quint32 value)
{
    appendU16(bytes, quint16(value & 0xffff));
    appendU16(bytes, quint16(value >> 16));
}

// The sound format byte for uncompressed little-endian 16-bit mono samples.
char pcmFormat(int sampleRate)
{
    Q_ASSERT(sampleRate == 11025 || sampleRate == 22050 || sampleRate == 44100);
    const int rateCode = sampleRate == 11025 ? 1 : sampleRate == 22050 ? 2 : 3;
    return char(3 << 4 | rateCode << 2 | 1 << 1);
}

void appendSamples(QByteArray &bytes, const QList<qint16> &samples)
{
    for (qint16 sample : samples)
        appendU16(bytes, quint16(sample));
}

QByteArray zlibCompressed(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

// The .lzma ("LZMA alone") format: 5 properties bytes, the 8-byte uncompressed size (unknown,
// so the stream ends with an end marker), then the stream.
QByteArray lzmaAloneCompressed(const QByteArray &data)
{
    lzma_options_lzma options;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT) ||
        lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return {};
    stream.next_in = reinterpret_cast<const uint8_t *>(data.constData());
    stream.avail_in = size_t(data.size());
    QByteArray out;
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK) {
        uint8_t buffer[64 * 1024];
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = lzma_code(&stream, LZMA_FINISH);
        out.append(reinterpret_cast<const char *>(buffer),
                   qsizetype(sizeof buffer - stream.avail_out));
    }
    lzma_end(&stream);
    return result == LZMA_STREAM_END ? out : QByteArray();
}

QPoint twips(QPointF pixels)
{
    return (pixels * TwipsPerPixel).toPoint();
}

qint32 fixed16(qreal value)
{
    return qRound(value * 65536);
}

QByteArray rect(int xMin, int xMax, int yMin, int yMax)
{
    const int bits = qMax(qMax(SwfBitWriter::signedBits(xMin), SwfBitWriter::signedBits(xMax)),
                          qMax(SwfBitWriter::signedBits(yMin), SwfBitWriter::signedBits(yMax)));
    SwfBitWriter out;
    out.writeUnsigned(bits, 5);
    for (int value : {xMin, xMax, yMin, yMax})
        out.writeSigned(value, bits);
    return out.bytes();
}

// Writes the two values with a leading 5-bit field giving their common width.
void writePair(SwfBitWriter &out, qint32 a, qint32 b)
{
    const int bits = qMax(SwfBitWriter::signedBits(a), SwfBitWriter::signedBits(b));
    out.writeUnsigned(bits, 5);
    out.writeSigned(a, bits);
    out.writeSigned(b, bits);
}

QByteArray matrix(const QTransform &m)
{
    SwfBitWriter out;
    const bool scaled = fixed16(m.m11()) != 65536 || fixed16(m.m22()) != 65536;
    out.writeUnsigned(scaled, 1);
    if (scaled)
        writePair(out, fixed16(m.m11()), fixed16(m.m22()));
    const bool rotated = fixed16(m.m12()) != 0 || fixed16(m.m21()) != 0;
    out.writeUnsigned(rotated, 1);
    if (rotated)
        writePair(out, fixed16(m.m12()), fixed16(m.m21()));
    writePair(out, qRound(m.dx() * TwipsPerPixel), qRound(m.dy() * TwipsPerPixel));
    return out.bytes();
}

QPointF cubicPoint(const QPointF (&c)[4], qreal t)
{
    const qreal s = 1 - t;
    return s * s * s * c[0] + 3 * s * s * t * c[1] + 3 * s * t * t * c[2] + t * t * t * c[3];
}

QPointF cubicTangent(const QPointF (&c)[4], qreal t)
{
    const qreal s = 1 - t;
    return 3 * s * s * (c[1] - c[0]) + 6 * s * t * (c[2] - c[1]) + 3 * t * t * (c[3] - c[2]);
}

// What a SHAPE's records are for. A morph shape's two sets pair off edge for edge, so theirs
// keep every element of the path as it is, empty edges too, and split every cubic in as many
// pieces; the end's records name no styles, the start's do.
enum class Edges { Shape, MorphStart, MorphEnd };

// A SHAPE's records, from its style index sizes on. Every edge has fill style 1 as its
// fillStyle0 and none as its fillStyle1; the player then fills the outlines even-odd, whichever
// way they run. `bounds` gets the outline's bounds in twips.
QByteArray shapeRecords(const QPainterPath &path, QRect *bounds, Edges edges = Edges::Shape)
{
    const bool morph = edges != Edges::Shape;
    const bool styled = edges != Edges::MorphEnd;
    SwfBitWriter records;
    records.writeUnsigned(styled, 4); // fill style index bits
    records.writeUnsigned(0, 4);      // line style index bits

    int xMin = INT_MAX, xMax = INT_MIN, yMin = INT_MAX, yMax = INT_MIN;
    const auto include = [&](QPoint p) {
        xMin = qMin(xMin, p.x());
        xMax = qMax(xMax, p.x());
        yMin = qMin(yMin, p.y());
        yMax = qMax(yMax, p.y());
    };
    QPoint pen, start;
    bool first = true;

    const auto moveTo = [&](QPoint p) {
        records.writeUnsigned(0, 1); // style change record
        records.writeUnsigned(0, 3); // no new styles, line style or fillStyle1
        records.writeUnsigned(first && styled, 1);
        records.writeUnsigned(1, 1); // moves
        writePair(records, p.x(), p.y());
        if (first && styled)
            records.writeUnsigned(1, 1);
        first = false;
        pen = start = p;
        include(p);
    };
    const auto lineTo = [&](QPoint p) {
        const QPoint d = p - pen;
        if (d.isNull() && !morph)
            return;
        const int bits =
            qMax(2, qMax(SwfBitWriter::signedBits(d.x()), SwfBitWriter::signedBits(d.y())));
        records.writeUnsigned(0b11, 2); // straight edge
        records.writeUnsigned(bits - 2, 4);
        const bool general = d.x() != 0 && d.y() != 0;
        records.writeUnsigned(general, 1);
        if (general) {
            records.writeSigned(d.x(), bits);
            records.writeSigned(d.y(), bits);
        } else {
            records.writeUnsigned(d.x() == 0, 1); // vertical
            records.writeSigned(d.x() == 0 ? d.y() : d.x(), bits);
        }
        pen = p;
        include(p);
    };
    const auto quadTo = [&](QPoint control, QPoint p) {
        const QPoint toControl = control - pen;
        const QPoint toAnchor = p - control;
        if ((toControl.isNull() || toAnchor.isNull()) && !morph) {
            lineTo(p);
            return;
        }
        int bits = 2;
        for (int value : {toControl.x(), toControl.y(), toAnchor.x(), toAnchor.y()})
            bits = qMax(bits, SwfBitWriter::signedBits(value));
        records.writeUnsigned(0b10, 2); // curved edge
        records.writeUnsigned(bits - 2, 4);
        for (int value : {toControl.x(), toControl.y(), toAnchor.x(), toAnchor.y()})
            records.writeSigned(value, bits);
        pen = p;
        include(control);
        include(p);
    };
    // Each piece of the cubic is replaced by the quadratic with the same ends whose control
    // point averages the two points the piece's end tangents reach.
    const auto cubicTo = [&](const QPointF(&c)[4]) {
        const qreal length =
            QLineF(c[0], c[1]).length() + QLineF(c[1], c[2]).length() + QLineF(c[2], c[3]).length();
        const int pieces = morph ? 4 : length < 20 ? 2 : length < 80 ? 3 : 4;
        for (int i = 0; i < pieces; ++i) {
            const qreal t0 = qreal(i) / pieces, t1 = qreal(i + 1) / pieces;
            const QPointF a = cubicPoint(c, t0), b = cubicPoint(c, t1);
            const QPointF fromA = a + cubicTangent(c, t0) * (t1 - t0) / 3;
            const QPointF fromB = b - cubicTangent(c, t1) * (t1 - t0) / 3;
            quadTo(twips((3 * (fromA + fromB) - a - b) / 4), twips(b));
        }
    };

    const QPainterPath outline =
        path.fillRule() == Qt::WindingFill && !morph ? path.simplified() : path;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (!first)
                lineTo(start);
            moveTo(twips(e));
            break;
        case QPainterPath::LineToElement:
            lineTo(twips(e));
            break;
        case QPainterPath::CurveToElement:
            cubicTo(
                {outline.elementAt(i - 1), e, outline.elementAt(i + 1), outline.elementAt(i + 2)});
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (!first)
        lineTo(start);
    records.writeUnsigned(0, 6); // end of shape

    if (first)
        xMin = xMax = yMin = yMax = 0;
    *bounds = QRect(QPoint(xMin, yMin), QPoint(xMax, yMax));
    return records.bytes();
}

QByteArray rect(const QRect &r)
{
    return rect(r.left(), r.right(), r.top(), r.bottom());
}

void appendRgba(QByteArray &bytes, QColor colour)
{
    bytes.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    bytes.append(char(colour.alpha()));
}

constexpr quint8 SolidFill = 0x00, LinearGradientFill = 0x10;
// A gradient's square runs from -16384 to 16384 twips (819.2 pixels) each way before its matrix.
constexpr qreal GradientSquare = 32768;

// Maps the gradient's square onto the line from start() to finalStop(), the square's middle
// at the line's, its other axis as long and at a right angle.
QByteArray gradientMatrix(const QLinearGradient &gradient)
{
    Q_ASSERT(gradient.coordinateMode() == QGradient::LogicalMode);
    const QPointF axis = (gradient.finalStop() - gradient.start()) * TwipsPerPixel / GradientSquare;
    Q_ASSERT(!axis.isNull());
    const QPointF middle = (gradient.start() + gradient.finalStop()) / 2;
    return matrix(QTransform(axis.x(), axis.y(), -axis.y(), axis.x(), middle.x(), middle.y()));
}

// The byte before a gradient's records: spread mode, normal RGB interpolation, the count.
char gradientFlags(const QLinearGradient &gradient)
{
    const int spread = gradient.spread() == QGradient::ReflectSpread  ? 1
                       : gradient.spread() == QGradient::RepeatSpread ? 2
                                                                      : 0;
    return char(spread << 6 | gradient.stops().size());
}

quint8 stopRatio(const QGradientStop &stop)
{
    return quint8(qRound(qBound(0.0, stop.first, 1.0) * 255));
}

// A FILLSTYLE of DefineShape3.
QByteArray gradientFill(const QLinearGradient &gradient)
{
    const QGradientStops stops = gradient.stops();
    Q_ASSERT(!stops.isEmpty() && stops.size() <= 15);
    QByteArray fill(1, char(LinearGradientFill));
    fill += gradientMatrix(gradient);
    fill.append(gradientFlags(gradient));
    for (const QGradientStop &stop : stops) {
        fill.append(char(stopRatio(stop)));
        appendRgba(fill, stop.second);
    }
    return fill;
}

// The body of a DefineShape3 tag with the one fill style given.
QByteArray shapeBody(int id, const QPainterPath &path, const QByteArray &fill)
{
    QRect bounds;
    const QByteArray records = shapeRecords(path, &bounds);
    QByteArray body;
    appendU16(body, quint16(id));
    body += rect(bounds);
    body.append(char(1)); // one fill style
    body += fill;
    body.append(char(0)); // no line styles
    return body + records;
}

// Whether the morph shape's two outlines pair off edge for edge.
bool sameElements(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        if (a.elementAt(i).type != b.elementAt(i).type)
            return false;
    }
    return true;
}

// The body of a DefineMorphShape tag with the one morph fill style given.
QByteArray morphBody(int id, const QPainterPath &start, const QPainterPath &end,
                     const QByteArray &fill)
{
    Q_ASSERT(sameElements(start, end));
    QRect startBounds, endBounds;
    const QByteArray startEdges = shapeRecords(start, &startBounds, Edges::MorphStart);
    const QByteArray endEdges = shapeRecords(end, &endBounds, Edges::MorphEnd);
    QByteArray styles(1, char(1)); // one fill style
    styles += fill;
    styles.append(char(0)); // no line styles
    QByteArray body;
    appendU16(body, quint16(id));
    body += rect(startBounds);
    body += rect(endBounds);
    appendU32(body, quint32(styles.size() + startEdges.size())); // from here to the end edges
    return body + styles + startEdges + endEdges;
}

// The flags byte of PlaceObject2 and the first of PlaceObject3.
constexpr quint8 PlaceMoves = 0x01, PlaceHasCharacter = 0x02, PlaceHasMatrix = 0x04,
                 PlaceHasRatio = 0x10;
// PlaceObject3's second flags byte.
constexpr quint8 PlaceHasFilters = 0x01;
constexpr quint8 BlurFilter = 1;

void appendString(QByteArray &bytes, const QString &text)
{
    bytes += text.toUtf8();
    bytes.append('\0');
}

// A DefineFont2 or DefineFont3 body up to its glyph count: id, flags, language, name.
QByteArray fontHead(int id, quint8 flags, const QString &name)
{
    QByteArray body;
    appendU16(body, quint16(id));
    body.append(char(flags));
    body.append(char(0)); // no language
    const QByteArray utf8 = name.toUtf8();
    body.append(char(utf8.size()));
    return body + utf8;
}

constexpr quint8 FontHasLayout = 0x80, FontWideOffsets = 0x08, FontWideCodes = 0x04,
                 FontItalic = 0x02, FontBold = 0x01;

} // namespace

SwfWriter::SwfWriter(QSize stage, qreal framesPerSecond, QColor background)
    : m_stage(stage)
    , m_frameRate(quint16(qRound(framesPerSecond * 256)))
{
    QByteArray attributes;
    appendU32(attributes, 0); // ActionScript 1/2 movie, no network or metadata
    writeTag(FileAttributes, attributes);
    QByteArray colour;
    colour.append(char(background.red())).append(char(background.green()));
    colour.append(char(background.blue()));
    writeTag(SetBackgroundColor, colour);
}

int SwfWriter::defineShape(const QPainterPath &path, QColor colour)
{
    const int id = m_nextId++;
    QByteArray fill(1, char(SolidFill));
    appendRgba(fill, colour);
    writeTag(DefineShape3, shapeBody(id, path, fill));
    return id;
}

int SwfWriter::defineShape(const QPainterPath &path, const QLinearGradient &gradient)
{
    const int id = m_nextId++;
    writeTag(DefineShape3, shapeBody(id, path, gradientFill(gradient)));
    return id;
}

int SwfWriter::defineMorphShape(const QPainterPath &start, const QPainterPath &end,
                                QColor startColour, QColor endColour)
{
    const int id = m_nextId++;
    QByteArray fill(1, char(SolidFill));
    appendRgba(fill, startColour);
    appendRgba(fill, endColour);
    writeTag(DefineMorphShape, morphBody(id, start, end, fill));
    return id;
}

int SwfWriter::defineMorphShape(const QPainterPath &start, const QPainterPath &end,
                                const QLinearGradient &startFill, const QLinearGradient &endFill)
{
    const int id = m_nextId++;
    const QGradientStops startStops = startFill.stops(), endStops = endFill.stops();
    Q_ASSERT(!startStops.isEmpty() && startStops.size() <= 8);
    Q_ASSERT(startStops.size() == endStops.size());
    QByteArray fill(1, char(LinearGradientFill));
    fill += gradientMatrix(startFill);
    fill += gradientMatrix(endFill);
    // One spread for both: the count in the low bits, as in a shape's gradient.
    fill.append(gradientFlags(startFill));
    for (int i = 0; i < startStops.size(); ++i) {
        fill.append(char(stopRatio(startStops[i])));
        appendRgba(fill, startStops[i].second);
        fill.append(char(stopRatio(endStops[i])));
        appendRgba(fill, endStops[i].second);
    }
    writeTag(DefineMorphShape, morphBody(id, start, end, fill));
    return id;
}

int SwfWriter::defineSound(const QList<qint16> &samples, int sampleRate)
{
    const int id = m_nextId++;
    QByteArray body;
    appendU16(body, quint16(id));
    body.append(pcmFormat(sampleRate));
    appendU32(body, quint32(samples.size()));
    appendSamples(body, samples);
    writeTag(DefineSound, body);
    return id;
}

int SwfWriter::defineButton(int shapeId, const SwfActions &onRelease)
{
    const int id = m_nextId++;
    QByteArray body;
    appendU16(body, quint16(id));
    body.append(char(0));    // a push button, not a menu item
    appendU16(body, 0);      // offset to the actions, filled in below
    body.append(char(0x0f)); // one record for the up, over, down and hit states
    appendU16(body, quint16(shapeId));
    appendU16(body, 1); // depth inside the button
    body += ::matrix({});
    body.append(char(0)); // colour transform without terms
    body.append(char(0)); // end of records
    const int actionsAt = int(body.size());
    body[3] = char((actionsAt - 3) & 0xff); // the offset counts from its own field
    body[4] = char((actionsAt - 3) >> 8);
    appendU16(body, 0);    // the last (only) condition
    appendU16(body, 0x08); // over and down to over and up: a click released on the button
    writeTag(DefineButton2, body + onRelease.bytes());
    return id;
}

int SwfWriter::defineDeviceFont(const QString &name, bool bold, bool italic)
{
    const int id = m_nextId++;
    QByteArray body =
        fontHead(id, FontWideCodes | (bold ? FontBold : 0) | (italic ? FontItalic : 0), name);
    appendU16(body, 0); // no glyphs
    appendU16(body, 0); // the code table's offset, which Flash writes even then
    writeTag(DefineFont2, body);
    return id;
}

int SwfWriter::defineFont(const QString &name, const QMap<QChar, QPainterPath> &glyphs)
{
    const int id = m_nextId++;
    QByteArray body = fontHead(id, FontHasLayout | FontWideOffsets | FontWideCodes, name);
    appendU16(body, quint16(glyphs.size()));
    // Offsets count from the offset table; the code table's offset follows the glyphs' own.
    QByteArray shapes;
    QList<QRect> bounds;
    QList<quint32> offsets;
    const quint32 tableSize = quint32(4 * (glyphs.size() + 1));
    for (const QPainterPath &glyph : glyphs) {
        offsets << tableSize + quint32(shapes.size());
        QRect box;
        shapes += shapeRecords(glyph, &box);
        bounds << box;
    }
    for (quint32 offset : offsets)
        appendU32(body, offset);
    appendU32(body, tableSize + quint32(shapes.size()));
    body += shapes;
    for (QChar code : glyphs.keys()) // in ascending order, as players look them up
        appendU16(body, code.unicode());
    const int em = FontEm * TwipsPerPixel;
    appendU16(body, quint16(em * 4 / 5)); // ascent
    appendU16(body, quint16(em / 5));     // descent
    appendU16(body, 0);                   // leading
    for (const QRect &box : bounds)
        appendU16(body, quint16(qMax(box.right(), 0) + em / 10)); // advance
    for (const QRect &box : bounds)
        body += rect(box);
    appendU16(body, 0); // no kerning pairs
    writeTag(DefineFont3, body);
    return id;
}

int SwfWriter::defineText(const QRect &bounds, int fontId, int height, QColor colour,
                          const QString &text, bool embedded)
{
    const int id = m_nextId++;
    QByteArray body;
    appendU16(body, quint16(id));
    body += rect(bounds.left() * TwipsPerPixel, (bounds.right() + 1) * TwipsPerPixel,
                 bounds.top() * TwipsPerPixel, (bounds.bottom() + 1) * TwipsPerPixel);
    body.append(char(0x80 | 0x08 | 0x04 | 0x01));    // text, read-only, colour, font
    body.append(char(0x10 | (embedded ? 0x01 : 0))); // not selectable; outlines if embedded
    appendU16(body, quint16(fontId));
    appendU16(body, quint16(height * TwipsPerPixel));
    body.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    body.append(char(colour.alpha()));
    appendString(body, QString()); // no variable
    appendString(body, text);
    writeTag(DefineEditText, body);
    return id;
}

void SwfWriter::startSound(int soundId)
{
    QByteArray body;
    appendU16(body, quint16(soundId));
    body.append(char(0)); // no envelope, loops or in and out points
    writeTag(StartSound, body);
}

void SwfWriter::soundStreamHead(int sampleRate, int samplesPerFrame)
{
    QByteArray body;
    // Played as it is stored. The playback byte has 4 reserved bits where the stored one has
    // the format.
    body.append(char(pcmFormat(sampleRate) & 0x0f));
    body.append(pcmFormat(sampleRate));
    appendU16(body, quint16(samplesPerFrame));
    writeTag(SoundStreamHead2, body);
}

void SwfWriter::soundStreamBlock(const QList<qint16> &samples)
{
    QByteArray body;
    appendSamples(body, samples);
    writeTag(SoundStreamBlock, body);
}

void SwfWriter::place(int characterId, int depth, const QTransform &matrix)
{
    QByteArray body;
    body.append(char(0x06)); // has character, has matrix
    appendU16(body, quint16(depth));
    appendU16(body, quint16(characterId));
    writeTag(PlaceObject2, body + ::matrix(matrix));
}

void SwfWriter::move(int depth, const QTransform &matrix)
{
    QByteArray body;
    body.append(char(0x05)); // has matrix, moves
    appendU16(body, quint16(depth));
    writeTag(PlaceObject2, body + ::matrix(matrix));
}

void SwfWriter::placeMorph(int characterId, int depth, const QTransform &matrix, quint16 ratio)
{
    QByteArray body;
    body.append(char(PlaceHasRatio | PlaceHasMatrix | PlaceHasCharacter));
    appendU16(body, quint16(depth));
    appendU16(body, quint16(characterId));
    body += ::matrix(matrix);
    appendU16(body, ratio);
    writeTag(PlaceObject2, body);
}

void SwfWriter::moveRatio(int depth, quint16 ratio)
{
    QByteArray body;
    body.append(char(PlaceHasRatio | PlaceMoves));
    appendU16(body, quint16(depth));
    appendU16(body, ratio);
    writeTag(PlaceObject2, body);
}

void SwfWriter::placeBlurred(int characterId, int depth, const QTransform &matrix, QSizeF blur,
                             int passes, std::optional<quint16> ratio)
{
    Q_ASSERT(passes >= 1 && passes <= 31);
    QByteArray body;
    body.append(char(PlaceHasMatrix | PlaceHasCharacter | (ratio ? PlaceHasRatio : 0)));
    body.append(char(PlaceHasFilters));
    appendU16(body, quint16(depth));
    appendU16(body, quint16(characterId));
    body += ::matrix(matrix);
    if (ratio)
        appendU16(body, *ratio);
    body.append(char(1)); // one filter
    body.append(char(BlurFilter));
    appendU32(body, quint32(fixed16(blur.width())));
    appendU32(body, quint32(fixed16(blur.height())));
    body.append(char(passes << 3));
    writeTag(PlaceObject3, body);
}

void SwfWriter::remove(int depth)
{
    QByteArray body;
    appendU16(body, quint16(depth));
    writeTag(RemoveObject2, body);
}

void SwfWriter::doAction(const SwfActions &actions)
{
    writeTag(DoAction, actions.bytes());
}

void SwfWriter::showFrame()
{
    writeTag(ShowFrame, {});
    ++m_frameCount;
}

QByteArray SwfWriter::bytes() const
{
    QByteArray tail;
    appendU16(tail, quint16(m_frameRate));
    appendU16(tail, quint16(m_frameCount));
    tail += m_tags;
    appendU16(tail, End << 6);

    const QByteArray stage =
        rect(0, m_stage.width() * TwipsPerPixel, 0, m_stage.height() * TwipsPerPixel);
    QByteArray file("FWS");
    file.append(char(Version));
    appendU32(file, quint32(HeaderSize + stage.size() + tail.size()));
    return file + stage + tail;
}

QByteArray SwfWriter::compressed(const QByteArray &file, Compression compression)
{
    Q_ASSERT(file.startsWith("FWS") && file.size() > HeaderSize);
    const QByteArray body = file.mid(HeaderSize);
    QByteArray out = file.left(HeaderSize);
    if (compression == Compression::Zlib) {
        const QByteArray packed = zlibCompressed(body);
        if (packed.isEmpty())
            return {};
        out[0] = 'C';
        return out + packed;
    }
    const QByteArray packed = lzmaAloneCompressed(body);
    constexpr int PropertiesSize = 5, AloneHeaderSize = 13;
    if (packed.size() < AloneHeaderSize)
        return {};
    out[0] = 'Z';
    out[3] = char(qMax(int(quint8(out[3])), LzmaVersion));
    // The length of the stream after the properties; the .lzma size field is left out.
    appendU32(out, quint32(packed.size() - AloneHeaderSize));
    return out + packed.left(PropertiesSize) + packed.mid(AloneHeaderSize);
}

void SwfWriter::writeTag(int code, const QByteArray &body)
{
    if (body.size() < 63) {
        appendU16(m_tags, quint16(code << 6 | body.size()));
    } else {
        appendU16(m_tags, quint16(code << 6 | 0x3f));
        appendU32(m_tags, quint32(body.size()));
    }
    m_tags += body;
}
