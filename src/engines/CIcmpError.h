#pragma once

#include <QString>

// A failure of the ICMP echo client, handed on as a value.
struct CIcmpError
{
    enum Domain {
        NoError,
        HostLookup,   // code 2 with the getaddrinfo code, or 1 when no usable address came back
        System        // code is an errno value
    };

    Domain domain = NoError;
    int code = 0;
    int lookupFailure = 0;   // the getaddrinfo (EAI_*) code of a HostLookup failure
    QString reason;          // what went wrong and, where we know it, what to change
    QString description;     // the system's own text

    bool isError() const { return domain != NoError; }

    static CIcmpError lookup(int lookupFailure);
    static CIcmpError noUsableAddress();
    static CIcmpError system(int errorNumber);
    static CIcmpError system(int errorNumber, const QString &reason);
};
