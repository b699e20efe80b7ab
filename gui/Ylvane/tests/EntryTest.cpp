#include "Ylvane/XYlvaneMLSupport.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/YlvaneResources.h"
#include "ui/DialogTemplate.h"

#include <gtest/gtest.h>

namespace {

int g_asked = 0;

void* EntryLookup(int id)
{
    g_asked = id;
    static int monitorManager = 0;
    return id == hostobject::kGlobalMonitorManager ? &monitorManager : nullptr;
}

void* OtherLookup(int)
{
    return nullptr;
}

} // namespace

TEST(YlvaneEntry, LookupStringTableAndResourceModule)
{
    EXPECT_EQ(GetGlobalObjectGUI(hostobject::kGlobalMonitorManager), nullptr);  // no lookup yet
    SetGlobalObjectInterfaceGUI(&EntryLookup);
    EXPECT_EQ(CXYlvaneMLSupport::IsStringTableLoaded(), 1);
    EXPECT_EQ(CXYlvaneMLSupport::GetString(1), L"Cancel");
    EXPECT_EQ(CXYlvaneMLSupport::GetString(2), L"");
    EXPECT_NE(GetGlobalObjectGUI(hostobject::kGlobalMonitorManager), nullptr);
    EXPECT_EQ(GetGlobalObjectGUI(hostobject::kGlobalResMngrHigh), nullptr);
    EXPECT_EQ(g_asked, hostobject::kGlobalResMngrHigh);
    // A later call replaces the lookup.
    SetGlobalObjectInterfaceGUI(&OtherLookup);
    EXPECT_EQ(GetGlobalObjectGUI(hostobject::kGlobalMonitorManager), nullptr);

    EXPECT_NE(GetModuleHandleGUI(), nullptr);
    const CDialogTemplate* message = AfxFindDialogTemplate(MAKEINTRESOURCEW(IDD_XTIME_MSG));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Width(), 310);
    EXPECT_EQ(message->Height(), 39);
    EXPECT_EQ(message->FontFace(), L"Tahoma");
    EXPECT_EQ(message->PointSize(), 9);
    EXPECT_TRUE(message->Items().empty());
}
