#include "CBoundedRuns.h"

void CBoundedRuns::add(Start start)
{
    m_waiting.push_back(std::move(start));
    startWaiting();
}

void CBoundedRuns::ended()
{
    --m_running;
    startWaiting();
}

void CBoundedRuns::startWaiting()
{
    // A job that ends inside its own start frees its place for this same loop.
    if (m_starting)
        return;
    m_starting = true;
    while (m_running < m_limit && !m_waiting.empty()) {
        const Start start = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_running;
        start();
    }
    m_starting = false;
}
