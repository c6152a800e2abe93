#pragma once

#include <QByteArray>
#include <QString>

// Appends text to task log files. The files written last stay open, so a line costs one
// write(2) on a descriptor opened with O_APPEND: a process reading the log meanwhile
// sees whole lines only, and lines of several writers interleave line by line. A file
// removed since (its task deleted) is made again, with its folder, on the next append.
class LogAppender
{
public:
    // Appends the bytes to folder/fileName, making the folder and the file when missing.
    static bool append(const QString &folder, const QString &fileName, const QByteArray &bytes);
};
