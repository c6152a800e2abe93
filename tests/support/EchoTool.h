#pragma once

#include "screens/CToolViewController.h"

#include <QStringList>
#include <thread>

// A tool whose engine thread emits `lines`, then, on stop, "stats".
class EchoTool : public CToolViewController
{
public:
    EchoTool()
        : CToolViewController({.taskType = TaskTypePing,
                               .titleKey = "PingView_Title_Key",
                               .emptyHostMessageKey = "PingView_Alert_Empty_Host_IP_Key"})
    {
    }
    ~EchoTool() override { stopEngine(); }
    QString screenName() const override { return QStringLiteral("EchoTool"); }
    QStringList lines{QStringLiteral("one"), QStringLiteral("two")};
    QStringList startedWith;

protected:
    void startEngine(const QString &host) override
    {
        startedWith << host;
        m_poster = currentRunPoster();
        m_running = true;
        m_engine = std::thread([poster = m_poster, lines = lines] {
            for (const QString &line : lines)
                poster.postResultString(line);
        });
    }
    void stopEngine() override
    {
        if (m_engine.joinable())
            m_engine.join();
        if (m_running)
            m_poster.postResultString(QStringLiteral("stats"));
        m_running = false;
    }

private:
    RunPoster m_poster;
    std::thread m_engine;
    bool m_running = false;
};
