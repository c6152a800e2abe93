#include "CBanner.h"

namespace {
CBannerPresenter *g_presenter = nullptr;
}

void CBanner::setPresenter(CBannerPresenter *presenter)
{
    g_presenter = presenter;
}

CBannerPresenter *CBanner::presenter()
{
    return g_presenter;
}

void CBanner::show(const QString &text, const QString &detail, std::chrono::milliseconds duration)
{
    if (g_presenter)
        g_presenter->showBanner(text, detail, duration);
}
