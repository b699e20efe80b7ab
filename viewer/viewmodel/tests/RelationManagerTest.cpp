// The relation manager's search for the relations that contain an entity, whatever it is to
// them: the data, a parameter or the view's engine.
#include "viewer/viewmodel/VRelationManager.h"

#include "api/framework/VParameter.h"

#include <gtest/gtest.h>

#include <vector>

namespace relationmanagertest {

std::vector<int> RelationsOf(CVRelationManager& relations, void* entity)
{
    std::vector<int> found;
    for (int id = relations.FindFirstRelationOf(entity); id != -1; id = relations.FindNextRelationOf(entity))
        found.push_back(id);
    return found;
}

TEST(RelationManagerTest, AnEntityIsFoundInEveryRelationThatHoldsItInAscendingOrder)
{
    CVRelationManager relations;
    CVParameter shared(0);
    CVParameter alone(1);
    const int first = relations.NewRelation();
    const int second = relations.NewRelation();
    const int third = relations.NewRelation();
    relations.SetRelationParameter(third, &shared, 0);
    relations.SetRelationParameter(first, &shared, 1);
    relations.SetRelationParameter(second, &alone, 0);
    EXPECT_EQ(RelationsOf(relations, &shared), (std::vector<int>{first, third}));
    EXPECT_EQ(RelationsOf(relations, &alone), (std::vector<int>{second}));
    CVParameter stranger(2);
    EXPECT_TRUE(RelationsOf(relations, &stranger).empty());
    EXPECT_EQ(relations.FindFirstRelationOf(nullptr), -1);
    // A search goes on only for the entity it started with.
    EXPECT_EQ(relations.FindFirstRelationOf(&shared), first);
    EXPECT_EQ(relations.FindNextRelationOf(&alone), -1);
}

} // namespace relationmanagertest
