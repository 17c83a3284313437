#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// Which web addresses a movie may fetch: those of its own origin (scheme, host and port), and
// those of another origin whose /crossdomain.xml admits the movie's host. Anything else would
// let a movie read whatever the user's machine reaches (local services, the router, an
// intranet) and send it on. Each origin's policy is fetched once per run, bounded in size and
// time; nothing but the policy is ever asked of an origin before it admits the movie. Each
// refused origin is logged once.
class OriginGate : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 MaxPolicyBytes = 64 * 1024;
    static constexpr int PolicyTimeoutMs = 10000;

    explicit OriginGate(QNetworkAccessManager *network, QObject *parent = nullptr);

    // The playing movie's origin; empty when no movie plays, which admits nothing.
    void setMovieOrigin(const QUrl &origin) { m_movieOrigin = originOf(origin); }

    // Calls `verdict` with whether the movie may fetch `address`: at once when that is known,
    // else when the other origin's policy has arrived, and never once `context` is gone.
    void decide(const QUrl &address, QObject *context, std::function<void(bool)> verdict);

    // scheme://host:port, the port always written out.
    static QUrl originOf(const QUrl &url);

private:
    struct Waiter {
        QPointer<QObject> context;
        QUrl movieOrigin;
        QUrl address;
        std::function<void(bool)> verdict;
    };

    void fetchPolicy(const QUrl &site);
    void policyArrived(const QUrl &site, const std::optional<QByteArray> &policy);
    bool judge(const QUrl &site, const QUrl &movieOrigin, const QUrl &address);

    QNetworkAccessManager *m_network;
    QUrl m_movieOrigin;
    // Policies fetched so far, by site; empty where a site had none (or a broken one).
    QHash<QUrl, std::optional<QByteArray>> m_policies;
    QHash<QUrl, QList<Waiter>> m_waiting;
    QSet<QUrl> m_refusalsLogged;
};
