#pragma once

#include <QRegularExpression>

// The whole transcript of a trace of 127.0.0.1: the header, then hop 1 answered three
// times by the target itself (named by the hosts file), and nothing else.
inline const QRegularExpression kLoopbackTrace(
    QStringLiteral("^traceroute to 127\\.0\\.0\\.1 \\(127\\.0\\.0\\.1\\) , 5 relative hops max, 52 byte packets"
                   "\\n   1 \\S+ \\(127\\.0\\.0\\.1\\)( \\d+\\.\\d{3} ms){3}\\n?$"));
