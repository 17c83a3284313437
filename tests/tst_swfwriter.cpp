// Reads back what SwfWriter writes, with a reader of its own, plays the scripts of the probe
// movies with a small interpreter of its own, checks the demo movies that the build writes into
// DEMO_DIR and the benchmark's processor movies frame by frame, and unpacks the compressed
// real-size movies with zlib and liblzma directly.

#include "boxmovie.h"
#include "cpumovies.h"
#include "moviecolour.h"
#include "movies/movietable.h"
#include "probemovie.h"
#include "realsizemovie.h"
#include "swfactions.h"
#include "swfwriter.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <lzma.h>
#include <zlib.h>

#include <climits>
#include <functional>

namespace
{

enum TagCode {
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
    SoundStreamHead2 = 45,
    DefineMorphShape = 46,
    FileAttributes = 69,
    PlaceObject3 = 70,
};

using Tag = std::pair<int, QByteArray>;

int u16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

qint64 u32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QByteArray rgb(QColor colour)
{
    const char bytes[] = {char(colour.red()), char(colour.green()), char(colour.blue())};
    return QByteArray(bytes, 3);
}

// Reads count bits from bit position at on, most significant first.
quint32 bits(const QByteArray &bytes, qint64 &at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        const quint8 byte = at / 8 < bytes.size() ? quint8(bytes[at / 8]) : 0;
        value = value << 1 | (byte >> (7 - at % 8) & 1);
    }
    return value;
}

qint32 signedBits(const QByteArray &bytes, qint64 &at, int count)
{
    const quint32 value = bits(bytes, at, count);
    return count == 0 ? 0 : qint32(value << (32 - count)) >> (32 - count);
}

// Xmin, Xmax, Ymin, Ymax; leaves at on the next byte.
QList<int> readRect(const QByteArray &bytes, qint64 &at)
{
    const int count = int(bits(bytes, at, 5));
    QList<int> rect;
    for (int i = 0; i < 4; ++i)
        rect << signedBits(bytes, at, count);
    at = (at + 7) / 8 * 8;
    return rect;
}

QTransform readMatrix(const QByteArray &bytes, qint64 &at)
{
    qreal m11 = 1, m12 = 0, m21 = 0, m22 = 1;
    if (bits(bytes, at, 1)) {
        const int count = int(bits(bytes, at, 5));
        m11 = signedBits(bytes, at, count) / 65536.0;
        m22 = signedBits(bytes, at, count) / 65536.0;
    }
    if (bits(bytes, at, 1)) {
        const int count = int(bits(bytes, at, 5));
        m12 = signedBits(bytes, at, count) / 65536.0;
        m21 = signedBits(bytes, at, count) / 65536.0;
    }
    const int count = int(bits(bytes, at, 5));
    const qreal dx = signedBits(bytes, at, count) / 20.0;
    const qreal dy = signedBits(bytes, at, count) / 20.0;
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// Checks the header and the tag layout of a movie and hands back its tags, End left out.
void readMovie(const QByteArray &file, QSize stage, int framesPerSecond, QList<Tag> *tags)
{
    QVERIFY(file.size() > 20);
    QCOMPARE(file.left(3), QByteArray("FWS"));
    QCOMPARE(int(file[3]), 10);
    QCOMPARE(u32(file, 4), qint64(file.size()));
    qint64 bit = 64;
    QCOMPARE(readRect(file, bit), (QList<int>{0, stage.width() * 20, 0, stage.height() * 20}));
    int at = int(bit / 8);
    QCOMPARE(u16(file, at), framesPerSecond * 256);
    const int frameCount = u16(file, at + 2);
    at += 4;

    int showFrames = 0;
    for (;;) {
        QVERIFY(at + 2 <= file.size());
        const int code = u16(file, at) >> 6;
        int length = u16(file, at) & 0x3f;
        at += 2;
        if (length == 0x3f) {
            QVERIFY(at + 4 <= file.size());
            length = int(u32(file, at));
            at += 4;
            QVERIFY2(length >= 63, "long header on a short tag");
        }
        QVERIFY(length >= 0 && at + length <= file.size());
        if (code == End) {
            QCOMPARE(length, 0);
            break;
        }
        if (code == ShowFrame) {
            QCOMPARE(length, 0);
            ++showFrames;
        }
        tags->append({code, file.mid(at, length)});
        at += length;
    }
    QCOMPARE(at, file.size());
    QCOMPARE(showFrames, frameCount);
    QVERIFY(!tags->isEmpty());
    QCOMPARE(tags->first().first, int(FileAttributes));
}

QColor readRgba(const QByteArray &bytes, int at)
{
    return QColor(quint8(bytes[at]), quint8(bytes[at + 1]), quint8(bytes[at + 2]),
                  quint8(bytes[at + 3]));
}

enum FillType { Solid = 0x00, LinearGradient = 0x10 };

// A fill style, or one end of a morph shape's.
struct Fill {
    int type = -1;
    QColor colour;     // solid
    QTransform matrix; // a gradient's, from its square in twips; the translation in pixels
    int spread = 0;    // 0 pad, 1 reflect, 2 repeat
    QList<std::pair<int, QColor>> stops; // ratio from 0 to 255, colour
};

// Reads a DefineShape3 fill style, or with `end` a morph shape's, whose end goes there; leaves
// at past it.
void readFill(const QByteArray &body, int &at, Fill *fill, Fill *end = nullptr)
{
    QVERIFY(at < body.size());
    const QList<Fill *> ends = end ? QList<Fill *>{fill, end} : QList<Fill *>{fill};
    const int type = quint8(body[at++]);
    for (Fill *f : ends)
        f->type = type;
    if (type == Solid) {
        for (Fill *f : ends) {
            QVERIFY(at + 4 <= body.size());
            f->colour = readRgba(body, at);
            at += 4;
        }
        return;
    }
    QCOMPARE(type, int(LinearGradient));
    qint64 bit = at * 8;
    for (Fill *f : ends) {
        f->matrix = readMatrix(body, bit);
        bit = (bit + 7) / 8 * 8;
    }
    at = int(bit / 8);
    QVERIFY(at < body.size());
    const int flags = quint8(body[at++]);
    QCOMPARE(flags & 0x30, 0); // colours mixed in RGB
    QVERIFY(flags >> 6 < 3);
    const int count = flags & 0x0f;
    QVERIFY(count > 0);
    for (int i = 0; i < count; ++i) {
        for (Fill *f : ends) {
            QVERIFY(at + 5 <= body.size());
            const int ratio = quint8(body[at]);
            QVERIFY(f->stops.isEmpty() || f->stops.last().first <= ratio);
            f->spread = flags >> 6;
            f->stops.append({ratio, readRgba(body, at + 1)});
            at += 5;
        }
    }
}

// Where a gradient's matrix takes the point x of its square's middle line, in pixels.
QPointF gradientPoint(const QTransform &m, qreal x)
{
    return QPointF(m.m11(), m.m12()) * x / 20 + QPointF(m.dx(), m.dy());
}

// One of a SHAPE's records, its points in twips.
struct Edge {
    enum Kind { Move, Straight, Curve } kind = Move;
    QPoint control; // curves only
    QPoint to;
};

// Reads a SHAPE from bit on whose edges all have fill style 1 on their left, or, not `styled`
// (a morph shape's end), that names no styles: each outline closes and stays inside the bounds.
void readEdges(const QByteArray &body, qint64 &bit, const QList<int> &b, bool styled,
               QList<Edge> *edges)
{
    const int fillBits = int(bits(body, bit, 4));
    const int lineBits = int(bits(body, bit, 4));
    if (!styled)
        QCOMPARE(fillBits + lineBits, 0);
    const auto inside = [&](QPoint p) {
        return p.x() >= b[0] && p.x() <= b[1] && p.y() >= b[2] && p.y() <= b[3];
    };
    QPoint pen, start;
    bool filled = !styled;
    for (;;) {
        QVERIFY(bit < body.size() * 8);
        if (bits(body, bit, 1) == 0) {
            const quint32 flags = bits(body, bit, 5);
            if (flags == 0)
                break;
            QCOMPARE(flags & 0x10, 0u); // new styles
            if (!styled)
                QCOMPARE(flags, 1u); // moves only
            if (flags & 1) {
                QCOMPARE(pen, start); // the outline before is closed
                const int count = int(bits(body, bit, 5));
                const int x = signedBits(body, bit, count);
                pen = start = QPoint(x, signedBits(body, bit, count));
                QVERIFY(inside(pen));
                edges->append({Edge::Move, {}, pen});
            }
            if (flags & 2) {
                QCOMPARE(bits(body, bit, fillBits), 1u);
                filled = true;
            }
            if (flags & 4)
                QCOMPARE(bits(body, bit, fillBits), 0u);
            if (flags & 8)
                bits(body, bit, lineBits);
            continue;
        }
        QVERIFY(filled);
        const bool straight = bits(body, bit, 1);
        const int count = int(bits(body, bit, 4)) + 2;
        Edge edge;
        if (straight) {
            edge.kind = Edge::Straight;
            if (bits(body, bit, 1)) {
                const int dx = signedBits(body, bit, count);
                pen += QPoint(dx, signedBits(body, bit, count));
            } else if (bits(body, bit, 1)) {
                pen.ry() += signedBits(body, bit, count);
            } else {
                pen.rx() += signedBits(body, bit, count);
            }
        } else {
            edge.kind = Edge::Curve;
            const int cx = signedBits(body, bit, count);
            pen += QPoint(cx, signedBits(body, bit, count));
            QVERIFY(inside(pen));
            edge.control = pen;
            const int ax = signedBits(body, bit, count);
            pen += QPoint(ax, signedBits(body, bit, count));
        }
        QVERIFY(inside(pen));
        edge.to = pen;
        edges->append(edge);
    }
    QCOMPARE(pen, start);
    QVERIFY(std::any_of(edges->cbegin(), edges->cend(),
                        [](const Edge &e) { return e.kind != Edge::Move; }));
}

// Checks a DefineShape3 body with one fill style that every edge uses. Hands back the bounds
// in twips, the fill and the records.
void readShape(const QByteArray &body, QList<int> *bounds, Fill *fill, QList<Edge> *edges)
{
    qint64 bit = 16;
    *bounds = readRect(body, bit);
    int at = int(bit / 8);
    QVERIFY(at < body.size());
    QCOMPARE(int(body[at++]), 1); // fill styles
    readFill(body, at, fill);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(at < body.size());
    QCOMPARE(int(body[at++]), 0); // line styles
    bit = at * 8;
    readEdges(body, bit, *bounds, true, edges);
    QCOMPARE((bit + 7) / 8, qint64(body.size()));
}

// As above for a shape of one solid colour.
void readShape(const QByteArray &body, QList<int> *bounds, QColor *colour)
{
    Fill fill;
    QList<Edge> edges;
    readShape(body, bounds, &fill, &edges);
    QCOMPARE(fill.type, int(Solid));
    *colour = fill.colour;
}

// A DefineMorphShape body's two ends; the edges pair off one for one.
struct MorphEnd {
    QList<int> bounds;
    Fill fill;
    QList<Edge> edges;
};

void readMorphShape(const QByteArray &body, MorphEnd *start, MorphEnd *end)
{
    qint64 bit = 16;
    start->bounds = readRect(body, bit);
    end->bounds = readRect(body, bit);
    int at = int(bit / 8);
    QVERIFY(at + 5 <= body.size());
    const qint64 endEdges = at + 4 + u32(body, at); // counted from past the offset
    at += 4;
    QCOMPARE(int(body[at++]), 1); // fill styles
    readFill(body, at, &start->fill, &end->fill);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(at < body.size());
    QCOMPARE(int(body[at++]), 0); // line styles
    bit = at * 8;
    readEdges(body, bit, start->bounds, true, &start->edges);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE((bit + 7) / 8, endEdges);
    bit = endEdges * 8;
    readEdges(body, bit, end->bounds, false, &end->edges);
    QCOMPARE((bit + 7) / 8, qint64(body.size()));
    QCOMPARE(start->edges.size(), end->edges.size());
    for (int i = 0; i < start->edges.size(); ++i)
        QCOMPARE(start->edges[i].kind, end->edges[i].kind);
}

// One action record; offsets count from the start of its list.
struct Action {
    int code = 0;
    QByteArray payload;
    int offset = 0;
    int next = 0; // where the following record starts
};

// Reads action records from at on, up to the end mark; end is where the list stops, mark included.
void readActions(const QByteArray &bytes, int at, QList<Action> *actions, int *end)
{
    const int start = at;
    for (;;) {
        QVERIFY(at < bytes.size());
        Action action;
        action.code = quint8(bytes[at]);
        action.offset = at - start;
        ++at;
        if (action.code == 0)
            break;
        if (action.code >= 0x80) { // records from 0x80 on carry a length
            QVERIFY(at + 2 <= bytes.size());
            const int length = u16(bytes, at);
            QVERIFY(at + 2 + length <= bytes.size());
            action.payload = bytes.mid(at + 2, length);
            at += 2 + length;
        }
        action.next = at - start;
        actions->append(action);
    }
    *end = at;
}

// A NUL-terminated UTF-8 string from at on; at ends past the NUL, or past the end if none.
QString readString(const QByteArray &bytes, int &at)
{
    const int nul = int(bytes.indexOf('\0', at));
    const QString text = QString::fromUtf8(bytes.mid(at, nul < 0 ? -1 : nul - at));
    at = nul < 0 ? int(bytes.size()) + 1 : nul + 1;
    return text;
}

// What a movie's scripts did: its variables, the requests they made ("getURL <url> <window>",
// "loadVariables <url> <clip>"), the characters on stage by depth and where the timeline is.
struct Timeline {
    QHash<QString, QVariant> variables;
    QStringList requests;
    QMap<int, int> shown;
    int frame = -1; // from 0; -1 before the first
    int gotoFrame = -1;
    bool playing = true;
};

// Runs actions as a player would, for the few actions these movies use. An invalid QVariant is
// undefined.
void runActions(const QList<Action> &actions, Timeline *t)
{
    QVariantList stack;
    const auto pop = [&stack] { return stack.isEmpty() ? QVariant() : stack.takeLast(); };
    for (int i = 0, steps = 0; i < actions.size(); ++steps) {
        QVERIFY2(steps < 1000, "the actions never end");
        const Action &a = actions.at(i);
        bool branch = false;
        switch (a.code) {
        case 0x96: // Push
            for (int at = 0; at < a.payload.size();) {
                const int type = a.payload[at++];
                if (type == 0)
                    stack << readString(a.payload, at);
                else if (type == 3)
                    stack << QVariant();
                else
                    QFAIL("unexpected value type");
                QVERIFY(at <= a.payload.size());
            }
            break;
        case 0x1c: // GetVariable
            stack << t->variables.value(pop().toString());
            break;
        case 0x1d: { // SetVariable
            const QVariant value = pop();
            t->variables.insert(pop().toString(), value);
            break;
        }
        case 0x21: { // StringAdd
            const QString right = pop().toString();
            stack << pop().toString() + right;
            break;
        }
        case 0x49: { // Equals2
            const QVariant right = pop(), left = pop();
            stack << (left.isValid() == right.isValid() && left.toString() == right.toString());
            break;
        }
        case 0x12: // Not
            stack << !pop().toBool();
            break;
        case 0x9d: // If
            branch = pop().toBool();
            break;
        case 0x99: // Jump
            branch = true;
            break;
        case 0x83: { // GetURL
            int at = 0;
            const QString url = readString(a.payload, at);
            const QString window = readString(a.payload, at);
            QCOMPARE(at, a.payload.size());
            t->requests << QStringLiteral("getURL ") + url + ' ' + window;
            break;
        }
        case 0x9a: { // GetURL2: the method in the low bits, as players read it, the flags high
            QCOMPARE(a.payload.size(), 1);
            QCOMPARE(quint8(a.payload[0]), quint8(0xc0)); // load variables into a clip, send none
            const QString clip = pop().toString();
            t->requests << QStringLiteral("loadVariables ") + pop().toString() + ' ' + clip;
            break;
        }
        case 0x81: // GotoFrame
            QCOMPARE(a.payload.size(), 2);
            t->gotoFrame = u16(a.payload, 0);
            break;
        case 0x06: // Play
            t->playing = true;
            break;
        case 0x07: // Stop
            t->playing = false;
            break;
        default:
            QFAIL(qPrintable(QStringLiteral("unexpected action 0x%1").arg(a.code, 0, 16)));
        }
        if (!branch) {
            ++i;
            continue;
        }
        // Branch offsets count from the end of the branching record.
        QCOMPARE(a.payload.size(), 2);
        const int target = a.next + qint16(u16(a.payload, 0));
        i = target == actions.last().next ? int(actions.size()) : -1;
        for (int j = 0; j < actions.size(); ++j) {
            if (actions[j].offset == target)
                i = j;
        }
        QVERIFY2(i >= 0, "a branch into the middle of a record");
    }
}

// Each frame's tags, ShowFrame left out.
QList<QList<Tag>> framesOf(const QList<Tag> &tags)
{
    QList<QList<Tag>> frames(1);
    for (const Tag &tag : tags) {
        if (tag.first == ShowFrame)
            frames.append(QList<Tag>());
        else
            frames.last().append(tag);
    }
    frames.removeLast(); // after the last ShowFrame
    return frames;
}

// Enters a frame: updates the stage and runs the frame's scripts; a goto among them enters the
// frame it names at once.
void enterFrame(const QList<QList<Tag>> &frames, int frame, Timeline *t, int gotos = 0)
{
    QVERIFY(frame >= 0 && frame < frames.size());
    QVERIFY2(gotos < 100, "gotos without end");
    t->frame = frame;
    for (const Tag &tag : frames.at(frame)) {
        if (tag.first == PlaceObject2 && tag.second[0] & 0x02)
            t->shown.insert(u16(tag.second, 1), u16(tag.second, 3));
        if (tag.first == PlaceObject3 && tag.second[0] & 0x02)
            t->shown.insert(u16(tag.second, 2), u16(tag.second, 4));
        if (tag.first == RemoveObject2)
            t->shown.remove(u16(tag.second, 0));
        if (tag.first != DoAction)
            continue;
        QList<Action> actions;
        int end = 0;
        readActions(tag.second, 0, &actions, &end);
        QCOMPARE(end, tag.second.size());
        runActions(actions, t);
        if (QTest::currentTestFailed())
            return;
    }
    if (t->gotoFrame >= 0) {
        const int next = t->gotoFrame;
        t->gotoFrame = -1;
        enterFrame(frames, next, t, gotos + 1);
    }
}

// One frame's time: the first frame, or the next one (the first after the last) if playing.
void tick(const QList<QList<Tag>> &frames, Timeline *t, int count = 1)
{
    for (int i = 0; i < count && !QTest::currentTestFailed(); ++i) {
        if (t->frame < 0)
            enterFrame(frames, 0, t);
        else if (t->playing)
            enterFrame(frames, (t->frame + 1) % frames.size(), t);
    }
}

const Tag *definition(const QList<Tag> &tags, int id)
{
    for (const Tag &tag : tags) {
        if ((tag.first == DefineShape3 || tag.first == DefineButton2 ||
             tag.first == DefineMorphShape) &&
            u16(tag.second, 0) == id)
            return &tag;
    }
    return nullptr;
}

// A character on stage as PlaceObject2 and PlaceObject3 leave it.
struct Placed {
    int character = 0;
    QTransform matrix;
    int ratio = 0;
    QList<QByteArray> filters; // each one's id and fields
};

bool operator==(const Placed &a, const Placed &b)
{
    return a.character == b.character && a.matrix == b.matrix && a.ratio == b.ratio &&
           a.filters == b.filters;
}

// Applies a PlaceObject2 or PlaceObject3 body to the characters on stage by depth.
void place(const Tag &tag, QMap<int, Placed> *stage)
{
    const QByteArray &b = tag.second;
    const bool three = tag.first == PlaceObject3;
    QVERIFY(b.size() >= (three ? 4 : 3));
    const int flags = quint8(b[0]);
    const int moreFlags = three ? quint8(b[1]) : 0;
    QCOMPARE(flags & 0xe8, 0);     // no clip actions, clip depth, name or colour transform
    QCOMPARE(moreFlags & 0xfe, 0); // filters at most
    int at = three ? 2 : 1;
    const int depth = u16(b, at);
    at += 2;
    QCOMPARE(bool(flags & 0x01), stage->contains(depth)); // a move, or a new character
    Placed &p = (*stage)[depth];
    if (flags & 0x02) {
        p = Placed();
        p.character = u16(b, at);
        at += 2;
    }
    if (flags & 0x04) {
        qint64 bit = at * 8;
        p.matrix = readMatrix(b, bit);
        at = int((bit + 7) / 8);
    }
    if (flags & 0x10) {
        p.ratio = u16(b, at);
        at += 2;
    }
    if (moreFlags & 0x01) {
        QVERIFY(at < b.size());
        const int count = quint8(b[at++]);
        p.filters.clear();
        for (int i = 0; i < count; ++i) {
            QVERIFY(at + 10 <= b.size());
            QCOMPARE(int(b[at]), 1);               // blur
            QCOMPARE(quint8(b[at + 9]) & 0x07, 0); // reserved bits after the passes
            p.filters << b.mid(at, 10);
            at += 10;
        }
    }
    QCOMPARE(at, b.size());
}

// Where the character at a ratio lies on stage, in pixels, as its bounds show it.
QRectF stageBounds(const QList<Tag> &tags, const Placed &placed)
{
    const Tag *tag = definition(tags, placed.character);
    QList<int> b;
    if (tag && tag->first == DefineShape3) {
        Fill fill;
        QList<Edge> edges;
        readShape(tag->second, &b, &fill, &edges);
    } else if (tag && tag->first == DefineMorphShape) {
        MorphEnd start, end;
        readMorphShape(tag->second, &start, &end);
        const qreal t = placed.ratio / 65535.0;
        for (int i = 0; i < start.bounds.size(); ++i)
            b << qRound(start.bounds[i] * (1 - t) + end.bounds[i] * t);
    }
    if (b.size() != 4)
        return {};
    return placed.matrix.mapRect(QRectF(QPointF(b[0], b[2]) / 20, QPointF(b[1], b[3]) / 20));
}

struct ButtonRecord {
    int states = 0; // bits: 1 up, 2 over, 4 down, 8 hit
    int character = 0;
    QTransform matrix;
};

// A DefineButton2 body: its records and its actions by condition.
void readButton(const QByteArray &body, QList<ButtonRecord> *records,
                QList<std::pair<int, QList<Action>>> *conditions)
{
    QVERIFY(body.size() > 6);
    QCOMPARE(int(body[2]), 0); // not a menu
    const int actionsAt = 3 + u16(body, 3);
    int at = 5;
    for (;;) {
        QVERIFY(at < body.size());
        ButtonRecord record;
        record.states = quint8(body[at]);
        if (record.states == 0)
            break;
        QCOMPARE(record.states & 0xf0, 0); // no filters or blend mode
        record.character = u16(body, at + 1);
        qint64 bit = (at + 5) * 8; // after the depth
        record.matrix = readMatrix(body, bit);
        bit = (bit + 7) / 8 * 8; // every record starts on a byte
        const int terms = int(bits(body, bit, 1) + bits(body, bit, 1)); // add, multiply
        const int termBits = int(bits(body, bit, 4));
        for (int i = 0; i < 4 * terms; ++i)
            bits(body, bit, termBits);
        at = int((bit + 7) / 8);
        records->append(record);
    }
    QCOMPARE(at + 1, actionsAt);
    for (at = actionsAt;;) {
        QVERIFY(at + 4 <= body.size());
        const int size = u16(body, at);
        QList<Action> actions;
        int end = 0;
        readActions(body, at + 4, &actions, &end);
        conditions->append({u16(body, at + 2), actions});
        if (size == 0) {
            QCOMPARE(end, body.size());
            break;
        }
        QCOMPARE(at + size, end);
        at += size;
    }
}

// A click released at a point of the stage (pixels): runs the release actions of every button
// on stage that is hit there.
void click(const QList<Tag> &tags, QPoint point, Timeline *t)
{
    for (int id : std::as_const(t->shown)) {
        const Tag *button = definition(tags, id);
        if (!button || button->first != DefineButton2)
            continue;
        QList<ButtonRecord> records;
        QList<std::pair<int, QList<Action>>> conditions;
        readButton(button->second, &records, &conditions);
        if (QTest::currentTestFailed())
            return;
        bool hit = false;
        for (const ButtonRecord &record : std::as_const(records)) {
            const Tag *shape = definition(tags, record.character);
            if (!(record.states & 8) || !shape || shape->first != DefineShape3)
                continue;
            QList<int> b;
            QColor fill;
            readShape(shape->second, &b, &fill);
            const QRect area = record.matrix.mapRect(QRect(QPoint(b[0], b[2]), QPoint(b[1], b[3])));
            hit = hit || area.contains(point * 20);
        }
        for (const auto &[condition, actions] : std::as_const(conditions)) {
            if (hit && condition & 0x0008) // over and down to over and up
                runActions(actions, t);
        }
    }
}

QByteArray littleEndian(const QList<qint16> &samples)
{
    QByteArray bytes(samples.size() * 2, Qt::Uninitialized);
    qToLittleEndian<qint16>(samples.constData(), samples.size(), bytes.data());
    return bytes;
}

// Everything after the 8-byte header, inflated; bodySize is what the header promises.
QByteArray zlibBody(const QByteArray &file, qint64 bodySize)
{
    QByteArray body(bodySize + 1, Qt::Uninitialized); // room to notice a longer stream
    uLongf size = uLongf(body.size());
    const QByteArray packed = file.mid(8);
    if (uncompress(reinterpret_cast<Bytef *>(body.data()), &size,
                   reinterpret_cast<const Bytef *>(packed.constData()),
                   uLong(packed.size())) != Z_OK)
        return {};
    body.resize(qsizetype(size));
    return body;
}

// The body of a ZWS file as players read it: the LZMA properties at 12, the stream from 17 on,
// bodySize bytes of output. Rebuilt as a .lzma file with that size for liblzma.
QByteArray lzmaBody(const QByteArray &file, qint64 bodySize)
{
    QByteArray alone = file.mid(12, 5);
    alone.resize(13);
    qToLittleEndian<quint64>(quint64(bodySize), alone.data() + 5);
    alone += file.mid(17);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
        return {};
    QByteArray body(bodySize + 1, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<const uint8_t *>(alone.constData());
    stream.avail_in = size_t(alone.size());
    stream.next_out = reinterpret_cast<uint8_t *>(body.data());
    stream.avail_out = size_t(body.size());
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    body.resize(body.size() - qsizetype(stream.avail_out));
    lzma_end(&stream);
    return result == LZMA_STREAM_END ? body : QByteArray();
}

// A gradient fill as the writer is to write it from a QLinearGradient.
void compareGradient(const Fill &fill, const QLinearGradient &gradient)
{
    QCOMPARE(fill.type, int(LinearGradient));
    const QGradient::Spread spread = gradient.spread();
    QCOMPARE(fill.spread, spread == QGradient::ReflectSpread  ? 1
                          : spread == QGradient::RepeatSpread ? 2
                                                              : 0);
    // The middle line of the gradient's square runs from the gradient's start to its end.
    const QPointF from = gradientPoint(fill.matrix, -16384), to = gradientPoint(fill.matrix, 16384);
    QVERIFY2((from - gradient.start()).manhattanLength() < 0.1,
             qPrintable(QString::number(from.x())));
    QVERIFY2((to - gradient.finalStop()).manhattanLength() < 0.1,
             qPrintable(QString::number(to.x())));
    const QTransform &m = fill.matrix;
    QVERIFY(qAbs(m.m11() * m.m22() - m.m12() * m.m21()) > 1e-6); // the colours spread both ways
    const QGradientStops stops = gradient.stops();
    QCOMPARE(fill.stops.size(), stops.size());
    for (int i = 0; i < stops.size(); ++i) {
        QCOMPARE(fill.stops[i].first, qRound(stops[i].first * 255));
        QCOMPARE(fill.stops[i].second.rgba(), stops[i].second.rgba());
    }
}

// Bounds in twips that hold the path and little more: quadratic control points may reach a
// little beyond a curve, never short of it.
bool fits(const QList<int> &bounds, const QPainterPath &path)
{
    const QRectF box = path.boundingRect();
    return bounds[0] <= qRound(box.left() * 20) && bounds[1] >= qRound(box.right() * 20) &&
           bounds[2] <= qRound(box.top() * 20) && bounds[3] >= qRound(box.bottom() * 20) &&
           bounds[1] - bounds[0] <= box.width() * 20 * 1.02 + 1 &&
           bounds[3] - bounds[2] <= box.height() * 20 * 1.02 + 1;
}

// The points an outline goes through in twips, each once where it stops there twice running.
QList<QPoint> corners(const QList<Edge> &edges)
{
    QList<QPoint> points;
    for (const Edge &edge : edges) {
        if (points.isEmpty() || points.last() != edge.to)
            points << edge.to;
    }
    return points;
}

QList<QPoint> corners(const QPainterPath &path)
{
    QList<QPoint> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPoint point = (QPointF(path.elementAt(i)) * 20).toPoint();
        if (points.isEmpty() || points.last() != point)
            points << point;
    }
    return points;
}

QPainterPath polygon(const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

} // namespace

class TestSwfWriter : public QObject
{
    Q_OBJECT
private slots:
    void solidColour();
    void shapes_data();
    void shapes();
    void placement_data();
    void placement();
    void gradientShapes_data();
    void gradientShapes();
    void morphShapes_data();
    void morphShapes();
    void ratiosAndBlurs_data();
    void ratiosAndBlurs();
    void sound_data();
    void sound();
    void actionBytes_data();
    void actionBytes();
    void loadAndSend_data();
    void loadAndSend();
    void popUps_data();
    void popUps();
    void demoMovies_data();
    void demoMovies();
    void realSizeMovies_data();
    void realSizeMovies();
    void cpuMovies_data();
    void cpuMovies();
};

void TestSwfWriter::solidColour()
{
    QList<Tag> tags;
    readMovie(boxMovie(QColor(0, 128, 255), QColor(255, 200, 0)), QSize(400, 300), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags.size(), 5);
    QCOMPARE(tags[1], Tag(SetBackgroundColor, rgb(QColor(0, 128, 255))));
    QCOMPARE(tags[2].first, int(DefineShape3));
    QList<int> bounds;
    QColor fill;
    readShape(tags[2].second, &bounds, &fill);
    QCOMPARE(bounds, (QList<int>{2000, 6000, 1500, 4500}));
    QCOMPARE(fill, QColor(255, 200, 0));
    QCOMPARE(tags[3].first, int(PlaceObject2));
    QCOMPARE(tags[4].first, int(ShowFrame));
}

void TestSwfWriter::shapes_data()
{
    QTest::addColumn<QPainterPath>("path");
    QPainterPath rect, ellipse, open, overlapping, holed;
    rect.addRect(-10.5, 20, 30, 40.25);
    ellipse.addEllipse(QPointF(200, 100), 180, 90);
    open.moveTo(10, 10);
    open.lineTo(50, 10);
    open.lineTo(30, 40);
    overlapping.setFillRule(Qt::WindingFill);
    overlapping.addRect(0, 0, 100, 100);
    overlapping.addEllipse(50, 50, 100, 100);
    holed.addEllipse(0, 0, 100, 100);
    holed.addEllipse(25, 25, 50, 50);
    QTest::newRow("rectangle") << rect;
    QTest::newRow("ellipse") << ellipse;
    QTest::newRow("open outline") << open;
    QTest::newRow("winding fill") << overlapping;
    QTest::newRow("ring") << holed;
}

void TestSwfWriter::shapes()
{
    QFETCH(QPainterPath, path);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    swf.defineShape(path, QColor(10, 20, 30, 40));
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QList<int> bounds;
    QColor fill;
    readShape(tags[2].second, &bounds, &fill);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fill, QColor(10, 20, 30, 40));
    // The quadratic control points may reach a little beyond the curve, never short of it.
    const QRectF box = path.boundingRect();
    QVERIFY(bounds[0] <= qRound(box.left() * 20) && bounds[1] >= qRound(box.right() * 20));
    QVERIFY(bounds[2] <= qRound(box.top() * 20) && bounds[3] >= qRound(box.bottom() * 20));
    QVERIFY(bounds[1] - bounds[0] <= box.width() * 20 * 1.02 + 1);
    QVERIFY(bounds[3] - bounds[2] <= box.height() * 20 * 1.02 + 1);
}

void TestSwfWriter::placement_data()
{
    QTest::addColumn<QTransform>("matrix");
    QTest::newRow("identity") << QTransform();
    QTest::newRow("translated") << QTransform::fromTranslate(12.35, -3.5);
    QTest::newRow("scaled") << QTransform::fromScale(2, 0.5);
    QTest::newRow("rotated") << QTransform().translate(275, 200).rotate(30);
}

void TestSwfWriter::placement()
{
    QFETCH(QTransform, matrix);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    QPainterPath path;
    path.addRect(0, 0, 10, 10);
    const int id = swf.defineShape(path, Qt::red);
    swf.place(id, 3, matrix);
    swf.showFrame();
    swf.move(3, matrix);
    swf.showFrame();
    swf.remove(3);
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags.size(), 9);

    const auto compareMatrix = [&](const QByteArray &bytes, int at) {
        qint64 bit = at * 8;
        const QTransform read = readMatrix(bytes, bit);
        QCOMPARE((bit + 7) / 8, qint64(bytes.size()));
        for (qreal difference : {read.m11() - matrix.m11(), read.m12() - matrix.m12(),
                                 read.m21() - matrix.m21(), read.m22() - matrix.m22()})
            QVERIFY(qAbs(difference) <= 1 / 65536.0);
        QVERIFY(qAbs(read.dx() - matrix.dx()) <= 0.025 && qAbs(read.dy() - matrix.dy()) <= 0.025);
    };
    const QByteArray placed = tags[3].second;
    QCOMPARE(tags[3].first, int(PlaceObject2));
    QCOMPARE(int(placed[0]), 0x06); // character and matrix
    QCOMPARE(u16(placed, 1), 3);
    QCOMPARE(u16(placed, 3), id);
    compareMatrix(placed, 5);
    const QByteArray moved = tags[5].second;
    QCOMPARE(tags[5].first, int(PlaceObject2));
    QCOMPARE(int(moved[0]), 0x05); // matrix, moves
    QCOMPARE(u16(moved, 1), 3);
    compareMatrix(moved, 3);
    QCOMPARE(tags[7], Tag(RemoveObject2, QByteArray("\x03\x00", 2)));
}

void TestSwfWriter::gradientShapes_data()
{
    QTest::addColumn<QLinearGradient>("gradient");
    QLinearGradient across(10, 0, 110, 0);
    across.setStops({{0, Qt::red}, {1, Qt::blue}});
    QLinearGradient diagonal(5, 5, 80, 120);
    diagonal.setStops(
        {{0, QColor(10, 200, 30, 0)}, {0.3, QColor(255, 255, 0, 128)}, {1, Qt::black}});
    diagonal.setSpread(QGradient::ReflectSpread);
    QLinearGradient upward(50, 100, 50, 0);
    QGradientStops rainbow;
    for (int i = 0; i < 15; ++i)
        rainbow.append({i / 14.0, QColor::fromHsv(i * 24, 255, 255, 255 - i)});
    upward.setStops(rainbow);
    upward.setSpread(QGradient::RepeatSpread);
    QTest::newRow("two stops across") << across;
    QTest::newRow("diagonal, alpha, reflected") << diagonal;
    QTest::newRow("fifteen stops upward, repeated") << upward;
}

void TestSwfWriter::gradientShapes()
{
    QFETCH(QLinearGradient, gradient);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    QPainterPath path;
    path.addEllipse(0, 0, 120, 130);
    const int id = swf.defineShape(path, gradient);
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags[2].first, int(DefineShape3));
    QCOMPARE(u16(tags[2].second, 0), id);
    QList<int> bounds;
    Fill fill;
    QList<Edge> edges;
    readShape(tags[2].second, &bounds, &fill, &edges);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(fits(bounds, path));
    compareGradient(fill, gradient);
}

void TestSwfWriter::morphShapes_data()
{
    QTest::addColumn<QPainterPath>("start");
    QTest::addColumn<QPainterPath>("end");
    QTest::addColumn<bool>("straight"); // no curves
    QTest::addColumn<bool>("gradient"); // or a colour
    QPainterPath wide, tall, round, narrow;
    wide.addRect(10, 10, 200, 100);
    tall.addRect(300, 50, 80, 300);
    round.addEllipse(QPointF(200, 200), 150, 150);
    narrow.addEllipse(QPointF(300, 180), 40, 190);
    const QPainterPath pentagon = polygon({{100, 20}, {180, 80}, {150, 170}, {50, 170}, {20, 80}});
    const QPainterPath skewed = polygon({{300, 10}, {500, 60}, {520, 390}, {260, 300}, {280, 80}});
    // Two of the start's points are one: the edge between them is empty, yet has its partner.
    const QPainterPath triangle = polygon({{10, 10}, {100, 10}, {100, 10}, {10, 90}});
    const QPainterPath square = polygon({{10, 10}, {90, 10}, {90, 90}, {10, 90}});
    QTest::newRow("rectangles, colours") << wide << tall << true << false;
    QTest::newRow("polygons, gradients") << pentagon << skewed << true << true;
    QTest::newRow("an empty edge") << triangle << square << true << false;
    QTest::newRow("ellipses, gradients") << round << narrow << false << true;
}

void TestSwfWriter::morphShapes()
{
    QFETCH(QPainterPath, start);
    QFETCH(QPainterPath, end);
    QFETCH(bool, straight);
    QFETCH(bool, gradient);
    const QColor from(250, 20, 30, 200), to(10, 40, 240);
    QLinearGradient across(0, 0, 100, 0), down(50, 10, 60, 200);
    across.setStops({{0, from}, {0.4, Qt::white}, {1, to}});
    down.setStops({{0.2, to}, {0.5, QColor(0, 0, 0, 50)}, {0.9, from}});
    across.setSpread(QGradient::ReflectSpread);
    down.setSpread(QGradient::ReflectSpread);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    const int id = gradient ? swf.defineMorphShape(start, end, across, down)
                            : swf.defineMorphShape(start, end, from, to);
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags[2].first, int(DefineMorphShape));
    QCOMPARE(u16(tags[2].second, 0), id);
    MorphEnd first, last;
    readMorphShape(tags[2].second, &first, &last);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(fits(first.bounds, start));
    QVERIFY(fits(last.bounds, end));
    if (straight) {
        QCOMPARE(corners(first.edges), corners(start));
        QCOMPARE(corners(last.edges), corners(end));
    }
    if (gradient) {
        compareGradient(first.fill, across);
        compareGradient(last.fill, down);
    } else {
        QCOMPARE(first.fill.type, int(Solid));
        QCOMPARE(first.fill.colour.rgba(), from.rgba());
        QCOMPARE(last.fill.colour.rgba(), to.rgba());
    }
}

void TestSwfWriter::ratiosAndBlurs_data()
{
    // The last tag of a movie with a morph shape, id 1, in its one frame.
    QTest::addColumn<QByteArray>("movie");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("hex");
    const auto movie = [](const std::function<void(SwfWriter &, int)> &act) {
        SwfWriter swf(QSize(550, 400), 12, Qt::black);
        QPainterPath small, big;
        small.addRect(0, 0, 10, 10);
        big.addRect(0, 0, 20, 20);
        act(swf, swf.defineMorphShape(small, big, Qt::red, Qt::blue));
        swf.showFrame();
        return swf.bytes();
    };
    // Flags (ratio 10, matrix 04, character 02, move 01), for PlaceObject3 a second byte with
    // the filter list (01); the depth; the character; the matrix, here the identity or a move by 20
    // and 40 twips; the ratio; the filters: their count, and each one's id (blur 1), its width and
    // height in 16.16 fixed point and its passes in the top 5 bits.
    // clang-format off
    QTest::newRow("placeMorph")
        << movie([](SwfWriter &swf, int id) {
            swf.placeMorph(id, 2, QTransform::fromTranslate(1, 2), 0x1234); })
        << int(PlaceObject2) << QByteArray("16 0200 0100 0e5140 3412");
    QTest::newRow("moveRatio")
        << movie([](SwfWriter &swf, int id) {
            swf.placeMorph(id, 2, {}, 0);
            swf.moveRatio(2, 65535); })
        << int(PlaceObject2) << QByteArray("11 0200 ffff");
    QTest::newRow("placeBlurred")
        << movie([](SwfWriter &swf, int id) { swf.placeBlurred(id, 3, {}, QSizeF(10, 4.5), 3); })
        << int(PlaceObject3) << QByteArray("06 01 0300 0100 0200 01 01 00000a00 00800400 18");
    QTest::newRow("placeBlurred at a ratio")
        << movie([](SwfWriter &swf, int id) {
            swf.placeBlurred(id, 3, {}, QSizeF(2, 2), 1, 32768); })
        << int(PlaceObject3)
        << QByteArray("16 01 0300 0100 0200 0080 01 01 00000200 00000200 08");
    // clang-format on
}

void TestSwfWriter::ratiosAndBlurs()
{
    QFETCH(QByteArray, movie);
    QFETCH(int, code);
    QFETCH(QByteArray, hex);
    QList<Tag> tags;
    readMovie(movie, QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags.last().first, int(ShowFrame));
    const Tag &tag = tags[tags.size() - 2];
    QCOMPARE(tag.first, code);
    QCOMPARE(tag.second.toHex(' '), QByteArray::fromHex(hex).toHex(' '));
    // The placement reads back the same way as a whole.
    QMap<int, Placed> stage;
    for (const Tag &t : std::as_const(tags)) {
        if (t.first == PlaceObject2 || t.first == PlaceObject3)
            place(t, &stage);
    }
    QCOMPARE(stage.size(), 1);
}

void TestSwfWriter::sound_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("format");
    // 7 bytes before the samples: 27 samples make the largest tag with the short header.
    QTest::newRow("short tag, 11025 Hz") << 27 << 11025 << 0x36;
    QTest::newRow("long tag, 22050 Hz") << 28 << 22050 << 0x3a;
    QTest::newRow("44100 Hz") << 4410 << 44100 << 0x3e;
}

void TestSwfWriter::sound()
{
    QFETCH(int, samples);
    QFETCH(int, rate);
    QFETCH(int, format);
    QList<qint16> pcm(samples);
    for (int i = 0; i < samples; ++i)
        pcm[i] = qint16(i * 1000 - 12345);
    SwfWriter swf(QSize(550, 400), 12, Qt::black);
    const int id = swf.defineSound(pcm, rate);
    swf.startSound(id);
    swf.soundStreamHead(rate, samples);
    swf.soundStreamBlock(pcm);
    swf.showFrame();
    QList<Tag> tags;
    readMovie(swf.bytes(), QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    const QByteArray body = tags[2].second;
    QCOMPARE(tags[2].first, int(DefineSound));
    QCOMPARE(body.size(), 7 + 2 * samples);
    QCOMPARE(u16(body, 0), id);
    QCOMPARE(int(quint8(body[2])), format);
    QCOMPARE(u32(body, 3), qint64(samples));
    for (int i = 0; i < samples; ++i)
        QCOMPARE(qint16(u16(body, 7 + 2 * i)), pcm[i]);
    QCOMPARE(tags[3], Tag(StartSound, QByteArray("\x01\x00\x00", 3)));
    // The same format streamed: 4 reserved bits and how to play it, how it is stored, the
    // samples per block.
    QByteArray head(4, '\0');
    head[0] = char(format & 0x0f);
    head[1] = char(format);
    qToLittleEndian<quint16>(quint16(samples), head.data() + 2);
    QCOMPARE(tags[4], Tag(SoundStreamHead2, head));
    QCOMPARE(tags[5], Tag(SoundStreamBlock, littleEndian(pcm)));
}

void TestSwfWriter::actionBytes_data()
{
    // Records as the format lays them out, the end mark last; "a" is 61, "_blank" is
    // 5f 62 6c 61 6e 6b.
    QTest::addColumn<QByteArray>("actions");
    QTest::addColumn<QByteArray>("hex");
    using Method = SwfActions::Method;
    SwfActions back;
    const SwfActions::Label top = back.newLabel();
    back.mark(top).stop().jump(top);
    const SwfActions push = SwfActions().push("a").pushUndefined().getVariable();
    const SwfActions load = SwfActions().getUrl2(Method::None, true, true);
    const SwfActions get = SwfActions().getUrl2(Method::Get, false, false);
    const SwfActions oneByte =
        SwfActions().setVariable().stringAdd().equals2().logicalNot().typeOf().play().stop();
    // clang-format off
    QTest::newRow("getURL")        << SwfActions().getUrl("a", "_blank").bytes()
                                   << QByteArray("83 0900 61 00 5f626c616e6b 00  00");
    QTest::newRow("push")          << push.bytes()
                                   << QByteArray("96 0300 00 61 00  96 0100 03  1c  00");
    QTest::newRow("loadVariables") << load.bytes() << QByteArray("9a 0100 c0  00");
    QTest::newRow("getURL2, GET")  << get.bytes() << QByteArray("9a 0100 01  00");
    QTest::newRow("gotoAndPlay")   << SwfActions().gotoFrame(258).play().bytes()
                                   << QByteArray("81 0200 0201  06  00");
    QTest::newRow("jump back")     << back.bytes() << QByteArray("07  99 0200 faff  00");
    QTest::newRow("no operands")   << oneByte.bytes() << QByteArray("1d 21 49 12 44 06 07  00");
    // clang-format on
}

void TestSwfWriter::actionBytes()
{
    QFETCH(QByteArray, actions);
    QFETCH(QByteArray, hex);
    QCOMPARE(actions.toHex(' '), QByteArray::fromHex(hex).toHex(' '));
}

void TestSwfWriter::loadAndSend_data()
{
    QTest::addColumn<QString>("dataUrl");
    QTest::addColumn<QString>("reportUrl");
    QTest::addColumn<QString>("secret");
    // clang-format off
    QTest::newRow("absolute")  << "http://127.0.0.1:8000/data.txt"
                               << "http://127.0.0.2:8000/report?secret=" << "abc123";
    QTest::newRow("relative")  << "data.txt" << "http://127.0.0.1:8000/report?s=" << "42";
    QTest::newRow("not ASCII") << "http://127.0.0.1:8000/données.txt"
                               << "http://127.0.0.1:8000/r?s=" << "clé";
    // clang-format on
}

void TestSwfWriter::loadAndSend()
{
    QFETCH(QString, dataUrl);
    QFETCH(QString, reportUrl);
    QFETCH(QString, secret);
    QList<Tag> tags;
    readMovie(ProbeMovie::loadAndSend(dataUrl, reportUrl), ProbeMovie::Stage, 24, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags[1], Tag(SetBackgroundColor, rgb(ProbeMovie::Background)));
    const QList<QList<Tag>> frames = framesOf(tags);
    const QString load = QStringLiteral("loadVariables ") + dataUrl + " _root";

    // Until the variables arrive it keeps looking, and asks for nothing more.
    Timeline t;
    tick(frames, &t, 20);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.requests, QStringList{load});
    QVERIFY(t.playing);
    QVERIFY(t.shown.isEmpty());

    t.variables.insert(QStringLiteral("secret"), secret);
    tick(frames, &t, 20);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.requests, (QStringList{load, "loadVariables " + reportUrl + secret + " _root"}));
    QVERIFY(!t.playing);
    // The whole stage shows that it was sent.
    QCOMPARE(t.shown.size(), 1);
    const Tag *shape = definition(tags, t.shown.first());
    QVERIFY(shape && shape->first == DefineShape3);
    QList<int> bounds;
    QColor fill;
    readShape(shape->second, &bounds, &fill);
    QCOMPARE(bounds, (QList<int>{0, 8000, 0, 6000}));
    QCOMPARE(fill, ProbeMovie::Sent);
}

void TestSwfWriter::popUps_data()
{
    QTest::addColumn<QByteArray>("movie");
    QTest::addColumn<bool>("onClick");
    const QString url = QStringLiteral("http://127.0.0.2:8000/page?a=1&b=2");
    QTest::newRow("at start") << ProbeMovie::popUpAtStart(url) << false;
    QTest::newRow("on click") << ProbeMovie::popUpOnClick(url) << true;
}

void TestSwfWriter::popUps()
{
    QFETCH(QByteArray, movie);
    QFETCH(bool, onClick);
    const QString opens = QStringLiteral("getURL http://127.0.0.2:8000/page?a=1&b=2 _blank");
    QList<Tag> tags;
    readMovie(movie, ProbeMovie::Stage, 24, &tags);
    if (QTest::currentTestFailed())
        return;
    const QList<QList<Tag>> frames = framesOf(tags);
    Timeline t;
    tick(frames, &t, 20);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.requests, onClick ? QStringList() : QStringList{opens});
    QVERIFY(!t.playing);

    // Clicks in the middle and near two corners of the stage.
    for (QPoint point : {QPoint(200, 150), QPoint(1, 1), QPoint(399, 299)})
        click(tags, point, &t);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.requests, onClick ? (QStringList{opens, opens, opens}) : QStringList{opens});
}

void TestSwfWriter::demoMovies_data()
{
    QTest::addColumn<int>("index");
    const QList<MovieEntry> &rows = MovieTable::rows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(qPrintable(rows[i].RemotePath)) << i;
}

void TestSwfWriter::demoMovies()
{
    QFETCH(int, index);
    // The empty segment of the remote path is no folder.
    QFile file(
        QDir::cleanPath(QStringLiteral(DEMO_DIR "/") + MovieTable::rows().at(index).RemotePath));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() < 30 * 1024);
    QList<Tag> tags;
    readMovie(bytes, QSize(550, 400), 12, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags[1], Tag(SetBackgroundColor, rgb(MovieColour::of(index))));

    int frames = 0, shapes = 0, soundsStarted = 0;
    for (const Tag &tag : std::as_const(tags)) {
        if (tag.first == ShowFrame)
            ++frames;
        if (tag.first == StartSound && frames == 0)
            ++soundsStarted;
        if (tag.first == DefineShape3) {
            QList<int> bounds;
            QColor fill;
            readShape(tag.second, &bounds, &fill);
            if (QTest::currentTestFailed())
                return;
            ++shapes;
        }
    }
    QCOMPARE(frames, 24);
    QCOMPARE(shapes, 5);
    QCOMPARE(soundsStarted, 1);
}

void TestSwfWriter::realSizeMovies_data()
{
    QTest::addColumn<SwfWriter::Compression>("compression");
    QTest::addColumn<QByteArray>("header"); // signature and version
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("minRatio"); // compressed size over inflated size
    QTest::addColumn<double>("maxRatio");
    using C = SwfWriter::Compression;
    // Players read LZMA from version 13 on. Real cartoons' sound shrinks little: deflate leaves
    // more than half of it.
    QTest::newRow("cws") << C::Zlib << QByteArray("CWS\x0a") << 7 << 0.5 << 0.65;
    QTest::newRow("zws") << C::Lzma << QByteArray("ZWS\x0d") << 100 << 0.4 << 0.6;
}

void TestSwfWriter::realSizeMovies()
{
    QFETCH(SwfWriter::Compression, compression);
    QFETCH(QByteArray, header);
    QFETCH(int, row);
    QFETCH(double, minRatio);
    QFETCH(double, maxRatio);
    constexpr qint64 Requested = 1000000;
    constexpr int SampleRate = 44100, FramesPerSecond = 12;
    const QByteArray file = RealSizeMovie::build(row, Requested, compression);
    QVERIFY(file.size() > 17);
    QCOMPARE(file.left(4), header);
    const qint64 length = u32(file, 4);
    QVERIFY2(qAbs(length - Requested) <= Requested / 50, qPrintable(QString::number(length)));
    const double ratio = double(file.size()) / length;
    QVERIFY2(ratio >= minRatio && ratio <= maxRatio, qPrintable(QString::number(ratio)));

    QByteArray body;
    if (compression == SwfWriter::Compression::Zlib) {
        body = zlibBody(file, length - 8);
    } else {
        // The compressed length counts the stream after the 5 properties bytes.
        QCOMPARE(u32(file, 8), qint64(file.size()) - 17);
        body = lzmaBody(file, length - 8);
    }
    QCOMPARE(body.size(), length - 8);
    QVERIFY(RealSizeMovie::build(row, Requested, compression) == file);

    // Read as the uncompressed movie it holds; the header was checked above.
    QList<Tag> tags;
    readMovie("FWS\x0a" + file.mid(4, 4) + body, QSize(550, 400), FramesPerSecond, &tags);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tags[1], Tag(SetBackgroundColor, rgb(MovieColour::of(row))));
    const QList<QList<Tag>> frames = framesOf(tags);
    QVERIFY(!frames.isEmpty());

    // Before the first frame's end: the stream's head, 44100 Hz 16-bit mono uncompressed
    // little-endian samples, a twelfth of a second in each block; and, placed deepest, a
    // rectangle over the whole stage in the row's colour.
    const int samplesPerFrame = SampleRate / FramesPerSecond;
    QByteArray head("\x0e\x3e\0\0", 4);
    qToLittleEndian<quint16>(quint16(samplesPerFrame), head.data() + 2);
    QVERIFY(frames[0].contains(Tag(SoundStreamHead2, head)));
    int lowestDepth = INT_MAX, background = 0;
    for (const Tag &tag : frames[0]) {
        if (tag.first == PlaceObject2 && u16(tag.second, 1) < lowestDepth) {
            lowestDepth = u16(tag.second, 1);
            background = u16(tag.second, 3);
        }
    }
    const Tag *shape = definition(tags, background);
    QVERIFY(shape && shape->first == DefineShape3);
    QList<int> bounds;
    QColor fill;
    readShape(shape->second, &bounds, &fill);
    QCOMPARE(bounds, (QList<int>{0, 550 * 20, 0, 400 * 20}));
    QCOMPARE(fill.rgba(), MovieColour::of(row).rgba());

    // One block in every frame, full but for the last; the samples quiet enough to go unheard.
    int peak = 0;
    for (int i = 0; i < frames.size(); ++i) {
        QList<QByteArray> blocks;
        for (const Tag &tag : frames[i]) {
            if (tag.first == SoundStreamBlock)
                blocks << tag.second;
        }
        QCOMPARE(blocks.size(), 1);
        const QByteArray &block = blocks[0];
        QVERIFY(block.size() % 2 == 0 && block.size() <= 2 * samplesPerFrame);
        if (i < frames.size() - 1)
            QCOMPARE(block.size(), 2 * samplesPerFrame);
        for (int at = 0; at < block.size(); at += 2)
            peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(block.constData() + at))));
    }
    QVERIFY2(peak > 0 && peak <= 256, qPrintable(QString::number(peak)));
}

void TestSwfWriter::cpuMovies_data()
{
    QTest::addColumn<QByteArray>("movie");
    QTest::addColumn<int>("framesPerSecond");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("morph"); // a blurred morph shape beside a shape with a gradient
    QTest::newRow("moving at 24") << CpuMovies::moving(24) << 24 << 48 << false;
    QTest::newRow("moving at 60") << CpuMovies::moving(60) << 60 << 120 << false;
    QTest::newRow("morphing at 24") << CpuMovies::morphing(24) << 24 << 48 << true;
    QTest::newRow("still at 24") << CpuMovies::still(24) << 24 << 1 << true;
}

void TestSwfWriter::cpuMovies()
{
    QFETCH(QByteArray, movie);
    QFETCH(int, framesPerSecond);
    QFETCH(int, frames);
    QFETCH(bool, morph);
    QList<Tag> tags;
    readMovie(movie, CpuMovies::Stage, framesPerSecond, &tags);
    if (QTest::currentTestFailed())
        return;
    const QList<QList<Tag>> byFrame = framesOf(tags);
    QCOMPARE(byFrame.size(), frames);
    QVERIFY(CpuMovies::moving(framesPerSecond) == CpuMovies::moving(framesPerSecond));

    // What crosses the changing row, frame by frame: all of it on stage.
    const QRectF stageArea(QPointF(0, 0), CpuMovies::Stage);
    QMap<int, Placed> stage;
    QList<QList<Placed>> crossing;
    for (const QList<Tag> &frame : byFrame) {
        for (const Tag &tag : frame) {
            if (tag.first == PlaceObject2 || tag.first == PlaceObject3)
                place(tag, &stage);
            QVERIFY(tag.first != RemoveObject2);
        }
        crossing.append(QList<Placed>());
        int morphs = 0, gradients = 0;
        for (const Placed &placed : std::as_const(stage)) {
            const QRectF bounds = stageBounds(tags, placed);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(stageArea.contains(bounds), qPrintable(QString::number(bounds.left())));
            if (bounds.top() < CpuMovies::ChangingRow && bounds.bottom() > CpuMovies::ChangingRow)
                crossing.last() << placed;
            const Tag *shape = definition(tags, placed.character);
            if (shape->first == DefineMorphShape) {
                MorphEnd start, end;
                readMorphShape(shape->second, &start, &end);
                morphs += start.fill.type == LinearGradient && placed.filters.size() == 1;
            } else {
                QList<int> b;
                Fill fill;
                QList<Edge> edges;
                readShape(shape->second, &b, &fill, &edges);
                gradients += fill.type == LinearGradient;
            }
        }
        QCOMPARE(morphs, int(morph));
        QCOMPARE(gradients, int(morph));
        QVERIFY(!crossing.last().isEmpty());
    }
    // Every frame draws the row anew, the first after the last too, unless the movie stands.
    for (int i = 0; i < frames && frames > 1; ++i)
        QVERIFY2(crossing[i] != crossing[(i + 1) % frames], qPrintable(QString::number(i)));
    Timeline t;
    tick(byFrame, &t, 3);
    QCOMPARE(t.playing, frames > 1);
}

QTEST_GUILESS_MAIN(TestSwfWriter)
#include "tst_swfwriter.moc"
