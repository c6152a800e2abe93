#pragma once

#include "CToolViewController.h"
#include "engines/CDNSWrapperDelegate.h"
#include "engines/CDnsLookupOptions.h"

#include <memory>

class CDNSWrapper;

// The DNS lookup screen: the shared tool session with one lookup per run, whose whole
// result block arrives at once and ends the run. Only a new run's log gets the header.
class CDNSLookupViewController : public CToolViewController, private CDNSWrapperDelegate
{
public:
    CDNSLookupViewController();
    ~CDNSLookupViewController() override;

    QString screenName() const override { return QStringLiteral("DNSLookupView"); }
    // Whether the host is an address, whose name a reverse (PTR) lookup can find.
    static bool offersReverseLookup(const QString &host);
    // What a run with these options asks, and of whom (the options not set: A, AAAA and
    // MX from the system's name servers over UDP).
    static CDnsLookupOptions lookupOptionsOf(const CToolOptions &options);

protected:
    void startEngine(const QString &trimmedHost) override;
    // Drops the lookup: a result that still arrives is neither shown nor logged.
    void stopEngine() override;

private:
    // Main thread.
    void didResolveRecords(const QList<CToolEvent> &records) override;
    void didResponse(const QString &text) override;
    void didDNSLookupFailed() override;

    std::unique_ptr<CDNSWrapper> dnsWrapper;
};
