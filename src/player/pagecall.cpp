/*
 * Builds the script text for each call into the player page and joins calls that must run in turn.
 * Arguments are written as JSON, which the page's script reads as plain literals, and binary data
 * travels as base64 text. Each result also records whether it starts a movie, a mark that joining
 * keeps.
 */
#include "player/pagecall.h"

#include "player/pagemessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace
{

QString call(QLatin1String function, const QJsonArray &arguments = {})
{
    // The array's brackets are cut off to leave an argument list: [7,"a"] becomes 7,"a", and an
    // empty array leaves nothing, as in playerStop(). JSON escaping keeps a quote or backslash
    // inside its string.
    const QByteArray json = QJsonDocument(arguments).toJson(QJsonDocument::Compact); // [...]
    return function + QLatin1Char('(') + QString::fromUtf8(json.mid(1, json.size() - 2)) +
           QLatin1Char(')');
}

QJsonObject savesObject(const MovieSaves &saves)
{
    QJsonObject entries;
    for (auto entry = saves.entries.cbegin(); entry != saves.entries.cend(); ++entry)
        entries.insert(entry.key(), QString::fromLatin1(entry.value().toBase64()));
    return {{QLatin1String("address"), saves.address.toString(QUrl::FullyEncoded)},
            {QLatin1String("entries"), entries},
            {QLatin1String("room"), saves.room}};
}

} // namespace

PageCall::PageCall(QString script, bool startsMovie)
    : m_script(std::move(script))
    , m_startsMovie(startsMovie)
{
}

PageCall PageCall::load(int movie, const QUrl &address, const MovieSaves &saves)
{
    return {
        call(PageMessage::Load, {movie, address.toString(QUrl::FullyEncoded), savesObject(saves)}),
        true};
}

PageCall PageCall::loadBytes(int movie, const QByteArray &bytes, const QUrl &source,
                             const MovieSaves &saves)
{
    return {call(PageMessage::LoadBytes, {movie, QString::fromLatin1(bytes.toBase64()),
                                          source.toString(), savesObject(saves)}),
            true};
}

PageCall PageCall::loadFile(int movie, const QUrl &file, const MovieSaves &saves)
{
    return {call(PageMessage::LoadFile, {movie, file.toString(), savesObject(saves)}), true};
}

PageCall PageCall::stopAndPrepare()
{
    return PageCall(call(PageMessage::Stop), false).then({call(PageMessage::Prepare), false});
}

PageCall PageCall::warmUp(int movie, const QByteArray &bytes)
{
    // Not marked as starting a movie, though it carries one: the mark is for the user's movies.
    return {call(PageMessage::WarmUp, {movie, QString::fromLatin1(bytes.toBase64())}), false};
}

PageCall PageCall::sizeShown()
{
    return {call(PageMessage::SizeShown), false};
}

PageCall PageCall::then(const PageCall &next) const
{
    // An empty side adds no separator, so a warm-up with no movie pending goes out unchanged.
    if (isEmpty())
        return next;
    if (next.isEmpty())
        return *this;
    // Nothing follows a movie's call but the warm-up, which leaves a movie be.
    return {m_script + QLatin1Char(';') + next.m_script, m_startsMovie || next.m_startsMovie};
}
