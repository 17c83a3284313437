/*
 * Decides whether a site's cross-domain policy admits a movie from another origin. allows goes
 * through the XML's start elements once, insists on the policy root, and asks domainMatches to
 * compare each entry's domain with the movie's host.
 */
#include "player/crossdomainpolicy.h"

#include <QXmlStreamReader>

bool CrossDomainPolicy::domainMatches(const QString &domain, const QString &host)
{
    const QString name = domain.trimmed().toLower();
    const QString lowerHost = host.toLower();
    if (name == QLatin1String("*"))
        return true;
    if (name.startsWith(QLatin1String("*."))) {
        const QString parent = name.mid(2);
        // The added dot keeps the match to whole labels: "*.b.test" covers "a.b.test" and "b.test"
        // but not "ab.test".
        return lowerHost == parent || lowerHost.endsWith(QLatin1Char('.') + parent);
    }
    return !name.isEmpty() && name == lowerHost;
}

bool CrossDomainPolicy::allows(const QByteArray &xml, const QUrl &site, const QUrl &movieOrigin)
{
    const bool secureSite = site.scheme() == QLatin1String("https");
    const bool secureMovie = movieOrigin.scheme() == QLatin1String("https");
    QXmlStreamReader reader(xml);
    bool allowed = false;
    bool inPolicy = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!inPolicy) {
            if (name != QLatin1String("cross-domain-policy"))
                return false;
            inPolicy = true;
        } else if (name == QLatin1String("site-control")) {
            if (attributes.value(QLatin1String("permitted-cross-domain-policies")) ==
                QLatin1String("none"))
                return false;
        } else if (name == QLatin1String("allow-access-from")) {
            // A missing `secure` counts as true, so an https site admits only https movies unless
            // the entry says "false".
            const bool secureOnly =
                secureSite && attributes.value(QLatin1String("secure")) != QLatin1String("false");
            if (domainMatches(attributes.value(QLatin1String("domain")).toString(),
                              movieOrigin.host()) &&
                (!secureOnly || secureMovie))
                allowed = true;
        }
    }
    // Answered only at the end, because a later site-control of "none" or a syntax error cancels a
    // match already found.
    return allowed && !reader.hasError();
}
