#pragma once

#include "CToolViewController.h"
#include "engines/CWhoisDelegate.h"
#include "platform/ui/CWhoisServerUI.h"
#include "platform/ui/SplitViewRole.h"

#include <memory>

class CRdapWrapper;
class CWhoisWrapper;

// The Whois screen: the shared tool session with one query per run, asked of the server
// in the server field (as typed) or, when it is empty, through the referral path; or,
// with the "rdap" option, over RDAP. A query goes on while the screen is out of view; results are
// joined by one line break.
class CWhoisViewController : public CToolViewController, private CWhoisDelegate
{
public:
    CWhoisViewController();
    ~CWhoisViewController() override;

    QString screenName() const override { return QStringLiteral("WhoisView"); }
    // A screen: the server field with its drop-down.
    void setServerUI(CWhoisServerUI *ui) { m_serverUI.setWhole(ui); }
    // A view that holds only the server (a terminal).
    void setServerFieldUI(CWhoisServerFieldUI *ui) { m_serverUI.setPart(ui); }

    // Whether the last run asked over port 43 and got nothing (a failure or an empty
    // answer), so that RDAP is worth offering.
    bool offersRdap() const { return m_offersRdap; }

    void viewDidLoad() override;
    // The button beside the server field: shows or hides the drop-down.
    void whoisServerSelectBtnClicked();
    void didSelectServerAtIndex(int row);
    // Either field starts editing.
    void fieldDidBeginEditing();

protected:
    void describeServer(CServerItem &server) const override;
    void startOrStopPressed() override;
    void startEngine(const QString &trimmedHost) override;
    void stopEngine() override;

private:
    // Main thread.
    void CWhoisAskServer(CWhoisWrapper *whois, const QString &server, bool referred) override;
    void CWhoisGetResult(CWhoisWrapper *whois, const QString &result) override;
    void CWhoisQueryEnd(CWhoisWrapper *whois) override;

    // Either engine's outcome: shown, logged and told as an answer or an error.
    void deliver(const QString &text, bool failed);

    // Hides a screen's drop-down; a terminal has none.
    void hideServerList() const;

    SplitViewRole<CWhoisServerFieldUI, CWhoisServerUI> m_serverUI;
    std::unique_ptr<CRdapWrapper> rdapAgent;
    bool m_offersRdap = false;
    // Kept after its end until the next start replaces it.
    std::unique_ptr<CWhoisWrapper> whoisAgent;
};
