#pragma once

#include <QString>

class CWhoisWrapper;

// The receiver of a whois query. Every query ends with exactly one CWhoisGetResult
// followed by one CWhoisQueryEnd; both arrive on the thread that started the query (the
// main thread), and neither arrives after cancelWhois.
class CWhoisDelegate
{
public:
    virtual ~CWhoisDelegate() = default;
    // A server is about to be asked: the one chosen, the default one, or the one the
    // default server referred to.
    virtual void CWhoisAskServer(CWhoisWrapper *whois, const QString &server, bool referred)
    {
        Q_UNUSED(whois) Q_UNUSED(server) Q_UNUSED(referred)
    }
    // The server's answer or a failure text (CWhoisWrapper::queryFailed tells which).
    virtual void CWhoisGetResult(CWhoisWrapper *whois, const QString &result)
    {
        Q_UNUSED(whois) Q_UNUSED(result)
    }
    virtual void CWhoisQueryEnd(CWhoisWrapper *whois) { Q_UNUSED(whois) }
};
