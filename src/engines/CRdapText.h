#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

// An RDAP answer (a JSON object of a domain, an IP network, an AS number, or an error)
// as readable text, a "Label: value" line each: names, handles, status, dates, name
// servers, DNSSEC, the contacts by role, and remarks. Unknown members are left out.
class CRdapText
{
public:
    static QString render(const QJsonObject &answer);
    // The registrar's RDAP address an answer refers to: the first link with rel
    // "related", the RDAP media type and an HTTPS href; empty when there is none.
    static QUrl referral(const QJsonObject &answer);
};
