#pragma once

#include "CDNSWrapperDelegate.h"
#include "CDnsLookupOptions.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>
#include <memory>

class CRunDelivery;

// Looks up the records of one name, by default its A, AAAA and MX records in that order,
// from the system's name servers (or the chosen one, over UDP or TCP) on a thread of its
// own, and hands the delegate one block of text:
//
//   "Start DNS Lookup\n" "Host: <name>\n"
//   then for each type with answers "\n" and one line per record of an asked type, in the
//   resolver library's presentation form (ns_sprintrr),
//   or "\n\n\n    No Response. (<why>)" when no type has any, <why> being the server's
//   NXDOMAIN, SERVFAIL or REFUSED, a time-out, an invalid name or "no records".
//
// One engine performs one lookup. The lookup itself cannot be stopped (it blocks on the
// resolver for as long as its time-outs allow); cancel() only detaches the delegate.
// Everything here is called on the thread that made the engine (the main thread).
class CDNSWrapper
{
public:
    explicit CDNSWrapper(CDNSWrapperDelegate *target = nullptr);
    ~CDNSWrapper();
    CDNSWrapper(const CDNSWrapper &) = delete;
    CDNSWrapper &operator=(const CDNSWrapper &) = delete;

    void setDelegate(CDNSWrapperDelegate *target) { delegate = target; }
    // Stores the name and starts the lookup thread. Ignored while the engine has a lookup
    // that was not cancelled, so a finished engine does not look up again.
    void resolveHostName(const QString &name, const CDnsLookupOptions &options = {});
    // Nothing reaches the delegate any more; the lookup thread runs out by itself. A
    // later resolveHostName starts a new lookup.
    void cancel();

    // The result block for name, built by blocking the calling thread on the queries.
    // Null when the system's resolver configuration cannot be read (and no server was
    // chosen). The records found, or a "no_response" event with the reason's code, are
    // appended to records, when given.
    static QString lookupResultText(const QString &name, const CDnsLookupOptions &options = {},
                                    QList<CToolEvent> *records = nullptr);
    // The answer records of one reply whose type is one of types, a line each in the
    // presentation form; records of other types and records whose data is not well
    // formed inside the reply are left out. Empty when the reply does not parse. The
    // records printed are appended to records, when given.
    static QByteArray answerRecordsText(const unsigned char *reply, int length,
                                        const QList<quint16> &types = CDnsLookupOptions::defaultTypes(),
                                        QList<CToolEvent> *records = nullptr);

    CDNSWrapperDelegate *delegate = nullptr;
    // The lookup thread; null before the first lookup and once the thread has ended.
    QPointer<QThread> queryThread;
    QString domainName;

private:
    std::shared_ptr<CRunDelivery> m_delivery;
};
