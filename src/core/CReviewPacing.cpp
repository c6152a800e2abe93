#include "CReviewPacing.h"

#include "AppVersion.h"
#include "Common/Logging.h"
#include "platform/CSecureStore.h"
#include "platform/CUserDefaults.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <limits>

namespace {

// The stored count, or the default (stored on first use) when absent.
qint64 storedValue(const char *key, std::optional<qint64> defaultToStore = std::nullopt)
{
    const std::optional<QString> text = CSecureStore::valueForKey(QLatin1String(key));
    if (text)
        return CReviewPacing::integerValue(*text);
    if (defaultToStore)
        CSecureStore::setValue(QLatin1String(key), QString::number(*defaultToStore));
    return defaultToStore.value_or(0);
}

// A member of the answer as stored text: numbers and texts as the service sent them;
// nothing for a member that is missing or of another kind.
std::optional<QString> valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return std::nullopt;
}

// Stores the member under key when the answer carries it.
void takeValue(const char *key, const QJsonValue &value)
{
    if (const std::optional<QString> text = valueText(value))
        CSecureStore::setValue(QLatin1String(key), *text);
}

} // namespace

qint64 CReviewPacing::integerValue(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured().trimmed().toLongLong(&ok);
    if (ok)
        return value;
    // Too many digits: the nearest end of the range.
    return match.captured().trimmed().startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                                       : std::numeric_limits<qint64>::max();
}

QString CReviewPacing::currentVersion()
{
    return QStringLiteral(OSTREL_VERSION_STRING);
}

void CReviewPacing::addReviewCount()
{
    const qint64 count = storedValue(kLaunchCountKey);
    // The count is kept as full 64-bit text; it never reaches the largest value.
    const qint64 next = count >= std::numeric_limits<qint64>::max() - 1 ? 0 : count + 1;
    CSecureStore::setValue(QLatin1String(kLaunchCountKey), QString::number(next));
}

bool CReviewPacing::shouldAskForReview()
{
    if (CUserDefaults::value(QLatin1String(kReviewedVersionKey)).toString() == currentVersion())
        return false;
    const qint64 count = storedValue(kLaunchCountKey);
    const qint64 first = storedValue(kFirstTimeKey, 3);
    const qint64 each = storedValue(kEachTimeKey, 1);
    if (count < first)
        return false;
    if (count == first)
        return true;
    qint64 past = 0;
    if (__builtin_sub_overflow(count, first, &past))
        return false;   // a first-time value far below 0
    return each != 0 && past % each == 0;
}

bool CReviewPacing::askForReview(const std::function<void()> &prompt)
{
    addReviewCount();
    if (!shouldAskForReview())
        return false;
    prompt();
    CUserDefaults::setValue(QLatin1String(kReviewedVersionKey), currentVersion());
    qCDebug(lcCore) << "review prompt shown for version" << currentVersion();
    return true;
}

void CReviewPacing::takeServiceValues(const QJsonObject &answer)
{
    // An answer without a value (an error document, an empty object) keeps the value in
    // force: storing 0 there would end the prompts for good.
    const QJsonObject review = answer.value(QLatin1String("Review")).toObject();
    takeValue(kFirstTimeKey, review.value(QLatin1String("FirstTime")));
    takeValue(kEachTimeKey, review.value(QLatin1String("EachTime")));
}
