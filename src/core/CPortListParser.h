#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One entry of a port list: a single port (minPort == maxPort, isRange false) or a
// range of ports from minPort to maxPort.
struct CPortRange
{
    bool isRange = false;
    uint32_t minPort = 0;
    uint32_t maxPort = 0;

    bool operator==(const CPortRange &) const = default;
};

// Reads a port list as the user types it: single ports (80) and ranges (1-1024),
// separated by commas (a full-width comma counts as one). Each port has one to five
// decimal digits and lies in 1..65535; a range's first port is below its last. Empty
// items are skipped, but the text may not begin with a comma; nothing else, not even a
// blank, is allowed. The port scan screen walks the entries; the server list only keeps
// lists that parse.
class CPortListParser
{
public:
    // The distinct entries in the order typed; nothing when the list is invalid.
    static std::optional<std::vector<CPortRange>> parse(const QString &text);
    static bool isValid(const QString &text) { return parse(text).has_value(); }
};
