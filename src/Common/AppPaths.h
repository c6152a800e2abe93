#pragma once

#include <QString>

// Where the app keeps its files. The home is $OSTREL_HOME, else
// $XDG_DATA_HOME/ostrel (~/.local/share/ostrel), so one variable isolates a user or a
// test completely. Every getter creates its folder when it is missing.
class AppPaths
{
public:
    static QString home();
    static QString documentsFolder();   // ostrel.db, .log/, .networkNode/
    static QString cachesFolder();      // .usertheme/
    static QString settingsFile();      // user defaults (INI)
    static QString defaultServerListFile();
};
