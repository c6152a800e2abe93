#pragma once

#include <QString>

// The build number of the running program. Each program's main() sets it from the number
// the build stamped into that file alone, so that a new commit does not rebuild the
// libraries and the tests; "0" until set (as in the tests).
class BuildNumber
{
public:
    static QString text();
    static void set(const QString &number);
};
