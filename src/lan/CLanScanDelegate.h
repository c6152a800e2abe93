#pragma once

#include <QtGlobal>
#include <memory>

class CLanScanWrapper;
class CNetDeviceNode;

// Receives the reports of a LAN scan on the UI thread, in this order: beginning, then per
// probe result the progress and any device found, then the end. Every operation is
// optional. A receiver that is destroyed during a scan simply gets no more reports.
class CLanScanDelegate
{
public:
    CLanScanDelegate() = default;
    CLanScanDelegate(const CLanScanDelegate &) = delete;
    CLanScanDelegate &operator=(const CLanScanDelegate &) = delete;
    virtual ~CLanScanDelegate() = default;

    virtual void CLanScanBeginning(CLanScanWrapper *engine) { Q_UNUSED(engine) }
    // progress: the host number of the latest probe sent / 255.
    virtual void CLanScanProgress(CLanScanWrapper *engine, float progress) { Q_UNUSED(engine) Q_UNUSED(progress) }
    // node: the device record as stored in the network record.
    virtual void CLanScanGetNode(CLanScanWrapper *engine, CNetDeviceNode *node) { Q_UNUSED(engine) Q_UNUSED(node) }
    virtual void CLanScanFinished(CLanScanWrapper *engine) { Q_UNUSED(engine) }

    // Expires when the receiver goes; the engine checks it before each report.
    std::weak_ptr<const int> lifetime() const { return m_alive; }

private:
    const std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};
