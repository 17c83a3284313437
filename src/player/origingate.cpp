/*
 * Answers whether a movie may fetch an address by comparing origins, then by the other site's
 * policy. Where decide can't answer at once, the request joins a list for its site, and only the
 * first one there starts a download, whose end, good or bad, settles the whole list through
 * policyArrived. The outcome is kept, so a failed download refuses that site for as long as this
 * object lives.
 */
#include "player/origingate.h"

#include "player/crossdomainpolicy.h"
#include "player/webaddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

OriginGate::OriginGate(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

QUrl OriginGate::originOf(const QUrl &url)
{
    if (!isWebAddress(url) || url.host().isEmpty())
        return QUrl();
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host().toLower());
    // An http address without a port gets 80, so it equals the same host written with :80.
    origin.setPort(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    return origin;
}

void OriginGate::decide(const QUrl &address, QObject *context, std::function<void(bool)> verdict)
{
    const QUrl site = originOf(address);
    // This must come before the comparison below: two empty origins are equal and would be
    // admitted.
    if (site.isEmpty() || m_movieOrigin.isEmpty()) {
        verdict(false);
        return;
    }
    if (site == m_movieOrigin) {
        verdict(true);
        return;
    }
    if (m_policies.contains(site)) {
        verdict(judge(site, m_movieOrigin, address));
        return;
    }
    const bool first = !m_waiting.contains(site);
    // The movie's origin is stored with the request, as another movie may be playing when the
    // policy arrives.
    m_waiting[site].append(Waiter{context, m_movieOrigin, address, std::move(verdict)});
    if (first)
        fetchPolicy(site);
}

void OriginGate::fetchPolicy(const QUrl &site)
{
    QUrl address = site;
    address.setPath(QStringLiteral("/crossdomain.xml"));
    QNetworkRequest request(address);
    // The policy must come from the site itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(PolicyTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    auto tooBig = [reply] { return reply->bytesAvailable() > MaxPolicyBytes; };
    connect(reply, &QNetworkReply::readyRead, this, [reply, tooBig] {
        if (tooBig())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, site, tooBig] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        std::optional<QByteArray> policy;
        // A redirect left unfollowed ends without an error, so the status is checked too; the size
        // is checked again, since the last bytes may come with the end.
        if (reply->error() == QNetworkReply::NoError && status == 200 && !tooBig())
            policy = reply->readAll();
        policyArrived(site, policy);
    });
}

void OriginGate::policyArrived(const QUrl &site, const std::optional<QByteArray> &policy)
{
    // The policy is stored and the list taken before any verdict runs, so a verdict that calls
    // decide again finds the policy and leaves the list being walked alone.
    m_policies.insert(site, policy);
    const QList<Waiter> waiters = m_waiting.take(site);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.verdict(judge(site, waiter.movieOrigin, waiter.address));
    }
}

bool OriginGate::judge(const QUrl &site, const QUrl &movieOrigin, const QUrl &address)
{
    const std::optional<QByteArray> &policy = m_policies.value(site);
    if (policy && CrossDomainPolicy::allows(*policy, site, movieOrigin))
        return true;
    if (!m_refusalsLogged.contains(site)) {
        m_refusalsLogged.insert(site);
        qWarning().noquote() << "Refused a movie from" << movieOrigin.toString() << "access to"
                             << site.toString() << "(no crossdomain.xml admits it), first for"
                             << address.toString();
    }
    return false;
}
