#pragma once

#include "platform/CBanner.h"

#include <QStringList>
#include <chrono>
#include <vector>

// A banner presenter that records each banner as "text | detail", with how long it stays.
struct RecordingBanner : CBannerPresenter
{
    void showBanner(const QString &text, const QString &detail, std::chrono::milliseconds duration) override
    {
        shown << text + " | " + detail;
        durations.push_back(duration);
    }
    QStringList shown;
    std::vector<std::chrono::milliseconds> durations;
};
