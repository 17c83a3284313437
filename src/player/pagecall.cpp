#include "player/pagecall.h"

#include "player/pagemessage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace
{

QString call(QLatin1String function, const QJsonArray &arguments = {})
{
    const QByteArray json = QJsonDocument(arguments).toJson(QJsonDocument::Compact); // [...]
    return function + QLatin1Char('(') + QString::fromUtf8(json.mid(1, json.size() - 2)) +
           QLatin1Char(')');
}

} // namespace

QString PageCall::load(int movie, const QUrl &address)
{
    return call(PageMessage::Load, {movie, address.toString(QUrl::FullyEncoded)});
}

QString PageCall::loadBytes(int movie, const QByteArray &bytes, const QUrl &source)
{
    return call(PageMessage::LoadBytes,
                {movie, QString::fromLatin1(bytes.toBase64()), source.toString()});
}

QString PageCall::loadFile(int movie, const QUrl &file)
{
    return call(PageMessage::LoadFile, {movie, file.toString()});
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
