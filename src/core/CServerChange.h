#pragma once

#include "CDataSyncWrapper.h"

#include <QString>
#include <optional>

// A change to one saved server, as the edit panel and `servers edit` make it: each value
// given replaces the server's. A new host moves the server (a name that was only its host
// follows), and is refused while another server has that host, so that no edit overwrites
// another server. A server not in the list is added under its host, on the same terms.
class CServerChange
{
public:
    // Which value a check refused.
    enum class Field { None, Name, Host, Ports };

    std::optional<QString> name;    // not trimmed: blanks are a name
    std::optional<QString> host;    // trimmed
    std::optional<QString> ports;   // empty for none
    std::optional<QString> whois;   // empty for the default

    // The first value given that cannot be stored (an empty name or host, a port list the
    // port scan cannot walk), with the key of its warning; Field::None when all can.
    Field invalidField(QString *warningKey) const;
    // Changes server, which is all's entry under its host or a server not yet listed, and
    // lists it under its host; false with the problem said when its new host is taken.
    bool applyTo(ServerMap &all, const std::shared_ptr<CServerItem> &server, QString *problem) const;
};
