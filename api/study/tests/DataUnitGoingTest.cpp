// A data unit tells its observers as it goes, after everything else they may be told, so that
// none keeps it to detach from later.
#include "api/framework/IVObserver.h"
#include "api/render3d/VDataUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class Listener : public IVObserver {
public:
    int Update(CVSubject* subject, std::uint64_t packedId) override
    {
        heard.push_back({subject, packedId});
        return 2;
    }
    struct Notice {
        CVSubject* subject;
        std::uint64_t id;
    };
    std::vector<Notice> heard;
};

TEST(DataUnitGoingTest, EveryObserverStillAttachedHearsOnceThatTheUnitGoes)
{
    Listener first;
    Listener second;
    Listener gone;
    auto unit = std::make_unique<CVDataUnit>();
    CVSubject* subject = unit.get();
    unit->Attach(&first);
    unit->Attach(&gone);
    unit->Attach(&second);
    unit->Detach(&gone);
    unit.reset();
    for (const Listener* listener : {&first, &second}) {
        ASSERT_EQ(listener->heard.size(), 1u);
        EXPECT_EQ(listener->heard[0].subject, subject);
        EXPECT_EQ(listener->heard[0].id, CVDataUnit::kNoticeGoing);
    }
    EXPECT_TRUE(gone.heard.empty());
}

} // namespace
