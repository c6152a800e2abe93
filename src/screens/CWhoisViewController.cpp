#include "CWhoisViewController.h"

#include "engines/CRdapWrapper.h"
#include "engines/CWhoisWrapper.h"
#include "platform/CUserDefaults.h"

namespace {

const ToolProfile kProfile{.taskType = TaskTypeWhois,
                           .titleKey = "WHOISView_Title_Key",
                           .emptyHostMessageKey = "WhoisView_Alert_Empty_Host_IP_Key",
                           .hostPlaceholderKey = "WhoisView_Host_IP_Text_Key",
                           .headerOnNewRun = false,
                           .keepsRunningWhenHidden = true,
                           .disablesStartWhileRunning = true};

} // namespace

CWhoisViewController::CWhoisViewController() : CToolViewController(kProfile) {}

CWhoisViewController::~CWhoisViewController()
{
    stopEngine();
}

void CWhoisViewController::viewDidLoad()
{
    CToolViewController::viewDidLoad();
    if (viewControlType == StoredTask)
        m_serverUI->setServerText(taskItem->strWhoisServer);
}

void CWhoisViewController::hideServerList() const
{
    if (CWhoisServerUI *list = m_serverUI.whole())
        list->hideServerList();
}

void CWhoisViewController::whoisServerSelectBtnClicked()
{
    CWhoisServerUI *list = m_serverUI.whole();
    if (!list)
        return;
    if (list->isServerListShown()) {
        list->hideServerList();
        return;
    }
    list->endEditing();
    list->showServerList(CUserDefaults::whoisServerList());
}

void CWhoisViewController::didSelectServerAtIndex(int row)
{
    const QStringList servers = CUserDefaults::whoisServerList();
    if (row >= 0 && row < servers.size())
        m_serverUI->setServerText(servers.at(row));
    hideServerList();
}

void CWhoisViewController::fieldDidBeginEditing()
{
    hideServerList();
}

void CWhoisViewController::startOrStopPressed()
{
    hideServerList();
}

void CWhoisViewController::describeServer(CServerItem &server) const
{
    server.strWhoisServer = m_serverUI->serverText();
}

void CWhoisViewController::startEngine(const QString &trimmedHost)
{
    m_offersRdap = false;
    if (runOptions().has(QStringLiteral("rdap"))) {
        rdapAgent = std::make_unique<CRdapWrapper>();
        rdapAgent->start(trimmedHost, {.asking = [this](const QUrl &server, bool referred) {
                                           eventArrived(CToolEvent("server").add("server", server.toString())
                                                            .add("referred", referred));
                                       },
                                       .result = [this](const QString &text, bool failed) {
                                           deliver(text, failed);
                                           engineSelfStopped();
                                       }});
        return;
    }
    whoisAgent = std::make_unique<CWhoisWrapper>();
    whoisAgent->_urlOrIPAddress = trimmedHost;
    whoisAgent->startWhoisWithDelegate(this, m_serverUI->serverText());
}

void CWhoisViewController::stopEngine()
{
    if (whoisAgent)
        whoisAgent->cancelWhois();
    if (rdapAgent)
        rdapAgent->cancel();
}

void CWhoisViewController::CWhoisAskServer(CWhoisWrapper *, const QString &server, bool referred)
{
    eventArrived(CToolEvent("server").add("server", server).add("referred", referred));
}

void CWhoisViewController::CWhoisGetResult(CWhoisWrapper *whois, const QString &result)
{
    m_offersRdap = whois->queryFailed() || result.trimmed().isEmpty();
    deliver(result, whois->queryFailed());
}

void CWhoisViewController::deliver(const QString &text, bool failed)
{
    if (failed)
        eventArrived(CToolEvent::error(text));
    else
        eventArrived(CToolEvent("answer").add("text", text));
    resultArrived(text);
}

void CWhoisViewController::CWhoisQueryEnd(CWhoisWrapper *)
{
    engineSelfStopped();
}
