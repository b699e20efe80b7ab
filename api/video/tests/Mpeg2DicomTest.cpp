// The movie player's export: the movie file goes to the layout manager with the cursor's point.
#include "api/framework/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLayoutManager.h"
#include "api/video/VMpeg2Dicom.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingLayout : public IVLayoutManager {
public:
    int DoCommand(UINT command, void* view, void* path, void* point) override
    {
        calls.push_back({command, view, *static_cast<CString*>(path), *static_cast<POINT*>(point)});
        return 1;
    }
    struct Call {
        UINT command;
        void* view;
        CString path;
        POINT point;
    };
    std::vector<Call> calls;
};

TEST(Mpeg2Dicom, ExportHandsTheMovieToTheBarUnderTheCursor)
{
    ScopedLookups lookups;
    RecordingLayout layout;
    lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    ::SetCursorPos(123, 45);
    CVMpeg2Dicom player(7);
    auto* view = reinterpret_cast<CVView*>(&layout);
    EXPECT_EQ(player.MPEG2_EXPORT(L"/tmp/a movie; $(x).dcm", view), 0);
    ASSERT_EQ(layout.calls.size(), 1u);
    EXPECT_EQ(layout.calls[0].command, 8315u);
    EXPECT_EQ(layout.calls[0].view, view);
    EXPECT_EQ(layout.calls[0].path, L"/tmp/a movie; $(x).dcm");
    EXPECT_EQ(layout.calls[0].point.x, 123);
    EXPECT_EQ(layout.calls[0].point.y, 45);
}

TEST(Mpeg2Dicom, ExportWithoutLayoutManagerDoesNothing)
{
    ScopedLookups lookups;
    CVMpeg2Dicom player;
    EXPECT_EQ(player.MPEG2_EXPORT(L"/tmp/m.dcm", nullptr), 0);
}

} // namespace
