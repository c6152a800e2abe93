#include "CIcmpError.h"

#include <cstring>
#include <netdb.h>

CIcmpError CIcmpError::lookup(int lookupFailure)
{
    CIcmpError error;
    error.domain = HostLookup;
    error.code = 2;
    error.lookupFailure = lookupFailure;
    error.description = QString::fromLocal8Bit(gai_strerror(lookupFailure));
    return error;
}

CIcmpError CIcmpError::noUsableAddress()
{
    CIcmpError error;
    error.domain = HostLookup;
    error.code = 1;
    error.description = QStringLiteral("The host has no IPv4 or IPv6 address.");
    return error;
}

CIcmpError CIcmpError::system(int errorNumber)
{
    CIcmpError error;
    error.domain = System;
    error.code = errorNumber;
    error.description = QString::fromLocal8Bit(std::strerror(errorNumber));
    return error;
}

CIcmpError CIcmpError::system(int errorNumber, const QString &reason)
{
    CIcmpError error = system(errorNumber);
    error.reason = reason;
    return error;
}
