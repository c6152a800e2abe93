#include "JournalLog.h"

#include <QString>
#include <cstdlib>
#include <sys/stat.h>

namespace {

bool isJournalStream(int fd)
{
    const char *stream = std::getenv("JOURNAL_STREAM");
    struct stat status = {};
    if (!stream || ::fstat(fd, &status) != 0)
        return false;
    unsigned long long device = 0, inode = 0;
    return std::sscanf(stream, "%llu:%llu", &device, &inode) == 2 && device == status.st_dev
        && inode == status.st_ino;
}

JournalLog::Priority priorityOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return JournalLog::Debug;
    case QtInfoMsg:
        return JournalLog::Info;
    case QtWarningMsg:
        return JournalLog::Warning;
    case QtCriticalMsg:
    case QtFatalMsg:
        break;
    }
    return JournalLog::Error;
}

void toJournal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line =
        JournalLog::prefix(stderr, priorityOf(type)) + qFormatLogMessage(type, context, message).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace

QByteArray JournalLog::prefix(FILE *stream, Priority priority)
{
    // Asked once per stream: the streams stay what they were when the program started.
    static const bool outToJournal = isJournalStream(fileno(stdout));
    static const bool errToJournal = isJournalStream(fileno(stderr));
    const bool journal = stream == stdout ? outToJournal : stream == stderr && errToJournal;
    return journal ? '<' + QByteArray::number(int(priority)) + '>' : QByteArray();
}

void JournalLog::installMessageHandler()
{
    if (!prefix(stderr, Error).isEmpty())
        qInstallMessageHandler(toJournal);
}
