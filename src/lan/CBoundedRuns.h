#pragma once

#include <deque>
#include <functional>

// Lets at most a given number of jobs run at once; the others wait in the order they
// came and start, one by one, as running jobs end.
class CBoundedRuns
{
public:
    // Starts a job, which later (or at once, when it has nothing to do) calls ended().
    using Start = std::function<void()>;

    explicit CBoundedRuns(int limit) : m_limit(limit) {}

    // Starts the job now if a place is free, else once one is.
    void add(Start start);
    // A running job has ended: its place goes to the next waiting job.
    void ended();

private:
    void startWaiting();

    int m_limit;
    int m_running = 0;
    bool m_starting = false;
    std::deque<Start> m_waiting;   // oldest first
};
