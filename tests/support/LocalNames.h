#pragma once

#include <QString>

// A host name whose label is longer than 63 characters: the resolver rejects it before
// sending anything, so a lookup of it fails without leaving the machine.
inline const QString kUnresolvable = QString(70, u'a') + QStringLiteral(".test");
