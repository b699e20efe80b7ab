// The viewer's toolbox data takes the current protocol's toolbars from the protocol manager
// that the layout manager hands over.
#include "api/config/VToolboxData.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/toolbox/VViewerToolboxDataManager.h"

#include <gtest/gtest.h>

TEST(ViewerToolboxData, TakesTheProtocolManagersToolbars)
{
    CVHPManager protocols;
    CVToolboxDataManager* protocol = protocols.GetTBDataManager();
    ASSERT_NE(protocol, nullptr);
    // Type 2 here and type 1 in the receiver below differ on purpose, so the type read back at the
    // end can only be 2 if it was copied.
    protocol->SetToolboxType(2, 0);
    protocol->SetTNPos(3, 0);
    // Asking for a caption that is not there yet adds a toolbox of that type, which the non-null
    // checks further down rely on.
    protocol->FindToolboxData(2, L"Protocol tools", -1);
    protocol->SetTBPresetName(2, L"Reading");

    CVViewerToolboxDataManager data;
    data.SetToolboxType(1, 0);
    data.FindToolboxData(1, L"Before", -1);
    // Without a protocol manager nothing changes.
    data.CopyFromHP(static_cast<void*>(nullptr));
    ASSERT_NE(data.GetToolboxData(1, 0), nullptr);
    EXPECT_EQ(data.GetToolboxType(0), 1);

    CVToolboxDataManager& asConfigured = data;
    // The call goes through a base class reference, as from a caller that knows only
    // CVToolboxDataManager. The void pointer drops the type, so it must be the address of a
    // CVHPManager itself.
    asConfigured.CopyFromHP(static_cast<void*>(&protocols));
    EXPECT_EQ(data.GetToolboxData(1, 0), nullptr) << "the protocol's toolboxes replace the old ones";
    ASSERT_NE(data.GetToolboxData(2, 0), nullptr);
    EXPECT_EQ(data.GetToolboxData(2, 0)->GetCaption(), CString(L"Protocol tools"));
    EXPECT_EQ(data.GetToolboxType(0), 2);
    EXPECT_EQ(data.GetTNPos(0), 3);
    EXPECT_EQ(data.GetTBPresetName(2), CString(L"Reading"));
}
