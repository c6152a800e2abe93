// A device's names: the readers of the multicast DNS and NetBIOS answers (over the crafted
// answers of the fuzz corpora, and those answers altered), which name wins, how each is
// labelled, and the archive keys that carry them.
#include "lan/CMdnsProbe.h"
#include "lan/CNetbiosProbe.h"
#include "lan/CNetDeviceNode.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr quint16 kCorpusId = 0x4f53;

QByteArray corpusFile(const char *target, const char *name)
{
    QFile file(QStringLiteral(OSTREL_FUZZ_CORPORA "/%1/%2").arg(QLatin1String(target), QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

using Change = std::function<void(QByteArray &)>;
const Change kAsIs = [](QByteArray &) {};

Change setByte(qsizetype at, char value)
{
    return [at, value](QByteArray &bytes) { bytes[at] = value; };
}

TEST(LanMdnsAnswer, NamesAndServicesOfReplies)
{
    const QByteArray nameQuery = CMdnsProbe::nameQuery(kCorpusId, QStringLiteral("198.18.7.243"));
    const QByteArray servicesQuery = CMdnsProbe::servicesQuery(kCorpusId);
    struct Case
    {
        const char *file;
        Change change;
        QString wantName;
        QStringList wantServices;
    };
    const Case cases[] = {
        {"name.bin", kAsIs, "studio", {}},
        {"services.bin", kAsIs, {}, {"_ipp._tcp", "_ssh._tcp", "_x-unknown._udp"}},
        {"name.bin", setByte(1, 0x54), {}, {}},         // another identifier
        {"name.bin", setByte(2, 0x04), {}, {}},         // a question, not a reply
        {"cut_short.bin", kAsIs, {}, {}},
        {"pointer_loop.bin", kAsIs, {}, {}},
        {"wrong_question.bin", kAsIs, {}, {}},          // about another address
    };
    for (const Case &c : cases) {
        QByteArray reply = corpusFile("mdns_answer", c.file);
        c.change(reply);
        const QString name = CMdnsProbe::nameInReply(reply, nameQuery);
        EXPECT_EQ(name, c.wantName) << c.file;
        EXPECT_EQ(name.isNull(), c.wantName.isNull()) << c.file;
        EXPECT_EQ(CMdnsProbe::servicesInReply(reply, servicesQuery), c.wantServices) << c.file;
    }
    EXPECT_TRUE(CMdnsProbe::nameQuery(1, QStringLiteral("fe80::1")).isEmpty());
}

TEST(LanNetbiosAnswer, NamesOfNodeStatusReplies)
{
    // After the header (12 bytes), the name "*" (34), type, class, time to live and length
    // (10): the count of names, then 18 bytes a name: 15 of name, suffix, 2 of flags.
    constexpr qsizetype kFirstEntry = 12 + 34 + 10 + 1;
    const CNetbiosProbe::Names full{"STUDIO-PC", "HOMENET"};
    struct Case
    {
        const char *file;
        Change change;
        std::optional<CNetbiosProbe::Names> want;
    };
    const Case cases[] = {
        {"table.bin", kAsIs, full},
        {"compressed_name.bin", kAsIs, full},
        {"table.bin", setByte(1, 0x54), std::nullopt},                   // another identifier
        {"table.bin", setByte(2, 0x04), std::nullopt},                   // not a reply
        {"table.bin", setByte(3, 0x03), std::nullopt},                   // an error code
        {"table.bin", setByte(12 + 34 + 1, 0x20), std::nullopt},         // another type
        {"table.bin", setByte(kFirstEntry + 16, 0x0c), full},            // in conflict: the file server name
        {"table.bin", setByte(kFirstEntry + 2, 0x07), full},             // a control character: the same
        {"table.bin", setByte(kFirstEntry + 18 + 16, 0x04), CNetbiosProbe::Names{"STUDIO-PC", {}}},   // no group
        {"cut_short.bin", kAsIs, std::nullopt},
        {"count_too_large.bin", kAsIs, std::nullopt},
    };
    for (const Case &c : cases) {
        QByteArray reply = corpusFile("netbios_status", c.file);
        c.change(reply);
        const std::optional<CNetbiosProbe::Names> names = CNetbiosProbe::namesInReply(reply, kCorpusId);
        ASSERT_EQ(names.has_value(), c.want.has_value()) << c.file;
        if (names) {
            EXPECT_EQ(names->name, c.want->name) << c.file;
            EXPECT_EQ(names->workgroup, c.want->workgroup) << c.file;
        }
    }
    // The request for "*": no flags, one question of type NBSTAT.
    EXPECT_EQ(CNetbiosProbe::statusRequest(kCorpusId).toHex(),
              "4f530000000100000000000020434b" + QByteArray(30, 'A').toHex() + "0000210001");
    EXPECT_FALSE(CNetbiosProbe::namesInReply(CNetbiosProbe::statusRequest(kCorpusId), kCorpusId));
}

CDeviceNames allNames()
{
    CDeviceNames names;
    names.dnsName = "printer";
    names.mdnsName = "studio";
    names.mdnsServices = QStringList({"_ipp._tcp", "_ipps._tcp", "_ssh._tcp", "_x-unknown._udp"});
    names.netbiosName = "STUDIO-PC";
    names.netbiosWorkgroup = "HOMENET";
    names.upnpFriendlyName = "Studio printer";
    names.upnpManufacturer = "Maker";
    names.upnpModel = "P-100";
    return names;
}

TEST(LanDeviceNames, BestNameFirstAndEachLabelledWithItsSource)
{
    CNetDeviceNode node;
    node.names = allNames();
    node.ipAddress = "192.168.1.20";
    struct Case
    {
        std::function<void(CDeviceNames &)> drop;
        QString want;
    };
    const Case cases[] = {
        {[](CDeviceNames &) {}, "studio"},
        {[](CDeviceNames &n) { n.mdnsName.clear(); }, "STUDIO-PC"},
        {[](CDeviceNames &n) { n.mdnsName = n.netbiosName = QString(); }, "Studio printer"},
        {[](CDeviceNames &n) { n.mdnsName = n.netbiosName = n.upnpFriendlyName = QString(); }, "printer"},
    };
    for (const Case &c : cases) {
        CDeviceNames names = allNames();
        c.drop(names);
        EXPECT_EQ(names.bestName(), c.want);
    }
    EXPECT_EQ(node.shownName(), "studio");
    node.displayName = "Upstairs";
    EXPECT_EQ(node.shownName(), "Upstairs");

    EXPECT_TRUE(node.description().contains(
        "Name (mDNS): studio\nServices (mDNS): printer, SSH, _x-unknown._udp\nName (NetBIOS): STUDIO-PC\n"
        "Workgroup (NetBIOS): HOMENET\nName (UPnP): Studio printer\nMaker (UPnP): Maker\nModel (UPnP): P-100\n"
        "DNS name: printer\n"))
        << node.description().toStdString();
    node.isLocalDevice = true;
    node.names = CDeviceNames();
    node.names.dnsName = "laptop";
    EXPECT_TRUE(node.description().contains("Host Name: laptop\n")) << node.description().toStdString();
}

// The names travel in the archive under keys of their own; a file of an older version
// (the reverse name alone, under kNetbiosName) reads as before.
TEST(LanDeviceNames, ArchiveKeysBothWays)
{
    CNetDeviceNode node;
    node.ipAddress = "192.168.1.20";
    node.names = allNames();
    const QCborMap archive = node.encodeWithCoder();
    EXPECT_EQ(archive.value(QLatin1String("kNetbiosName")).toString(), "printer");
    const DeviceNodePtr again = CNetDeviceNode::initWithCoder(archive);
    EXPECT_EQ(again->encodeWithCoder(), archive);
    EXPECT_EQ(again->names.mdnsServices, allNames().mdnsServices);

    QCborMap older;
    older.insert(QLatin1String("kIPAddress"), "192.168.1.20");
    older.insert(QLatin1String("kNetbiosName"), "printer");
    const DeviceNodePtr read = CNetDeviceNode::initWithCoder(older);
    EXPECT_EQ(read->names.dnsName, "printer");
    for (const QString &name : {read->names.mdnsName, read->names.netbiosName, read->names.netbiosWorkgroup,
                                read->names.upnpFriendlyName, read->names.upnpManufacturer, read->names.upnpModel})
        EXPECT_TRUE(name.isNull());
    EXPECT_TRUE(read->names.mdnsServices.isEmpty());
}

// A rescan keeps what a source said before when it says nothing this time; the reverse
// name is always the latest lookup's.
TEST(LanDeviceNames, ASilentSourceKeepsItsEarlierNames)
{
    CDeviceNames latest;
    latest.netbiosName = "NEW-PC";
    latest.keepEarlier(allNames());
    EXPECT_EQ(latest.mdnsName, "studio");
    EXPECT_EQ(latest.mdnsServices, allNames().mdnsServices);
    EXPECT_EQ(latest.netbiosName, "NEW-PC");
    EXPECT_TRUE(latest.netbiosWorkgroup.isNull());
    EXPECT_EQ(latest.upnpModel, "P-100");
    EXPECT_TRUE(latest.dnsName.isNull());
}

} // namespace
