#include "BenchHistory.h"

#include "Common/CustomDate.h"
#include "Common/TextCoding.h"
#include "core/CDatabaseWrapper.h"

#include <QUuid>
#include <SQLiteCpp/SQLiteCpp.h>

void fillHistory(int tasks)
{
    CDatabaseWrapper::initAppVersion(QStringLiteral("bench"), QStringLiteral("1"));
    SQLite::Database db(CDatabaseWrapper::databasePath().toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO task_tab (task_url, task_port, task_type, task_status, "
                                 "task_datatime, task_param3) VALUES (?, ?, 1, 0, ?, ?)");
    const auto base64 = [](const QString &text) { return TextCoding::encodeBase64(text).toStdString(); };
    const QDateTime first = QDateTime::currentDateTime().addSecs(-60LL * tasks);
    for (int i = 0; i < tasks; ++i) {
        insert.bind(1, base64(QStringLiteral("host%1.example.org").arg(i)));
        insert.bind(2, base64(QStringLiteral("0")));
        insert.bind(3, base64(CustomDate::stringFromDate(first.addSecs(60LL * i), CustomDate::kStoragePattern)));
        insert.bind(4, base64(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}
