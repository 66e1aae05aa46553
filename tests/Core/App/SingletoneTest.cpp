/*
 * Checks the singleton registry. instance creates each Service<N> once and registers it, and
 * destroyAll tears down every registered entry. Teardown starts from construction order and is
 * then reordered by registered pairs and by each entry's getDependencies, while gDestroyed records
 * the order in which destructors actually run.
 */
#include "Core/App/Singletone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gDestroyed;

// Each N is a separate singleton type. Its destructor logs "S" plus N, and the test fills in its
// dependency list.
template <int N> class Service : public base::Singletone<Service<N>>
{
public:
    ~Service() override { gDestroyed.push_back("S" + std::to_string(N)); }
    std::vector<base::SingletoneBase*> dependencies;
    std::vector<base::SingletoneBase*> getDependencies() override { return dependencies; }
};

class SingletoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Start from an empty registry (the log may have been created by earlier tests).
        base::SingletoneRegistry::global().destroyAll();
        gDestroyed.clear();
    }
};

TEST_F(SingletoneTest, InstanceIsCreatedOnceAndRegistered)
{
    EXPECT_FALSE(Service<1>::exists());
    Service<1>& first = Service<1>::instance();
    EXPECT_EQ(&Service<1>::instance(), &first);
    // One type gives one registry entry, however often instance is called.
    EXPECT_EQ(base::SingletoneRegistry::global().size(), 1u);
    base::SingletoneRegistry::global().destroyAll();
    EXPECT_FALSE(Service<1>::exists());
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"S1"}));
}

TEST_F(SingletoneTest, TeardownFollowsConstructionOrderAdjustedByPairsAndDependencies)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> pairs;        // (first destroyed, second destroyed)
        std::vector<std::pair<int, int>> dependencies; // (entry, what it depends on)
        std::vector<std::string> expected;
    };
    // With nothing registered, entries go oldest first. A dependency puts the dependent entry
    // before what it depends on.
    const Case cases[] = {
        {"construction order", {}, {}, {"S1", "S2", "S3", "S4"}},
        // The application (S2) is registered to go before the resource manager (S1), which was
        // constructed earlier.
        {"pair", {{2, 1}}, {}, {"S2", "S1", "S3", "S4"}},
        // Profiles (S4) depend on the user-data container (S3) built before them.
        {"dependency", {}, {{4, 3}}, {"S1", "S2", "S4", "S3"}},
        {"pair already satisfied", {{1, 4}}, {}, {"S1", "S2", "S3", "S4"}},
        // A dependency swaps the two entries (S3 with S1), it does not move S3 to just before S1.
        {"pair and dependency", {{2, 1}}, {{3, 1}}, {"S3", "S2", "S1", "S4"}},
        {"dependency on the oldest, pair kept", {{1, 3}}, {{2, 1}}, {"S2", "S1", "S3", "S4"}},
    };
    // For "pair and dependency", swapping S3 with S1 in construction order gives S3 S2 S1 S4,
    // which already has S2 before S1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gDestroyed.clear();
        // Index 0 is empty so the numbers match N. instance recreates every service after the
        // previous destroyAll, so construction runs S1 to S4 each time.
        base::SingletoneBase* services[] = {nullptr, &Service<1>::instance(), &Service<2>::instance(),
                                            &Service<3>::instance(), &Service<4>::instance()};
        for (const auto& [first, second] : c.pairs)
            base::registerSingletoneDependency(services[first], services[second]);
        for (const auto& [entry, dependency] : c.dependencies)
        {
            // dependencies belongs to each distinct Service<N> type, hence one case per N.
            switch (entry)
            {
            case 1: Service<1>::instance().dependencies.push_back(services[dependency]); break;
            case 2: Service<2>::instance().dependencies.push_back(services[dependency]); break;
            case 3: Service<3>::instance().dependencies.push_back(services[dependency]); break;
            case 4: Service<4>::instance().dependencies.push_back(services[dependency]); break;
            }
        }
        base::SingletoneRegistry::global().destroyAll();
        EXPECT_EQ(gDestroyed, c.expected);
    }
}

TEST_F(SingletoneTest, CyclicDependenciesStillTearDown)
{
    Service<1>::instance().dependencies.push_back(&Service<2>::instance());
    Service<2>::instance().dependencies.push_back(&Service<1>::instance());
    base::SingletoneRegistry::global().destroyAll();
    // Both are still destroyed; only the count is checked, not the order.
    EXPECT_EQ(gDestroyed.size(), 2u);
}

TEST_F(SingletoneTest, ServiceDeletedEarlyLeavesTheRegistry)
{
    Service<1>::instance();
    // Deleting a service directly runs its destructor at once and removes it from the registry, so
    // destroyAll then deletes only S1.
    delete &Service<2>::instance();
    EXPECT_FALSE(Service<2>::exists());
    EXPECT_EQ(base::SingletoneRegistry::global().size(), 1u);
    base::SingletoneRegistry::global().destroyAll();
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"S2", "S1"}));
}

} // namespace
