#pragma once

#include "CDeviceNameLookups.h"
#include "CDeviceNames.h"
#include "CMdnsProbe.h"
#include "CNetbiosProbe.h"
#include "CUpnpProbe.h"

#include <QString>
#include <functional>
#include <memory>

// Finds what a device is called, from every source at once: its reverse DNS name, its
// multicast DNS name and service types, its NetBIOS names, its UPnP description. Each source has a queue of
// lookups of its own (bounded, each lookup with the source's time-out), so a silent name
// server never holds up the questions to the devices themselves.
class CDeviceIdentification
{
public:
    static constexpr int kDnsTimeoutMs = 2000;

    // The short name of a device (its reverse name up to the first "."); null when it has
    // none. Blocks; any thread.
    static QString reverseName(const QString &address);

    // Starts a new scan's questions. The UPnP probe is made anew for each scan, on the
    // UI thread, so that its fetches run in the network namespace the scan runs in.
    void beginScan();

    // Asks every source about the address; done gets what they said (null for what none
    // said) exactly once, later, on the UI thread, when the last source answered or
    // timed out.
    void identify(const QString &address, std::function<void(const CDeviceNames &names)> done);
    // True when no answer is due.
    bool isIdle() const { return m_dns.isIdle() && m_mdns.isIdle() && m_netbios.isIdle() && (!m_upnp || m_upnp->isIdle()); }

private:
    CDeviceNameLookups m_dns {kDnsTimeoutMs};
    CDeviceNameLookups m_mdns {CMdnsProbe::kTimeoutMs};
    CDeviceNameLookups m_netbios {CNetbiosProbe::kTimeoutMs};
    std::unique_ptr<CUpnpProbe> m_upnp;
};
