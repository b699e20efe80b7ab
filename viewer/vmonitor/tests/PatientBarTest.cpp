// The patient bar's exam list: the monitor's list font in the user's opened-exam font, made
// anew when the opened exams change.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/host/ObjectIds.h"
#include "viewer/module/VWndPatienInfo.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/options/VOptionProperties.h"
#include "viewer/options/VPropertyManager.h"

#include <string>

namespace patientbartest {

// Each wide character is cut to a single char, so the result is faithful for ASCII text only,
// which the font names compared here are.
std::string Narrow(const CString& text)
{
    const std::wstring wide = text.str();
    return std::string(wide.begin(), wide.end());
}

// The fixture puts its own property manager in the viewer's slot and a resource manager in global
// slot 1011. Both are members, so they outlive the bar that each test makes on its stack.
class PatientBarTest : public monitortest::MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        // Read before the slot is overwritten below, as TearDown has to put this pointer back.
        saved = GetViewerObject(corbant::kViewerPropertyManager);
        properties.AddProperties(L"OPTION", options);
        halvex::SetViewerObjectSlot(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        // The list font of a 160 % monitor: a face the option replaces, a shift it keeps.
        resources.RegRFontAfterCreate(7001, L"Verdana", 11, 0, 0, RFONT_SHADOW, 0x21, CSize(1, 1));
        // The set names font 7001 in all four places, so whichever one the bar takes, it starts
        // from Verdana 11 with a shift of (1, 1).
        resources.RegRFontSetAfterCreate(300000202, 7001, 7001, 7001, 7001);
        host.Global(1011, &resources);
    }
    void TearDown() override
    {
        // The slot is given back before the options are freed, so it does not go on pointing at an
        // emptied manager.
        halvex::SetViewerObjectSlot(corbant::kViewerPropertyManager, saved);
        // The manager only lends its sets out; the test's own set is freed here.
        properties.RemoveAllProperties();
        MonitorTest::TearDown();
    }

    void* saved = nullptr;
    CVPropertyManager properties;
    // Held as a plain pointer because the property manager frees it; a delete in the fixture would
    // free it twice.
    CVOptionProperties* options = new CVOptionProperties;
    CEXResMngr resources;
};

TEST_F(PatientBarTest, TheExamListTakesTheUsersOpenedExamFontOverTheMonitorsListFont)
{
    CVViewerFrm* frame = AddFrame(RECT{0, 0, 800, 600}, 160);
    CVWndPatienInfo bar(2, 160);
    ASSERT_TRUE(bar.CreateInfo(frame, 1103));
    bar.MoveWindow(10, 10, 200, 36);
    const CRFont* font = bar.GetListFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Narrow(font->GetFontName()), "Tahoma Bold") << "the option's default";
    EXPECT_EQ(font->GetSize(), 24);
    EXPECT_EQ(font->GetTextColor(), 0u);
    EXPECT_EQ(font->GetStyle(), 0u) << "the list font's shadow gives way to the option's style";
    EXPECT_EQ(font->GetShift(), CSize(1, 1)) << "a copy of the monitor's list font";

    // The expected style is built from the two flags: bold 1 and italic 1 give RFONT_BOLD |
    // RFONT_ITALIC. The last row has both at 0 after a row with both at 1, which shows that no
    // style is carried over from the font before.
    const struct {
        const wchar_t* face;
        int size;
        int colour;
        int bold, italic;
        UINT style;
    } cases[] = {
        {L"Arial", 18, 0x0000FF, 1, 0, RFONT_BOLD},
        {L"Courier New", 30, 0x00FF00, 0, 1, RFONT_ITALIC},
        {L"Georgia", 12, 0xFFFFFF, 1, 1, RFONT_BOLD | RFONT_ITALIC},
        {L"Tahoma", 9, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        _ANNOTATE_PROPERTY_FONT option;
        option.faceName = c.face;
        option.size = c.size;
        option.colour = c.colour;
        option.bold = c.bold;
        option.italic = c.italic;
        options->SetProperty(12123, &option, nullptr);
        bar.UpdateExamList();
        // Fetched again after each update, because the bar makes a new font and the pointer from
        // the round before must not be used any more.
        font = bar.GetListFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetFontName(), CString(c.face));
        EXPECT_EQ(font->GetSize(), c.size);
        EXPECT_EQ(font->GetTextColor(), static_cast<COLORREF>(c.colour));
        EXPECT_EQ(font->GetStyle(), c.style);
        EXPECT_EQ(font->GetShift(), CSize(1, 1));
    }

    // Without the options the defaults stand.
    halvex::SetViewerObjectSlot(corbant::kViewerPropertyManager, nullptr);
    // The last option asked for Tahoma at size 9, so getting Tahoma Bold at 24 shows that the bar
    // keeps nothing from the earlier update.
    bar.UpdateExamList();
    ASSERT_NE(bar.GetListFont(), nullptr);
    EXPECT_EQ(Narrow(bar.GetListFont()->GetFontName()), "Tahoma Bold");
    EXPECT_EQ(bar.GetListFont()->GetSize(), 24);
    bar.DestroyWindow();
    // The font goes with the window and not with the bar object, so a pointer from GetListFont
    // must not be kept past DestroyWindow.
    EXPECT_EQ(bar.GetListFont(), nullptr);
}

TEST_F(PatientBarTest, WithoutAMonitorsListFontTheOptionAloneMakesIt)
{
    // The resources hold a font set for the 160 % monitor only. At 100 there is no list font to
    // copy, which is why the shift below is (0, 0) and not (1, 1).
    CVViewerFrm* frame = AddFrame(RECT{0, 0, 800, 600}, 100);
    CVWndPatienInfo bar(1, 100);
    ASSERT_TRUE(bar.CreateInfo(frame, 1103));
    // Colour and italic are left as the record initialises them, so the expected style is bold
    // alone.
    _ANNOTATE_PROPERTY_FONT option;
    option.faceName = L"Arial";
    option.size = 20;
    option.bold = 1;
    options->SetProperty(12123, &option, nullptr);
    bar.UpdateExamList();
    ASSERT_NE(bar.GetListFont(), nullptr);
    EXPECT_EQ(Narrow(bar.GetListFont()->GetFontName()), "Arial");
    EXPECT_EQ(bar.GetListFont()->GetSize(), 20);
    EXPECT_EQ(bar.GetListFont()->GetStyle(), static_cast<UINT>(RFONT_BOLD));
    EXPECT_EQ(bar.GetListFont()->GetShift(), CSize(0, 0));
    bar.DestroyWindow();
}

} // namespace patientbartest
