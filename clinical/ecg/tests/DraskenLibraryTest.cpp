// The library registers its report objects when it loads: the drawing-object factory makes
// them by name, and a stock design exported and imported again keeps their classes.
#include "DraskenTestKit.h"

#include "ecg/DraskenLibrary.h"
#include "ecg/VyxREDocument.h"
#include "ecg/VyxREPage.h"

#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DraskenLibraryTest, FactoryMakesTheReportObjectsByName)
{
    EXPECT_EQ(DraskenLibrary::IsStarted(), 1);
    EXPECT_NE(DraskenLibrary::GetResourceModule(), nullptr);
    for (const wchar_t* name :
         {L"VyxREOBJ_DiagnosisTable", L"VyxREOBJ_Grid", L"VyxREOBJ_MeasureLine", L"VyxREOBJ_Wave"}) {
        SCOPED_TRACE(draskentest::Narrow(CString(name)));
        const CRuntimeClass* type = Tolvask_Util::FindObjectClass(name);
        ASSERT_NE(type, nullptr);
        std::unique_ptr<CObject> object(type->CreateObject());
        auto* drawn = dynamic_cast<Tolvask_Object*>(object.get());
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->GetClassNameW(), CString(name));
    }
}

TEST(DraskenLibraryTest, ExportedDesignKeepsItsReportClasses)
{
    const auto dir = draskentest::Scratch("library_design");
    const auto first = dir / "ge.xml", second = dir / "again.xml";
    VyxREDocument document;
    ASSERT_EQ(document.SelectStockDesign(16), 1);
    ASSERT_EQ(document.SaveAs(draskentest::Wide(first)), 1);
    VyxREDocument back;
    ASSERT_EQ(back.Open(draskentest::Wide(first)), 1);
    ASSERT_EQ(back.SaveAs(draskentest::Wide(second)), 1);
    // 6 x 2 lead segments and no rhythm strip over one grid, on the page and on the extra page.
    for (const auto& file : {first, second}) {
        EXPECT_EQ(draskentest::XPath(file, "count(//VyxREOBJ_Wave)"), "12");
        EXPECT_EQ(draskentest::XPath(file, "count(//VyxREOBJ_Grid)"), "2");
    }
    ASSERT_EQ(back.GetPageCount(1), 1u);
    auto* page = DYNAMIC_DOWNCAST(VyxREPage, back.GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetWaveObjects().size(), 12u);
    EXPECT_EQ(page->GetGridObjects().size(), 1u);
}

}  // namespace
