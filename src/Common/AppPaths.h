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
    // Where the documents folder is, without making it: for paths asked for often, whose
    // folders are made only when a file there is created.
    static QString documentsLocation();
    static QString cachesFolder();      // .usertheme/
    static QString settingsFile();      // user defaults (INI)
    static QString defaultServerListFile();
};
