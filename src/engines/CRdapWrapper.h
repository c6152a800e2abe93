#pragma once

#include "CHttpFetch.h"
#include "CRdapBootstrap.h"

#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

// Fetches the registration record of a domain name, an address or an AS number over RDAP
// (HTTPS and JSON) from the registry that the bootstrap files name, and hands it on as
// readable text. When the registry's answer refers to the registrar's RDAP service, that
// one is asked too and its text follows (one level only). Only HTTPS is asked, redirects
// only to HTTPS; each answer may take kTimeLimit and kMaxBodyBytes. Before the query a
// bootstrap file older than a week is fetched again (from the whois/rdap_bootstrap_url
// setting); the copy in use stays when that fails. Runs on the main thread's event loop.
class CRdapWrapper
{
public:
    static constexpr qint64 kMaxBodyBytes = 2 * 1024 * 1024;
    static constexpr std::chrono::seconds kTimeLimit{20};

    struct Receiver
    {
        // A server is asked (referred: named by the registry's answer).
        std::function<void(const QUrl &server, bool referred)> asking;
        // The text of the answers, or why there is none (failed); once per query, last.
        std::function<void(const QString &text, bool failed)> result;
    };

    CRdapWrapper();
    CRdapWrapper(const CRdapWrapper &) = delete;
    CRdapWrapper &operator=(const CRdapWrapper &) = delete;

    // Starts the query; a query under way is dropped first.
    void start(const QString &query, Receiver receiver);
    // Nothing is reported any more.
    void cancel();

private:
    enum class Step { Refresh, Registry, Referral };
    void ask(const QUrl &url, Step step);
    void askRegistry();
    void answered(const QByteArray &body);
    void failed(const QString &error);
    void finish(const QString &text, bool failedQuery);

    CHttpFetch m_fetch;
    Receiver m_receiver;
    CRdapBootstrap::Query m_query{};
    Step m_step = Step::Registry;
    QString m_registryText;   // kept while the registrar is asked
};
