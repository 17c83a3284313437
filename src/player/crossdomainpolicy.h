#pragma once

#include <QByteArray>
#include <QUrl>

// A site's /crossdomain.xml: which other sites' movies may read from it. Reads
// <allow-access-from domain="..."> entries ("*", "*.example.net", or a host) and honours
// <site-control permitted-cross-domain-policies="none">; a policy served over https admits only
// https movies unless an entry says secure="false".
class CrossDomainPolicy
{
public:
    // Whether the policy `xml`, served from `site`, lets a movie from `movieOrigin` read there.
    // Anything that is not a well-formed policy allows nothing.
    static bool allows(const QByteArray &xml, const QUrl &site, const QUrl &movieOrigin);
    // Whether a domain entry names the host.
    static bool domainMatches(const QString &domain, const QString &host);
};
