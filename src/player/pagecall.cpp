#include "player/pagecall.h"

#include "player/pagemessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

QString call(QLatin1String function, const QJsonArray &arguments = {})
{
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

QString PageCall::load(int movie, const QUrl &address, const MovieSaves &saves)
{
    return call(PageMessage::Load,
                {movie, address.toString(QUrl::FullyEncoded), savesObject(saves)});
}

QString PageCall::loadBytes(int movie, const QByteArray &bytes, const QUrl &source,
                            const MovieSaves &saves)
{
    return call(PageMessage::LoadBytes, {movie, QString::fromLatin1(bytes.toBase64()),
                                         source.toString(), savesObject(saves)});
}

QString PageCall::loadFile(int movie, const QUrl &file, const MovieSaves &saves)
{
    return call(PageMessage::LoadFile, {movie, file.toString(), savesObject(saves)});
}

QString PageCall::stopAndPrepare()
{
    return call(PageMessage::Stop) + QLatin1Char(';') + call(PageMessage::Prepare);
}

QString PageCall::warmUp(int movie, const QByteArray &bytes)
{
    return call(PageMessage::WarmUp, {movie, QString::fromLatin1(bytes.toBase64())});
}

QString PageCall::sizeShown()
{
    return call(PageMessage::SizeShown);
}
