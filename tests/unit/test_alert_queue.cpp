#include "core/CAlertViewManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Records what is on screen; the test answers alerts through pressButton.
class RecordingPresenter : public CAlertPresenter
{
public:
    void presentAlert(CAlertView *alert) override
    {
        shown.push_back(alert->title);
        onScreen = alert;
    }
    void dismissAlert(CAlertView *alert) override
    {
        if (onScreen == alert)
            onScreen = nullptr;
    }
    std::vector<QString> shown;
    CAlertView *onScreen = nullptr;
};

// A handler set on the alert before it is queued.
class RecordingHandler : public CAlertViewDelegate
{
public:
    void alertViewClickedButtonAtIndex(CAlertView *alert, int index) override
    {
        events.push_back("clicked " + std::to_string(index));
        if (const std::any *object = CAlertViewManager::sharedInstance()->getUserObjectByAlert(alert))
            userObjectWhileAnswering = std::any_cast<std::shared_ptr<int>>(*object);
    }
    void alertViewWillDismissWithButtonIndex(CAlertView *, int index) override
    {
        events.push_back("will " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(CAlertView *, int index) override
    {
        events.push_back("did " + std::to_string(index));
    }
    void didPresentAlertView(CAlertView *) override { events.push_back("presented"); }

    std::vector<std::string> events;
    std::shared_ptr<int> userObjectWhileAnswering;
};

class AlertQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { CAlertView::setPresenter(&presenter); }
    void TearDown() override
    {
        while (presenter.onScreen)
            presenter.onScreen->pressButton(0);
        CAlertView::setPresenter(nullptr);
    }
    static std::unique_ptr<CAlertView> alert(const QString &title, CAlertViewDelegate *handler = nullptr)
    {
        return std::make_unique<CAlertView>(title, QStringLiteral("message"), handler,
                                            QStringLiteral("OK"), QStringList{QStringLiteral("More")});
    }
    CAlertViewManager *queue = CAlertViewManager::sharedInstance();
    RecordingPresenter presenter;
};

} // namespace

TEST_F(AlertQueueTest, OneAtATimeInTheOrderQueued)
{
    ASSERT_TRUE(queue->registration(alert("first")));
    ASSERT_TRUE(queue->registration(alert("second")));
    ASSERT_TRUE(queue->registration(alert("third")));
    EXPECT_EQ(presenter.shown, std::vector<QString>{"first"});

    presenter.onScreen->pressButton(1);
    EXPECT_EQ(presenter.shown, (std::vector<QString>{"first", "second"}));
    presenter.onScreen->pressButton(0);
    presenter.onScreen->pressButton(0);
    EXPECT_EQ(presenter.shown, (std::vector<QString>{"first", "second", "third"}));
    EXPECT_EQ(presenter.onScreen, nullptr);
    EXPECT_TRUE(queue->stack.empty());
}

TEST_F(AlertQueueTest, QueueingWhileAnAlertIsShownDoesNotDisturbIt)
{
    queue->registration(alert("first"));
    CAlertView *first = presenter.onScreen;
    queue->registration(alert("second"));
    EXPECT_EQ(presenter.onScreen, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(presenter.shown.size(), 1u);
}

TEST_F(AlertQueueTest, OwnHandlerHearsEveryEventAndUserObjectLivesUntilDismissal)
{
    RecordingHandler handler;
    auto object = std::make_shared<int>(42);
    std::weak_ptr<int> watch = object;
    ASSERT_TRUE(queue->registration(alert("confirm", &handler), std::move(object)));
    EXPECT_EQ(handler.events, std::vector<std::string>{"presented"});

    CAlertView *shown = presenter.onScreen;
    ASSERT_NE(queue->getUserObjectByAlert(shown), nullptr);
    shown->pressButton(1);

    EXPECT_EQ(handler.events, (std::vector<std::string>{"presented", "clicked 1", "will 1", "did 1"}));
    ASSERT_TRUE(handler.userObjectWhileAnswering);
    EXPECT_EQ(*handler.userObjectWhileAnswering, 42);
    handler.userObjectWhileAnswering.reset();
    EXPECT_TRUE(watch.expired());   // gone with its entry
}

TEST_F(AlertQueueTest, AbsentAlertAndRemoval)
{
    EXPECT_FALSE(queue->registration(nullptr));
    EXPECT_FALSE(queue->removeAlert(nullptr));

    queue->registration(alert("first"));
    CAlertView *first = presenter.onScreen;
    queue->registration(alert("second"));
    const CAlertView *second = queue->stack.back()->alertViewObject.get();

    // A pending alert taken out is never shown.
    EXPECT_TRUE(queue->removeAlert(second));
    EXPECT_FALSE(queue->removeAlert(second));
    EXPECT_EQ(queue->getUserObjectByAlert(second), nullptr);

    // The alert on screen, taken out, stays until the next display check closes it.
    EXPECT_TRUE(queue->removeAlert(first));
    EXPECT_TRUE(first->isVisible());
    queue->registration(alert("third"));
    EXPECT_EQ(presenter.shown, (std::vector<QString>{"first", "third"}));
    EXPECT_TRUE(presenter.onScreen && presenter.onScreen->title == "third");
}
