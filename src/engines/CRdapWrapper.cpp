#include "CRdapWrapper.h"

#include "CRdapText.h"
#include "Common/Logging.h"
#include "platform/CUserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr QByteArrayView kMediaTypes = "application/rdap+json, application/json;q=0.9";

} // namespace

CRdapWrapper::CRdapWrapper()
    : m_fetch([this](const QByteArray &body) { answered(body); }, [this](const QString &error) { failed(error); })
{
    m_fetch.setAccept(kMediaTypes.toByteArray());
}

void CRdapWrapper::start(const QString &query, Receiver receiver)
{
    cancel();
    m_receiver = std::move(receiver);
    m_registryText.clear();
    const std::optional<CRdapBootstrap::Query> parsed = CRdapBootstrap::queryFor(query);
    if (!parsed) {
        // Reported from the event loop, as every outcome is.
        QMetaObject::invokeMethod(&m_fetch, [this, query] {
            finish(QStringLiteral("\"%1\" is not a domain name, an IP address or an AS number.").arg(query), true);
        }, Qt::QueuedConnection);
        return;
    }
    m_query = *parsed;
    if (!CRdapBootstrap::isStale(m_query.kind)) {
        QMetaObject::invokeMethod(&m_fetch, [this] { askRegistry(); }, Qt::QueuedConnection);
        return;
    }
    const QUrl bootstrap(CUserDefaults::settingValue(QStringLiteral("whois/rdap_bootstrap_url")));
    ask(bootstrap.resolved(QUrl(CRdapBootstrap::fileName(m_query.kind))), Step::Refresh);
}

void CRdapWrapper::cancel()
{
    m_fetch.cancel();
    m_receiver = {};
}

void CRdapWrapper::ask(const QUrl &url, Step step)
{
    m_step = step;
    qCDebug(lcWhois) << "RDAP request" << url;
    if (step != Step::Refresh && m_receiver.asking)
        m_receiver.asking(url, step == Step::Referral);
    m_fetch.start(url, kTimeLimit, kMaxBodyBytes, true);
}

void CRdapWrapper::askRegistry()
{
    if (!m_receiver.result)   // cancelled while this step waited in the event loop
        return;
    const QStringList bases = CRdapBootstrap::baseUrls(CRdapBootstrap::currentFile(m_query.kind), m_query);
    if (bases.isEmpty()) {
        finish(QStringLiteral("No RDAP service is known for %1.").arg(m_query.key), true);
        return;
    }
    ask(QUrl(bases.constFirst() + m_query.path), Step::Registry);
}

void CRdapWrapper::answered(const QByteArray &body)
{
    if (m_step == Step::Refresh) {
        const bool kept = m_fetch.status() == 200 && CRdapBootstrap::store(m_query.kind, body);
        qCDebug(lcWhois) << "bootstrap refreshed:" << kept;
        askRegistry();
        return;
    }
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    QString problem;
    if (body.size() >= kMaxBodyBytes)
        problem = QStringLiteral("The RDAP answer is larger than %1 KiB.").arg(kMaxBodyBytes / 1024);
    else if (m_fetch.status() != 200)
        problem = QStringLiteral("The RDAP server answered HTTP %1.").arg(m_fetch.status());
    else if (answer.isEmpty())
        problem = QStringLiteral("The RDAP answer is not a JSON object.");
    if (!problem.isEmpty()) {
        failed(problem + (answer.isEmpty() ? QString() : u'\n' + CRdapText::render(answer)));
        return;
    }
    const QString text = CRdapText::render(answer);
    const QUrl referral = CRdapText::referral(answer);
    if (m_step == Step::Registry && referral.isValid()) {
        m_registryText = text;
        ask(referral, Step::Referral);
        return;
    }
    finish(m_registryText.isEmpty() ? text : m_registryText + u'\n' + text, false);
}

void CRdapWrapper::failed(const QString &error)
{
    switch (m_step) {
    case Step::Refresh:   // the copy in use serves
        qCDebug(lcWhois) << "bootstrap not refreshed:" << error;
        askRegistry();
        return;
    case Step::Registry:
        finish(error, true);
        return;
    case Step::Referral:   // the registry's own record still stands
        finish(m_registryText + QStringLiteral("\nThe registrar's RDAP server gave nothing: ") + error, false);
        return;
    }
}

void CRdapWrapper::finish(const QString &text, bool failedQuery)
{
    const Receiver receiver = std::exchange(m_receiver, {});
    if (receiver.result)
        receiver.result(text, failedQuery);
}
