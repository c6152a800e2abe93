#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

// When the review prompt is due. The counts sit in the secure value store, so they
// outlive a reinstall; the version last prompted sits in the user defaults.
class CReviewPacing
{
public:
    static constexpr const char *kLaunchCountKey = "Ostrel_ReviewLaunchCount";
    static constexpr const char *kFirstTimeKey = "Ostrel_FirstAskForReviewTime";
    static constexpr const char *kEachTimeKey = "Ostrel_NextAskForReviewTime";
    static constexpr const char *kReviewedVersionKey = "Ostrel_ReviewedVersion";

    // Counts one finished run; just below the largest 64-bit count it starts again at 0.
    static void addReviewCount();
    // Due on the first-time count, then every each-time count after it, unless this
    // version was already prompted. Stores the first-time 3 and each-time 1 when absent.
    static bool shouldAskForReview();
    // Counts the run and, when a prompt is due, calls prompt and marks this version as
    // prompted. True when it prompted.
    static bool askForReview(const std::function<void()> &prompt);

    // Takes the pacing values of a start-up service answer ("Review" → "FirstTime" and
    // "EachTime"), each a number or a text; a member that is missing or of
    // another kind leaves the stored value as it is.
    static void takeServiceValues(const QJsonObject &answer);

    // The leading integer of a stored text, as the store's readers take it: "12", "12.5"
    // and "12abc" are 12; text without leading digits is 0.
    static qint64 integerValue(const QString &text);
    // The short version string of this build.
    static QString currentVersion();
};
