#pragma once

#include "CDNSWrapperDelegate.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>
#include <memory>

class CRunDelivery;

// Looks up the A, AAAA and MX records of one name, in that order, with the system's stub
// resolver on a thread of its own, and hands the delegate one block of text:
//
//   "Start DNS Lookup\n" "Host: <name>\n"
//   then for each type with answers "\n" and one line per A, AAAA or MX record as
//   ns_sprintrr prints it,
//   or "\n\n\n    No Response. (<why>)" when no type has any, <why> telling a name that
//   does not exist from a server that failed or refused and from a name without records.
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
    void resolveHostName(const QString &name);
    // Nothing reaches the delegate any more; the lookup thread runs out by itself. A
    // later resolveHostName starts a new lookup.
    void cancel();

    // The result block for name, built by blocking on the resolver of the calling
    // thread. Null when the resolver cannot be initialised. The records found, or a
    // "no_response" event with the reason's code, are appended to records, when given.
    static QString lookupResultText(const QString &name, QList<CToolEvent> *records = nullptr);
    // The A, AAAA and MX answer records of one resolver reply, a line each as ns_sprintrr
    // prints them; records of other types and records that do not lie whole inside the
    // reply are left out. Empty when the reply does not parse. The records printed are
    // appended to records, when given.
    static QByteArray answerRecordsText(const unsigned char *reply, int length, QList<CToolEvent> *records = nullptr);

    CDNSWrapperDelegate *delegate = nullptr;
    // The lookup thread; null before the first lookup and once the thread has ended.
    QPointer<QThread> queryThread;
    QString domainName;

private:
    std::shared_ptr<CRunDelivery> m_delivery;
};
