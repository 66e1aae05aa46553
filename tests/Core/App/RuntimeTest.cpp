// Timer, lock, delegates, deferred deletion, folder strings and text conversion.

#include "Core/App/CriticalSection.h"
#include "Core/App/DeferredDeletable.h"
#include "Core/App/Posix/TerminationSignalPosix.h"
#include "Core/App/Delegate.h"
#include "Core/App/Sdl/ApplicationSdl.h"
#include "Core/App/TimerLocal.h"
#include "Core/App/WideText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

namespace {

// deltaSeconds is (end - start) / frequency. 16666667 counts at 1e9 per second is one 60 Hz frame,
// and a 30 s gap comes back whole instead of being clamped.
TEST(TimerTest, DeltaIsCountsOverFrequencyWithoutClamping)
{
    EXPECT_EQ(app::TimerLocal::deltaSeconds(500, 500, 1000000000), 0.0f);
    EXPECT_FLOAT_EQ(app::TimerLocal::deltaSeconds(0, 16666667, 1000000000), 0.016666667f);
    EXPECT_FLOAT_EQ(app::TimerLocal::deltaSeconds(1000, 1000 + 30LL * 1000000000, 1000000000), 30.0f);

    app::TimerLocal timer;
    timer.start();
    timer.tick();
    // A tick straight after start should give a small, non-negative delta.
    EXPECT_GE(timer.delta(), 0.0f);
    EXPECT_LT(timer.delta(), 1.0f);
}

TEST(CriticalSectionTest, IsRecursiveAndExcludesOtherThreads)
{
    app::CriticalSection lock;
    int counter = 0;
    // If the lock were not recursive, this second enter would deadlock the test.
    lock.enter();
    lock.enter(); // the same thread may enter again
    std::thread other([&] {
        app::ScopedLock guard(&lock);
        ++counter;
    });
    // The other thread stays blocked in ScopedLock while this thread holds the lock twice. It gets
    // in only after both leaves, so the count ends at 10 + 1 = 11.
    counter = 10; // the other thread cannot have run its increment yet
    lock.leave();
    lock.leave();
    other.join();
    EXPECT_EQ(counter, 11);
}

// Base1 comes first and has a virtual table and data, so Listener sits at a non-zero offset inside
// Screen.
struct Base1
{
    virtual ~Base1() = default;
    int a = 1;
};
struct Listener
{
    virtual ~Listener() = default;
    int pressed = 0;
    CVResultEnum onPress(int button, float x)
    {
        // Packs both arguments into one number: button 2 and x 5.0 give 205.
        pressed = button * 100 + static_cast<int>(x);
        return CV_OK;
    }
};
struct Screen : Base1, Listener
{
    int episodes = 0;
    void onEpisode(int e) { episodes += e; }
    void onBack() { episodes = -1; }
};

// Fails only for button 2 with a positive x, so a CV_FAIL result proves the arguments reached the
// function.
CVResultEnum staticHandler(int button, float x) { return button == 2 && x > 0.0f ? CV_FAIL : CV_OK; }

TEST(DelegateTest, MemberAndStaticDelegatesCallTheirTargets)
{
    Screen screen;
    auto episode = base::makeDelegate(&screen, &Screen::onEpisode);
    auto back = base::makeDelegate(&screen, &Screen::onBack);
    // A member of a secondary base: the object pointer is adjusted to that base.
    base::DelegateHandle2<int, float, CVResultEnum> press = base::makeDelegate<Listener>(&screen, &Listener::onPress);
    auto handler = base::makeDelegate(&staticHandler);

    episode(3);
    episode(4);
    EXPECT_EQ(screen.episodes, 7);
    EXPECT_EQ(press(2, 5.0f), CV_OK);
    EXPECT_EQ(screen.pressed, 205);
    EXPECT_EQ(handler(2, 1.0f), CV_FAIL);
    // A delegate built from a member function reports a method; one built from a free function
    // does not.
    EXPECT_TRUE(press->getMethod());
    EXPECT_FALSE(handler->getMethod());
    EXPECT_EQ(episode->getTarget(), &screen);
    back();
    EXPECT_EQ(screen.episodes, -1);
}

TEST(DelegateTest, SharedHandleCountsReferences)
{
    Screen screen;
    base::DelegateHandle1<int, void> first = base::makeDelegate(&screen, &Screen::onEpisode);
    // Copies and assignments share one delegate object and adjust its count, while each fresh
    // makeDelegate starts a new object at 1.
    EXPECT_EQ(first.useCount(), 1u);
    {
        base::DelegateHandle1<int, void> second = first;
        EXPECT_EQ(first.useCount(), 2u);
        base::DelegateHandle1<int, void> third;
        third = second; // assignment adds a reference
        EXPECT_EQ(first.useCount(), 3u);
        third = base::makeDelegate(&screen, &Screen::onEpisode); // and releases the old one
        EXPECT_EQ(first.useCount(), 2u);
        EXPECT_EQ(third.useCount(), 1u);
    }
    EXPECT_EQ(first.useCount(), 1u);
    // After reset the handle tests false.
    first.reset();
    EXPECT_FALSE(first);
}

struct Queued : base::DeferredDeletable
{
    Queued(std::vector<int>* log, int id, base::DeferredDeleteManager* requeue = nullptr)
        : mLog(log), mId(id), mRequeue(requeue)
    {
    }
    // Logs its id when destroyed. When given a manager, it also queues a new object with ten times
    // the id, which tests deletion queued while a flush is running.
    ~Queued() override
    {
        mLog->push_back(mId);
        if (mRequeue)
            mRequeue->deferDelete(new Queued(mLog, mId * 10));
    }
    std::vector<int>* mLog;
    int mId;
    base::DeferredDeleteManager* mRequeue;
};

TEST(DeferredDeleteTest, FlushDeletesInQueueOrderIncludingObjectsQueuedDuringTheFlush)
{
    std::vector<int> log;
    base::DeferredDeleteManager manager;
    auto* first = new Queued(&log, 1, &manager);
    manager.deferDelete(first);
    manager.deferDelete(new Queued(&log, 2));
    manager.deferDelete(first); // queued twice: deleted once
    manager.deferDelete(nullptr);
    // The duplicate and the null pointer added nothing, leaving two entries.
    EXPECT_EQ(manager.queuedCount(), 2u);
    EXPECT_TRUE(log.empty());
    manager.flush();
    // 1 and 2 are deleted in queue order, then 10, which the destructor of 1 queued during the
    // same flush.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 10}));
    EXPECT_EQ(manager.queuedCount(), 0u);
}

// A caught termination signal is only recorded (the process goes on) and taken once.
TEST(TerminationSignalTest, SignalsAreRecordedAndTakenOnce)
{
    // Installs the handlers, so the raise below records the signal instead of ending the process.
    app::catchTerminationSignals();
    for (const int signal : {SIGTERM, SIGINT})
    {
        EXPECT_EQ(app::takeTerminationSignal(), 0);
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_EQ(app::takeTerminationSignal(), signal) << app::terminationSignalName(signal);
        EXPECT_EQ(app::takeTerminationSignal(), 0);
    }
    // Restores default handling so that later tests are not affected.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TEST(UserFolderTest, NormalisedWithOneTrailingSlash)
{
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"/home/ann/.local/share", L"/home/ann/.local/share/"},
        {L"/home/ann/.local/share///", L"/home/ann/.local/share/"},
        {L"C:\\Users\\Ann\\AppData\\", L"C:/Users/Ann/AppData/"},
        {L"/tmp/d\u00e9j\u00e0", L"/tmp/d\u00e9j\u00e0/"},
        {L"", L""},
        {L"///", L""},
    };
    // Backslashes become forward slashes and any run of trailing slashes becomes one. An empty
    // string, or one made only of slashes, becomes empty.
    for (const auto& c : cases)
        EXPECT_EQ(app::normaliseUserFolder(c.in), c.out);
    // folderOf keeps the path up to and including the last slash, and returns empty when there is
    // no slash.
    EXPECT_EQ(app::folderOf(L"/opt/fenrow/fenrow"), L"/opt/fenrow/");
    EXPECT_EQ(app::folderOf(L"fenrow"), L"");
}

TEST(WideTextTest, RoundTripsAndReplacesInvalidInput)
{
    const std::wstring text = L"pl\u00e4y \u4e2d \U0001F40C";
    EXPECT_EQ(app::wideFromUtf8(app::utf8FromWide(text)), text);
    EXPECT_EQ(app::utf8FromWide(L"\u00e9"), "\xc3\xa9");
    // Each invalid byte becomes U+FFFD, and decoding carries on with the next byte.
    EXPECT_EQ(app::wideFromUtf8("a\xff" "b"), L"a\ufffdb");
    EXPECT_EQ(app::wideFromUtf8("\xc3"), L"\ufffd");          // truncated sequence
    EXPECT_EQ(app::wideFromUtf8("\xc0\xaf"), L"\ufffd");      // overlong form
    // A lone surrogate has no UTF-8 form, so it is written as U+FFFD, whose UTF-8 bytes are EF BF
    // BD.
    EXPECT_EQ(app::utf8FromWide(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xef\xbf\xbd");
}

} // namespace
