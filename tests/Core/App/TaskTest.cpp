/*
 * Exercises base::Task's per-frame update through ProbeTask, which appends "name:step" strings to
 * a journal shared by a whole tree of tasks, so each test can compare the exact order of init,
 * update and deletion. The tests fix the frame order the code keeps: a task initialises on its
 * first update, children run before their parent's own step, finished children are removed after
 * the child step, and a child added during a frame joins only in a later one. They also cover
 * auto-finish, the keep-parent-alive flag, deletion by ownership, failure passed up from a child
 * and a failing init.
 */
#include "Core/App/Task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A task that records its steps in a shared journal and can be told to fail or to act.
class ProbeTask : public base::Task
{
public:
    // The journal is borrowed, not owned; each test declares it before its tasks, so it is still
    // alive when the destructor logs a deletion.
    ProbeTask(std::string name, std::vector<std::string>* journal, base::Task::Flags flags)
        : base::Task(flags), mName(std::move(name)), mJournal(journal)
    {
    }
    // Logging from the destructor lets tests see when a parent deletes an owned child, as with the
    // "first:deleted" entry.
    ~ProbeTask() override { mJournal->push_back(mName + ":deleted"); }

    // Returned by every taskUpdate; tests set it to CV_FAIL to make a child fail a frame.
    CVResultEnum result = CV_OK;
    // Optional hook run inside taskUpdate after the log entry, so a test can add children or
    // finish the task from within a frame.
    std::function<void()> onUpdate;

protected:
    CVResultEnum taskInit() override
    {
        mJournal->push_back(mName + ":init");
        return CV_OK;
    }
    // The frame time is ignored; only the order of calls matters to these tests.
    CVResultEnum taskUpdate(float) override
    {
        mJournal->push_back(mName + ":update");
        if (onUpdate)
            onUpdate();
        return result;
    }

private:
    std::string mName;
    std::vector<std::string>* mJournal;
};

// Builds flags from the three values the tests vary, in the order Task::Flags takes them; the
// fourth field is true in every test.
base::Task::Flags flags(bool owned, bool autoFinish, bool keepsParentAlive)
{
    return {owned, autoFinish, keepsParentAlive, true};
}

// With autoFinish and no children, the task finishes itself in its first update and is at once
// finished and done; the second update then runs neither init nor taskUpdate, so the journal holds
// just two entries.
TEST(TaskTest, RootWithAutoFinishAndNoChildrenFinishesOnFirstUpdate)
{
    std::vector<std::string> journal;
    ProbeTask root("root", &journal, flags(false, true, false));
    EXPECT_EQ(root.update(0.1f), CV_OK);
    EXPECT_TRUE(root.isFinished());
    EXPECT_TRUE(root.isDone());
    EXPECT_EQ(root.update(0.1f), CV_OK); // finished and childless: nothing runs
    EXPECT_EQ(journal, (std::vector<std::string>{"root:init", "root:update"}));
}

TEST(TaskTest, ChildAddedDuringUpdateRunsFromTheNextFrame)
{
    std::vector<std::string> journal;
    ProbeTask root("root", &journal, flags(false, false, false));
    auto* child = new ProbeTask("child", &journal, flags(true, false, false));
    // The guard keeps the hook from adding the same child again, since onUpdate runs on every
    // update.
    root.onUpdate = [&] {
        if (!root.children().empty() || root.pendingChildCount() > 0)
            return;
        root.addChild(child);
    };
    ASSERT_EQ(root.update(0.0f), CV_OK);
    EXPECT_EQ(root.children().size(), 0u); // still pending: added after the child step
    ASSERT_EQ(root.update(0.0f), CV_OK);
    ASSERT_EQ(root.children().size(), 1u); // joined, not yet updated
    // The child joined during the second frame, but after that frame's child step, so its init and
    // first update come only now, ahead of the root's own update.
    ASSERT_EQ(root.update(0.0f), CV_OK);
    EXPECT_EQ(journal, (std::vector<std::string>{"root:init", "root:update", "root:update", "child:init",
                                                 "child:update", "root:update"}));
}

TEST(TaskTest, FailingChildStopsLaterSiblingsAndTheParentForThatFrame)
{
    std::vector<std::string> journal;
    ProbeTask root("root", &journal, flags(false, false, false));
    auto* first = new ProbeTask("first", &journal, flags(true, false, false));
    auto* second = new ProbeTask("second", &journal, flags(true, false, false));
    root.addChild(first);
    root.addChild(second);
    ASSERT_EQ(root.update(0.0f), CV_OK); // both join
    ASSERT_EQ(root.update(0.0f), CV_OK); // both run
    journal.clear();

    // The first child finishes and fails in the same update: the frame stops there, and the
    // finished child is not removed in that frame.
    first->result = CV_FAIL;
    // Calling finishAll from the hook makes the child finished in the same update that returns
    // CV_FAIL.
    first->onUpdate = [first] { first->finishAll(); };
    // The failure is passed up by root.update; the second child and the root's own step are
    // skipped, as the journal shows.
    EXPECT_EQ(root.update(0.0f), CV_FAIL);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:update"}));
    EXPECT_EQ(root.children().size(), 2u);

    journal.clear();
    // On the next frame the remaining child updates, the finished owned child is deleted, and only
    // then does the root run its own step.
    EXPECT_EQ(root.update(0.0f), CV_OK);
    EXPECT_EQ(journal, (std::vector<std::string>{"second:update", "first:deleted", "root:update"}));
    EXPECT_EQ(root.children().size(), 1u);
}

TEST(TaskTest, KeepsParentAliveBlocksAutoFinishWhileItIsAChild)
{
    std::vector<std::string> journal;
    ProbeTask root("root", &journal, flags(false, true, false));
    // keeper is owned and keeps its parent alive but does not auto-finish, so it runs until it is
    // told to finish.
    auto* keeper = new ProbeTask("keeper", &journal, flags(true, false, true));
    root.addChild(keeper);
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_EQ(root.update(0.0f), CV_OK);
        // While keeper is a child, root's autoFinish does not even request a finish.
        EXPECT_FALSE(root.isFinishRequested()) << frame;
    }
    keeper->finishAll();
    ASSERT_EQ(root.update(0.0f), CV_OK); // the keeper goes, then the root finishes itself
    EXPECT_TRUE(root.isDone());
    EXPECT_TRUE(root.isFinished());
}

TEST(TaskTest, ChildWithoutKeepAliveLetsParentAutoFinishButRunsUntilDone)
{
    std::vector<std::string> journal;
    ProbeTask root("root", &journal, flags(false, true, false));
    // This child does not keep its parent alive, so the root may auto-finish in its very first
    // update.
    auto* child = new ProbeTask("child", &journal, flags(true, true, false));
    root.addChild(child);
    ASSERT_EQ(root.update(0.0f), CV_OK);
    // The parent auto-finished, and its finishAll reached the child too.
    EXPECT_TRUE(root.isFinished());
    EXPECT_FALSE(root.isDone());
    ASSERT_EQ(root.update(0.0f), CV_OK); // a finished parent keeps updating until childless
    EXPECT_TRUE(root.isDone());
}

TEST(TaskTest, RemovedChildIsDeletedOnlyWhenOwnedByItsParent)
{
    std::vector<std::string> journal;
    ProbeTask root("root", &journal, flags(false, false, false));
    // A stack object: the parent must not delete it, which the deletion count and the later update
    // check.
    ProbeTask notOwned("notOwned", &journal, flags(false, false, false));
    auto* owned = new ProbeTask("owned", &journal, flags(true, false, false));
    root.addChild(&notOwned);
    root.addChild(owned);
    ASSERT_EQ(root.update(0.0f), CV_OK);
    notOwned.finishAll();
    owned->finishAll();
    // Both finished children leave in this one update, so root ends childless.
    ASSERT_EQ(root.update(0.0f), CV_OK);
    EXPECT_TRUE(root.isDone());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "owned:deleted"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "notOwned:deleted"), 0);
    EXPECT_EQ(notOwned.update(0.0f), CV_OK); // still a live object
}

TEST(TaskTest, FinishAllReachesTheWholeSubtreeChildrenFirst)
{
    std::vector<std::string> journal;
    ProbeTask root("root", &journal, flags(false, false, false));
    auto* child = new ProbeTask("child", &journal, flags(true, false, false));
    auto* grandChild = new ProbeTask("grandChild", &journal, flags(true, false, false));
    root.addChild(child);
    ASSERT_EQ(root.update(0.0f), CV_OK);
    // The grandchild is added to a child that has already joined root, so it joins during the
    // following update.
    child->addChild(grandChild);
    ASSERT_EQ(root.update(0.0f), CV_OK);
    // finishAll goes down the tree: the grandchild is fully finished, while the child, which still
    // has a child, is checked only for a requested finish.
    root.finishAll();
    EXPECT_TRUE(grandChild->isFinished());
    EXPECT_TRUE(child->isFinishRequested());
    EXPECT_TRUE(root.isFinished());
    // The grandchild is removed first, which leaves the child childless in the same step.
    ASSERT_EQ(root.update(0.0f), CV_OK);
    EXPECT_TRUE(root.isDone());
}

TEST(TaskTest, InitFailureIsReturnedOnceAndTheTaskStaysInitialised)
{
    // A local task whose init counts its calls and always fails, to show that init is not retried.
    class FailingInit : public base::Task
    {
    public:
        int inits = 0;

    protected:
        CVResultEnum taskInit() override
        {
            ++inits;
            return CV_FAIL;
        }
    } task;
    // The first update returns the init failure but still marks the task initialised.
    EXPECT_EQ(task.update(0.0f), CV_FAIL);
    EXPECT_TRUE(task.isInitialised());
    // Later updates skip init, so the count stays at 1 and the update returns CV_OK.
    EXPECT_EQ(task.update(0.0f), CV_OK);
    EXPECT_EQ(task.inits, 1);
}

} // namespace
