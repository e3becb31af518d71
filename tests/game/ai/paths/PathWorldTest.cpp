// Levels of covers, chains, path nodes, waits and routes loaded through the World from level
// files, as the game loads them: the well-formed level and the hostile ones.
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PathWait.h"
#include "game/ai/paths/RouteDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/Cover.h"
#include "tests/support/TempDir.h"
#include "tests/world/LevelFileFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t RoadType = 1, UrbanType = 2, PointType = 3, WaitType = 4, RouteType = 5,
                  CoverType = 6;
constexpr int FloatProperty = 0, IntProperty = 2;

// A level file of objects that link to others by id, written under levels/ of a folder that is
// the working directory while the fixture lives, then loaded whole by a World.
class PathWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinObjectClasses();
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        file.level.types = {{RoadType, file.S("pathRoadIntersection"), 0},
                            {UrbanType, file.S("pathUrban"), 0},
                            {PointType, file.S("polyLine"), 0},
                            {WaitType, file.S("pathWait"), 0},
                            {RouteType, file.S("RouteDef"), 0},
                            {CoverType, file.S("cover"), 0}};
    }
    void TearDown() override { ASSERT_EQ(chdir(previous), 0); }

    void Add(int32_t type, int32_t id, const std::vector<int32_t>& ids, float x = 0.0f) {
        FolderChildDesc child =
            EntityChild(type, id, file.S(std::string("o").append(std::to_string(id))));
        child.entity.position[0] = x;
        std::vector<PropertyValueDesc> values;
        for (int32_t link : ids) values.push_back(IntValue(link));
        const char* name = type == RouteType ? "RoutePoints" : "Links";
        if (!values.empty())
            child.entity.properties = {Property(file.S(name), IntProperty, values)};
        children.push_back(child);
    }
    void AddCover(int32_t id, const std::vector<float>& edges, float x) {
        FolderChildDesc child =
            EntityChild(CoverType, id, file.S(std::string("c").append(std::to_string(id))));
        child.entity.position[0] = x;
        child.entity.scale[0] = child.entity.scale[1] = 4.0f;
        std::vector<PropertyValueDesc> values;
        for (float v : edges) values.push_back(FloatValue(v));
        child.entity.properties = {
            Property(file.S("Edges"), FloatProperty, values),
            Property(file.S("WayPoints"), FloatProperty,
                     {FloatValue(1), FloatValue(1), FloatValue(1), FloatValue(1)})};
        children.push_back(child);
    }
    // Writes the level and loads it, Init and both passes to their end.
    void Load(World& world) {
        FolderRecordDesc root;
        root.children = children;
        file.level.roots = {FolderRoot(0, root)};
        const std::vector<uint8_t> bytes = file.Bytes();
        folder.Write("levels/a04.bquarn", std::string(bytes.begin(), bytes.end()));
        world.LoadLevel("levels/a04.bquarn");
        world.Init();
        for (int i = 0; i < MaxSteps && !world.InitLevelStep(); ++i) {
        }
        for (int i = 0; i < MaxSteps && !world.FinishLevelStep(); ++i) {
        }
    }
    static PathNode* Node(World& world, int32_t id) {
        return static_cast<PathNode*>(world.entities.FindById(uint32_t(id)));
    }

    static constexpr int MaxSteps = 1000;
    LevelFile file;
    std::vector<FolderChildDesc> children;
    TempDir folder;
    char previous[PATH_MAX] = {};
};

std::vector<float> Xs(const std::vector<Vec3>& points) {
    std::vector<float> xs;
    for (const Vec3& p : points) xs.push_back(p.x);
    return xs;
}

} // namespace

TEST_F(PathWorldTest, ALevelOfRoadsStreetsWaitsRoutesAndCoversLoads) {
    // Roads: 1 through points 10 and 11 to 2, which links 3 directly.
    Add(RoadType, 1, {10}, 0.0f);
    Add(PointType, 10, {1, 11}, 1.0f);
    Add(PointType, 11, {10, 2}, 2.0f);
    Add(RoadType, 2, {11, 3}, 4.0f);
    Add(RoadType, 3, {2}, 9.0f);
    // Streets: 20 and 21 reach each other (with 20's wait 40), 22 and 23 stand apart.
    Add(UrbanType, 20, {21, 40}, 0.0f);
    Add(UrbanType, 21, {20}, 1.0f);
    Add(WaitType, 40, {});
    Add(UrbanType, 22, {23}, 5.0f);
    Add(UrbanType, 23, {22}, 6.0f);
    Add(RouteType, 50, {1, 3});
    AddCover(60, {1, 1, 1, 1}, 30.0f);
    World world;
    Load(world);

    ASSERT_NE(world.GetRoadNetwork(), nullptr);
    EXPECT_EQ(world.GetRoadNetwork()->GetNodes().size(), 3u);
    ASSERT_EQ(Node(world, 1)->GetPathLinks().size(), 1u);
    EXPECT_EQ(Node(world, 1)->GetPathLinks()[0].to, Node(world, 2));
    EXPECT_EQ(Node(world, 1)->GetPathLinks()[0].points.size(), 2u);
    ASSERT_EQ(Node(world, 20)->GetWaits().size(), 1u);

    // Two urban networks, each of the nodes that reach one another.
    ASSERT_EQ(world.GetUrbanNetworkCount(), 2u);
    EXPECT_EQ(world.GetUrbanNetwork(0)->GetNodes(),
              (std::vector<PathNode*>{Node(world, 20), Node(world, 21)}));
    EXPECT_EQ(world.GetUrbanNetwork(1)->GetNodes(),
              (std::vector<PathNode*>{Node(world, 22), Node(world, 23)}));

    auto* route = static_cast<RouteDef*>(world.entities.FindById(50));
    EXPECT_EQ(Xs(route->GetPoints()), (std::vector<float>{0, 1, 2, 4, 9}));

    ASSERT_EQ(Cover::coverList.Items().size(), 1u);
    EXPECT_EQ(Cover::coverList.Items()[0]->GetWayPoints().size(), 16u);
}

TEST_F(PathWorldTest, HostileLevelsLoadAndEndCleanly) {
    // A cover whose "Edges" stop short.
    AddCover(60, {1, 1, 1}, 30.0f);
    // A chain that cycles through 11, 12, 13 and back to 11 without returning.
    Add(RoadType, 1, {11}, 0.0f);
    Add(PointType, 11, {12, 1}, 1.0f);
    Add(PointType, 12, {11, 13}, 2.0f);
    Add(PointType, 13, {12, 11}, 3.0f);
    // A node whose every link leads back to it: a dead-end chain.
    Add(RoadType, 2, {21}, 5.0f);
    Add(PointType, 21, {2}, 6.0f);
    // Road 3 and 4 loop between themselves, never reaching 5; the route asks for 3, 5, 3, 5.
    Add(RoadType, 3, {4}, 10.0f);
    Add(RoadType, 4, {3}, 11.0f);
    Add(RoadType, 5, {}, 20.0f);
    Add(RouteType, 50, {3, 5, 3, 5});
    World world;
    Load(world);

    EXPECT_TRUE(Node(world, 1)->GetPathLinks().empty());
    ASSERT_EQ(Node(world, 2)->GetPathLinks().size(), 1u);
    EXPECT_EQ(Node(world, 2)->GetPathLinks()[0].to, Node(world, 2));
    auto* route = static_cast<RouteDef*>(world.entities.FindById(50));
    EXPECT_EQ(route->GetRoutePoints().size(), 4u);
    // Each pair goes straight across, and the walk never circles.
    EXPECT_EQ(Xs(route->GetPoints()), (std::vector<float>{10, 20, 10, 20}));
    ASSERT_EQ(Cover::coverList.Items().size(), 1u);
    std::vector<const Entity*> objects;
    EXPECT_FALSE(PathNetwork::FindPathNodes(Node(world, 3), Node(world, 5), objects));
}

TEST_F(PathWorldTest, InitialisingAgainDropsTheNetworksOfTheLevelBefore) {
    Add(UrbanType, 20, {}, 0.0f);
    Add(UrbanType, 21, {}, 1.0f);
    World world;
    Load(world);
    ASSERT_EQ(world.GetUrbanNetworkCount(), 2u);
    // The first level's streets go with it: grouping the next level's streets must not ask the
    // old networks (AddressSanitizer reports it), and none of them may stay behind.
    children.clear();
    Add(UrbanType, 30, {}, 0.0f);
    Load(world);
    for (size_t i = 0; i < world.GetUrbanNetworkCount(); ++i)
        for (PathNode* node : world.GetUrbanNetwork(i)->GetNodes())
            EXPECT_EQ(node, Node(world, 30));
}
