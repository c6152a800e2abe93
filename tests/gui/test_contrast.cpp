// The theme's colour pairs as the screens draw them, against the contrast minimums of
// low vision: 4.5:1 for text, 3:1 for large text, control outlines and focus rings. A
// colour laid translucently over the tablet's background picture is judged over the
// worst picture there could be, so every theme (a user's own pictures too) is covered.
// Both colour sets are checked: the light one, and the dark one a desktop that prefers dark
// windows gets (a stand-in desktop portal on the test's own session bus says so).
#include "support/FakeSettingsPortal.h"
#include "support/PrivateBusShellTest.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double ratio(double first, double second)
{
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor over(const QColor &top, double alpha, const QColor &below)
{
    const auto mix = [alpha](double a, double b) { return alpha * a + (1 - alpha) * b; };
    return QColor::fromRgbF(float(mix(top.redF(), below.redF())), float(mix(top.greenF(), below.greenF())),
                            float(mix(top.blueF(), below.blueF())));
}

// The lowest contrast of `front` against `back` laid with `alpha` over any picture:
// the picture's colours run between black and white, and so do the mixes.
double worstOverPicture(const QColor &front, const QColor &back, double alpha)
{
    const double darkest = luminance(over(back, alpha, Qt::black));
    const double lightest = luminance(over(back, alpha, Qt::white));
    const double text = luminance(front);
    if (text >= darkest && text <= lightest)
        return 1.0;
    return std::min(ratio(text, darkest), ratio(text, lightest));
}

constexpr double kText = 4.5;
constexpr double kLarge = 3.0;   // large text, control outlines, focus rings

struct Pair
{
    const char *what;
    const char *front;
    const char *back;
    // The theme's opacity of `back` where the picture shows through; nullptr: opaque.
    const char *backOpacity;
    double minimum;
};

// Names are the theme's colours; "white" is white.
const Pair kPairs[] = {
    {"text on the page", "text", "background", nullptr, kText},
    {"text on a row", "text", "card", nullptr, kText},
    {"text on a chosen row", "text", "selectedRow", nullptr, kText},
    {"text on the menu's marked row", "text", "markedRowBottom", nullptr, kText},
    {"title on the bar", "text", "bar", nullptr, kText},
    {"secondary text on a row", "secondaryText", "card", nullptr, kText},
    {"secondary text on the page", "secondaryText", "background", nullptr, kText},
    {"secondary text on a chosen row", "secondaryText", "selectedRow", nullptr, kText},
    {"offline LAN device on a row", "secondaryText", "card", nullptr, kText},
    {"offline LAN device on a chosen row", "secondaryText", "selectedRow", nullptr, kText},
    {"field placeholder", "secondaryText", "card", nullptr, kText},
    {"tablet: \"Choose a tool to begin\" on its scrim", "secondaryText", "card", "scrimOpacity", kText},
    {"tablet: toolbar labels", "toolbarText", "toolbar", "toolbarOpacity", kText},
    {"bar buttons", "accent", "bar", nullptr, kText},
    {"links and actions on a row", "accent", "card", nullptr, kText},
    {"links and actions on a chosen row", "accent", "selectedRow", nullptr, kText},
    {"deleting choices on a row", "destructive", "card", nullptr, kText},
    {"deleting choices and refusals on the page", "destructive", "background", nullptr, kText},
    {"white on the delete action", "white", "destructiveFill", nullptr, kText},
    {"white on a chosen button", "white", "accentFill", nullptr, kText},
    {"text on a pressed row", "text", "pressed", nullptr, kText},
    {"secondary text on a pressed row", "secondaryText", "pressed", nullptr, kText},
    {"drop-down text on its face", "text", "button", nullptr, kText},
    {"progress text on the dimmed screen", "white", "black", "dimOpacity", kText},
    {"host suggestions", "white", "panel", nullptr, kText},
    {"the host suggestion reached", "white", "panelChosen", nullptr, kText},
    {"progress text on its panel over a page", "white", "panel", "panelOpacity", kText},
    {"a detail row's singled-out label", "emphasis", "card", nullptr, kText},
    {"a detail row's singled-out label, chosen", "emphasis", "selectedRow", nullptr, kText},
    {"focus ring on the page", "accent", "background", nullptr, kLarge},
    {"focus ring on a row", "accent", "card", nullptr, kLarge},
    {"focus ring on the menu's marked row", "accent", "markedRowBottom", nullptr, kLarge},
    {"tablet: focus ring on the toolbar", "focusOnDark", "toolbar", "toolbarOpacity", kLarge},
    {"field and box outline on a row", "controlBorder", "card", nullptr, kLarge},
    {"field and box outline on the page", "controlBorder", "background", nullptr, kLarge},
    {"ticked box on a row", "accentFill", "card", nullptr, kLarge},
    {"ticked box on the page", "accentFill", "background", nullptr, kLarge},
    {"title-bar disc on the bar", "accentFill", "bar", nullptr, kLarge},
};

class ContrastTest : public PrivateBusShellTest
{
protected:
    // The app on a desktop that prefers dark windows or not, once it has its colours.
    void startOn(bool dark)
    {
        colours.reset();
        shell.reset();
        portal.reset();
        if (dark) {
            portal = std::make_unique<FakeSettingsPortal>(PrivateSessionBus::address(), 1u);
            ASSERT_TRUE(portal->registered);
        }
        start(QmlAppShell::Layout::Tablet);
        ASSERT_TRUE(waitFor([&] { return shell->appearanceSettled(); }));
        QQmlComponent component(qmlEngine(window));
        component.setData("import QtQuick\nimport Ostrel\nQtObject { readonly property QtObject theme: Theme }", QUrl());
        colours.reset(component.create());
        ASSERT_TRUE(colours) << component.errorString().toStdString();
        ASSERT_EQ(colours->property("theme").value<QObject *>()->property("dark").toBool(), dark);
    }
    void checkEveryPair() const
    {
        for (const Pair &pair : kPairs) {
            SCOPED_TRACE(pair.what);
            const auto front = colour(QString::fromLatin1(pair.front));
            const auto back = colour(QString::fromLatin1(pair.back));
            const auto opacity = pair.backOpacity ? number(pair.backOpacity) : std::optional(1.0);
            ASSERT_TRUE(front && back && opacity) << "the theme lacks a colour of the pair";
            const double contrast = *opacity < 1.0 ? worstOverPicture(*front, *back, *opacity)
                                                   : ratio(luminance(*front), luminance(*back));
            std::printf("%-48s %-15s on %-16s %5.2f:1 (needs %.1f)\n", pair.what, pair.front, pair.back, contrast,
                        pair.minimum);
            EXPECT_GE(contrast, pair.minimum);
        }
    }
    void TearDown() override
    {
        colours.reset();
        ShellTest::TearDown();
        portal.reset();
    }

    // The colour of a name, and whether the theme has it.
    std::optional<QColor> colour(const QString &name) const
    {
        if (name == u"white" || name == u"black")
            return QColor(name);
        const QVariant value = colours->property("theme").value<QObject *>()->property(name.toLatin1());
        return value.isValid() ? std::optional(value.value<QColor>()) : std::nullopt;
    }
    std::optional<double> number(const char *name) const
    {
        if (QByteArray(name) == "dimOpacity") {   // the dim colour's own alpha
            const auto dim = colour(QStringLiteral("dim"));
            return dim ? std::optional(double(dim->alphaF())) : std::nullopt;
        }
        const QVariant value = colours->property("theme").value<QObject *>()->property(name);
        return value.isValid() ? std::optional(value.toDouble()) : std::nullopt;
    }

    std::unique_ptr<FakeSettingsPortal> portal;
    std::unique_ptr<QObject> colours;
};

} // namespace

TEST_F(ContrastTest, EveryDrawnPairMeetsItsMinimum)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ASSERT_NO_FATAL_FAILURE(startOn(dark));
        std::printf("%s colours\n", dark ? "dark" : "light");
        checkEveryPair();
    }
}

// The empty detail area's text lies on its scrim, not on the bare picture.
TEST_F(ContrastTest, TheEmptyDetailTextLiesOnAScrim)
{
    ASSERT_NO_FATAL_FAILURE(startOn(false));
    EXPECT_TRUE(visibleOnScreen("emptyDetailScrim"));
}
