#pragma once

#include <QString>
#include <optional>

class CWhoisWrapper;

// The receiver of a whois query. Every query ends with exactly one CWhoisGetResult
// followed by one CWhoisQueryEnd; both arrive on the thread that started the query (the
// main thread), and neither arrives after cancelWhois.
class CWhoisDelegate
{
public:
    virtual ~CWhoisDelegate() = default;
    // The server's answer, a failure text, or nothing when the answer is not UTF-8.
    virtual void CWhoisGetResult(CWhoisWrapper *whois, const std::optional<QString> &result)
    {
        Q_UNUSED(whois) Q_UNUSED(result)
    }
    virtual void CWhoisQueryEnd(CWhoisWrapper *whois) { Q_UNUSED(whois) }
};
