// Resource registries and counted handles: sharing by name, counting, release, and failed init.

#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourceManager.h"

#include <gtest/gtest.h>

namespace {

struct Counters
{
    int created = 0;
    int deleted = 0;
    int loads = 0;
    int unloads = 0;
};
// The object is global because the resources count themselves from inside their own constructor
// and hooks; SetUp zeroes it.
Counters gCounters;

class FakeResource final : public resource::Resource
{
public:
    FakeResource() { ++gCounters.created; }
    ~FakeResource() override { ++gCounters.deleted; }
    // Release goes through the manager, so dropping the last handle also reaches the registry.
    CVResultEnum release() override { return resource::ResourceManager::releaseResource(this); }
    // The name test is a prefix match: "bad-one" fails, while a name merely containing "bad"
    // elsewhere would not.
    CVResultEnum init() override { return resourceName().rfind(L"bad", 0) == 0 ? CV_FAIL : CV_OK; }

    bool failLoad = false;
    bool failUnload = false;

protected:
    CVResultEnum onLoad() override
    {
        ++gCounters.loads;
        return failLoad ? CV_FAIL : CV_OK;
    }
    CVResultEnum onUnload() override
    {
        ++gCounters.unloads;
        return failUnload ? CV_FAIL : CV_OK;
    }
};

using Handle = resource::ResourceHandle<FakeResource>;
using Manager = resource::ResourceManager;

class ResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override { gCounters = {}; }
};

TEST_F(ResourceManagerTest, SameNameSharesOneObjectAndTheLastHandleDeletesIt)
{
    Handle a = Manager::getResource<FakeResource>(L"a");
    ASSERT_TRUE(a);
    // The resource is loaded so that the final release can be seen calling onUnload.
    ASSERT_EQ(a->Load(), CV_OK);
    {
        Handle b = Manager::getResource<FakeResource>(L"a");
        Handle c = b; // copies share the count
        EXPECT_EQ(b.get(), a.get());
        EXPECT_EQ(a.useCount(), 3);
        Handle moved = std::move(c);
        // A move hands the reference over without counting it again and leaves c empty.
        EXPECT_EQ(a.useCount(), 3);
        EXPECT_FALSE(c);
    }
    EXPECT_EQ(a.useCount(), 1);
    EXPECT_EQ(gCounters.created, 1);
    EXPECT_EQ(Manager::registeredCount<FakeResource>(), 1u);

    // This drops the last handle: the resource is unloaded, deleted and removed from the registry.
    a.release();
    EXPECT_FALSE(a);
    EXPECT_EQ(gCounters.unloads, 1);
    EXPECT_EQ(gCounters.deleted, 1);
    EXPECT_EQ(Manager::registeredCount<FakeResource>(), 0u);

    // The next request creates it afresh.
    Handle again = Manager::getResource<FakeResource>(L"a");
    EXPECT_EQ(gCounters.created, 2);
    EXPECT_FALSE(again->isLoaded());
}

TEST_F(ResourceManagerTest, AssignmentReleasesTheOldResource)
{
    Handle a = Manager::getResource<FakeResource>(L"first");
    Handle b = Manager::getResource<FakeResource>(L"second");
    // Nothing else held "first", so overwriting a deletes it.
    a = b;
    EXPECT_EQ(gCounters.deleted, 1);
    EXPECT_EQ(b.useCount(), 2);
    Handle& alias = a;
    // Self-assignment through a reference must leave the count unchanged.
    a = alias;
    EXPECT_EQ(b.useCount(), 2);
}

TEST_F(ResourceManagerTest, FailedInitRegistersNothing)
{
    // The object is created, fails init, and is deleted at once, so the handle stays empty.
    Handle bad = Manager::getResource<FakeResource>(L"bad-one");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.useCount(), 0);
    EXPECT_EQ(gCounters.created, 1);
    EXPECT_EQ(gCounters.deleted, 1);
    EXPECT_EQ(Manager::registeredCount<FakeResource>(), 0u);
}

TEST_F(ResourceManagerTest, LoadAndUnloadKeepTheFlagConsistent)
{
    Handle r = Manager::getResource<FakeResource>(L"r");
    r->failLoad = true;
    EXPECT_EQ(r->Load(), CV_FAIL);
    EXPECT_FALSE(r->isLoaded());
    r->failLoad = false;
    EXPECT_EQ(r->Load(), CV_OK);
    // The load count stays at 2 because a repeated Load never calls onLoad again.
    EXPECT_EQ(r->Load(), CV_OK); // a second load is logged and changes nothing
    EXPECT_EQ(gCounters.loads, 2);
    EXPECT_TRUE(r->isLoaded());

    r->failUnload = true;
    EXPECT_EQ(r->UnLoad(), CV_FAIL);
    EXPECT_TRUE(r->isLoaded());
    r->failUnload = false;
    EXPECT_EQ(r->UnLoad(), CV_OK);
    EXPECT_EQ(r->UnLoad(), CV_OK); // logged, nothing to do
    EXPECT_EQ(gCounters.unloads, 2);
}

TEST_F(ResourceManagerTest, AFailedUnloadOnReleaseKeepsTheResource)
{
    Handle r = Manager::getResource<FakeResource>(L"sticky");
    ASSERT_EQ(r->Load(), CV_OK);
    FakeResource* raw = r.get();
    raw->failUnload = true;
    // The failed onUnload keeps the resource registered and alive, so the next request returns the
    // same object.
    r.release();
    EXPECT_EQ(gCounters.deleted, 0);
    Handle again = Manager::getResource<FakeResource>(L"sticky");
    EXPECT_EQ(again.get(), raw);
    raw->failUnload = false;
    again.release();
    EXPECT_EQ(gCounters.deleted, 1);
}

} // namespace
