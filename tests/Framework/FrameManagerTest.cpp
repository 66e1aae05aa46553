#include "Framework/Widget/FrameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NamedFrame : public widget::BaseBoard
{
public:
    NamedFrame(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
    ~NamedFrame() override { mLog->push_back(mName + ":deleted"); }
    CVResultEnum Draw(render::Graphics*) override { return note("draw"); }
    CVResultEnum Update(float) override { return note("update"); }
    CVResultEnum OnActivate() override { return note("activate"); }
    CVResultEnum OnDeactivate() override { return note("deactivate"); }
    CVResultEnum OnKeyDown(int key) override { return note("key" + std::to_string(key)); }
    CVResultEnum OnPointerDown(const input::Point&, int) override { return note("press"); }

private:
    CVResultEnum note(const std::string& what)
    {
        mLog->push_back(mName + ":" + what);
        return CV_OK;
    }
    std::string mName;
    std::vector<std::string>* mLog;
};

using Log = std::vector<std::string>;

TEST(FrameManagerTest, StackOrderByKindAndInputRouting)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    auto* onTop = new NamedFrame("onTop", &log);
    auto* modal = new NamedFrame("modal", &log);
    auto* second = new NamedFrame("second", &log);
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    ASSERT_EQ(manager.AddFrame(onTop, true, false, false), CV_OK);
    ASSERT_EQ(manager.AddModal(modal, false), CV_OK);
    ASSERT_EQ(manager.AddFrame(second, false, false, false), CV_OK); // normal: below the raised ones
    log.clear();

    ASSERT_EQ(manager.Draw(nullptr), CV_OK);
    EXPECT_EQ(log, (Log{"screen:draw", "second:draw", "onTop:draw", "modal:draw"}));

    log.clear();
    ASSERT_EQ(manager.KeyDown(13), CV_OK); // keys to the active frame (the modal)
    ASSERT_EQ(manager.PointerDown({1, 2}, 1), CV_OK);
    EXPECT_EQ(log, (Log{"modal:key13", "modal:press"}));
}

TEST(FrameManagerTest, DeferredChangesApplyAtTheNextUpdateAndDeletionAtTheFlush)
{
    Log log;
    widget::FrameManager manager;
    auto* screen = new NamedFrame("screen", &log);
    auto* dialog = new NamedFrame("dialog", &log);
    ASSERT_EQ(manager.AddFrame(screen, false, true, false), CV_OK);
    ASSERT_EQ(manager.AddFrame(dialog, true, true, true), CV_OK);
    EXPECT_EQ(manager.frameCount(), 1u);
    log.clear();
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    EXPECT_EQ(log, (Log{"screen:deactivate", "dialog:activate", "screen:update", "dialog:update"}));

    log.clear();
    ASSERT_EQ(manager.RemoveFrame(dialog, true, true), CV_OK);
    ASSERT_EQ(manager.update(0.0f), CV_OK);
    EXPECT_EQ(log, (Log{"screen:update"})); // removed, not yet deleted
    EXPECT_EQ(manager.activeFrame(), nullptr);
    manager.flush();
    EXPECT_EQ(log, (Log{"screen:update", "dialog:deleted"}));

    EXPECT_EQ(manager.RemoveFrame(dialog, false, false), CV_FAIL); // no longer in the stack
}

} // namespace
