// A 2D image parameter's duplicate, the copy a renderer takes to its render thread, asked for
// its image while the user-interface thread wires new relations into the real relation
// manager, as it does while a study opens pane after pane. The copy is in no relation and must
// not walk them: the walk reads lists the other thread is growing and moves the manager's one
// relation cursor under that thread's own walk. Run under ThreadSanitizer too.
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParam2D.h"
#include "viewer/viewmodel/VRelationManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace rendercopyrelationstest {

// The ids of the relations that hold the entity, by the manager's own walk.
std::vector<int> Walk(CVRelationManager& relations, IVRelationEntity* entity, size_t most)
{
    std::vector<int> ids;
    for (int id = relations.GetFirstRelationID(entity); id != -1 && ids.size() <= most;
         id = relations.GetNextRelationID(entity))
        ids.push_back(id);
    return ids;
}

TEST(RenderCopyRelations, ACopyAskedOnItsThreadLeavesTheRelationsBeingWiredAlone)
{
    ScopedLookups lookups;
    CVRelationManager relations;
    lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
    CVParam2D image(0);
    std::unique_ptr<IVParameter> duplicate(image.Duplicate());
    auto* copy = dynamic_cast<CVParam2D*>(duplicate.get());
    ASSERT_NE(copy, nullptr);

    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::atomic<int> wrongAnswers{0};
    std::thread render([&] {
        started = true;
        while (!done) {
            // No data unit reaches a copy: its answer is the one without an image.
            if (copy->PrepareGSPSInfo() != -1)
                ++wrongAnswers;
        }
    });
    while (!started)
        std::this_thread::yield();

    // Each relation is made empty and then given its parameter set, which grows a list from
    // nothing; after each, the user-interface thread walks the relations that hold the set.
    CVParam2D paramSet(0);
    std::vector<int> made;
    std::vector<int> walked;
    constexpr int kRelations = 150;
    for (int i = 0; i < kRelations && walked == made; ++i) {
        const int id = relations.CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        relations.SetParamSet(id, &paramSet, 0);
        made.push_back(id);
        walked = Walk(relations, &paramSet, made.size());
    }
    done = true;
    render.join();
    EXPECT_EQ(walked, made);
    EXPECT_EQ(wrongAnswers.load(), 0);
    for (const int id : made)
        relations.DeleteRelation(id);
}

} // namespace rendercopyrelationstest
