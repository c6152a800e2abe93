#pragma once

#include <QString>

// Stored paths of pictures under the app home are kept relative to it, so they survive a
// move of the home; paths elsewhere (the presets) are kept as they are.
class CPathManager
{
public:
    // The documents folder's path up to its first "Document": the app home with its
    // trailing "/"; "/" when the documents path has no "Document".
    static QString appRootDirPrefix();
    // A path under the home without the prefix; any other path unchanged.
    static QString removeAbsolutePrefixForPath(const QString &path);
    // A relative path with the prefix in front; empty and absolute paths unchanged.
    static QString addAbsolutePrefixForPath(const QString &path);
};
