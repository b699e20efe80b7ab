// The registration of the three resource managers: the same ids in each, fonts, grips and
// themes sized by each manager's zoom, themes that name elements registered before them,
// and a missing bitmap module or manager that does not stop the start.
#include "Res/XResRegistration.h"

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXEditTheme.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXPropertyPageTheme.h"
#include "Wendril/EXPropertySheetExTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/ResModule.h"
#include "Wendril/ResMessage.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/ResourceModule.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Both the fixture and Lookup work on this one block, so the three managers are built and
// destroyed together.
struct Managers {
    CEXResMngr normal, high, veryHigh;
};
// Lookup is handed over as a plain function without a context argument, so the managers reach it
// through this pointer. It must point to live managers before one of the three ids is looked up.
Managers* g_managers = nullptr;

// Plays the part of the host's table of global objects. The address travels as void*, so the
// receiver has to cast it back to CEXResMngr. Any other id gives null, which the test with id 1009
// relies on.
void* Lookup(UINT id)
{
    switch (id) {
    case corbant::kGlobalResMngrOrdinary: return &g_managers->normal;
    case corbant::kGlobalResMngrHigh: return &g_managers->high;
    case corbant::kGlobalResMngrVeryHigh: return &g_managers->veryHigh;
    default: return nullptr;
    }
}

// The three managers filled as start-up fills them, from the given program folder.
class ResRegistrationTest : public ::testing::Test {
protected:
    // Starts from fresh managers and registers them in the order ordinary, high, very high.
    // Messages are collected in the same order, so a test can match them with the three calls. The
    // return values are checked here, so a test that wants a failing registration has to build its
    // managers itself.
    void Fill(const CString& programFolder)
    {
        m_managers = std::make_unique<Managers>();
        g_managers = m_managers.get();
        CResMessage::SetCollector(&m_messages);
        CXResRegistration registration(Lookup, programFolder);
        // EXPECT and not ASSERT: a failed ASSERT would return from Fill at once and leave the
        // collector pointing at this fixture's vector.
        EXPECT_EQ(registration.InitResMngr(1008, L"Relvane.dll", 1.0f), 1);
        EXPECT_EQ(registration.InitResMngr(1012, L"Relvane3M.dll", 1.2f), 1);
        EXPECT_EQ(registration.InitResMngr(1011, L"Relvane5M.dll", 1.6f), 1);
        CResMessage::SetCollector(nullptr);
    }
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while the
    // managers still exist.
    void TearDown() override { g_managers = nullptr; }

    // The order is that of the zooms 1.0, 1.2 and 1.6; the tables of expected sizes are indexed by
    // it. The pointers hold until the next Fill or the end of the test.
    std::vector<CEXResMngr*> All() const
    {
        return {&m_managers->normal, &m_managers->high, &m_managers->veryHigh};
    }

    // Owns the managers; g_managers only borrows the address.
    std::unique_ptr<Managers> m_managers;
    // Texts that CResMessage gave to the collector during Fill. A second Fill in the same test
    // would append to them.
    std::vector<CString> m_messages;
};

// Asks for index 0, 1, 2 and so on until the getter gives null. The indices must therefore run
// without a gap, and the getter must answer null just past the end: with 66 themes, 0 to 65 give a
// theme and 66 ends the loop.
template <typename Get>
int CountOf(Get get)
{
    int count = 0;
    while (get(count) != nullptr)
        ++count;
    return count;
}

// The place in this table is the expected theme index: 905000022 has index 0, 918000022 index 2
// and 904000024, the last, index 65. A theme added to the registration needs its id here at the
// same place, and the count 66 changed in the tests.
const UINT kThemeOrder[] = {
    905000022, 905000032, 918000022, 907000022, 907000122, 907000222, 907000322, 914000101, 914000021,
    914000022, 901000400, 901000312, 901000322, 901000332, 901000012, 901000022, 901000032, 901000500,
    901000102, 901000201, 901000701, 901000600, 901000812, 901000822, 902000022, 902000032, 902000112,
    902000122, 902000132, 902000201, 902000312, 902000322, 902000402, 902000592, 902000692, 912000011,
    912000012, 912000013, 912000021, 912000022, 912000023, 912000031, 912000032, 912000033, 915000022,
    915000231, 915000131, 903000022, 910000022, 916000022, 909000022, 908000022, 908000122, 913000022,
    917000022, 917000122, 904000011, 904000012, 904000013, 904000021, 904000022, 904000023, 904000031,
    904000032, 904000033, 904000024};

// The contrast of two colours as the web's accessibility guidelines measure it: 1 for equal
// colours up to 21 for black on white; text below 3 is hard to read.
double Luminance(COLORREF colour)
{
    // Turns a channel from 0 to 255 into linear light from 0 to 1. Dark values lie on a straight
    // line: channel 10 gives 0.0392 and is divided by 12.92, while 11 gives 0.0431 and takes the
    // power curve.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white 1; green counts most.
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) + 0.0722 * linear(GetBValue(colour));
}

double Contrast(COLORREF a, COLORREF b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps the divisor above zero for black: black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST_F(ResRegistrationTest, EveryManagerHoldsTheSameIdsSizedByItsZoom)
{
    Fill(PELIDOR_PROGRAM_DIR);
    EXPECT_TRUE(m_messages.empty()) << (m_messages.empty() ? "" : CStringA(m_messages[0]).GetString());
    // Expected values in the order of All(). Fractions are dropped: a size of 8 becomes 9.6 and so
    // 9 at zoom 1.2, and 12.8 and so 12 at 1.6. The hit spots (6, 7.2, 9.6) and the borders (4,
    // 4.8, 6.4) follow the same rule.
    const int fonts[] = {8, 9, 12};
    // These lie 4 above the basic sizes at each zoom. They are not 12 multiplied by the zoom,
    // which would give 14 and 19.
    const int wideFonts[] = {12, 13, 16};
    const int hitSpots[] = {6, 7, 9};
    const int borders[] = {4, 4, 6};
    for (int i = 0; i < 3; ++i) {
        CEXResMngr& res = *All()[static_cast<size_t>(i)];
        EXPECT_EQ(CountOf([&](int n) { return res.GetThemeByIndex(n); }), 66);
        EXPECT_EQ(CountOf([&](int n) { return res.GetFontByIndex(n); }), 203);
        // ASSERT, because the next line uses the pointer; a null font ends the test here.
        ASSERT_NE(res.GetFont(200000212), nullptr);
        EXPECT_EQ(res.GetFont(200000212)->GetSize(), fonts[i]);
        EXPECT_EQ(res.GetFont(L"RES_FONT_BASIC_LIGHT")->GetSize(), fonts[i]);
        EXPECT_EQ(res.GetFont(201040112)->GetSize(), wideFonts[i]);
        EXPECT_EQ(res.GetFont(201040232)->GetSize(), wideFonts[i]);
        EXPECT_EQ(res.GetFont(201000132)->GetShift(), CSize(1, 1));
        EXPECT_EQ(res.GetFont(201000122)->GetShift(), CSize(0, 0));
        EXPECT_EQ(res.GetFont(200000232)->GetTextColor(), res.GetColor(100002230));
        EXPECT_EQ(res.GetColor(100001100), RGB(0x4C, 0x4D, 0x61));
        // The manager returns the image interface; the cast gives null both for an unknown id and
        // for an image that is not a grip.
        auto* grip = dynamic_cast<CRGrip*>(res.GetImage(515002010));
        ASSERT_NE(grip, nullptr);
        EXPECT_EQ(grip->GetHitspot(), CPoint(hitSpots[i], hitSpots[i]));
        auto* dialog = dynamic_cast<CEXDialogTheme*>(res.GetTheme(903000022));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(static_cast<int>(dialog->m_nBorderWidth), borders[i]);
        // Cut from the module's bitmaps: a 4 x 4 grid of 16-pixel cells at zoom 1.
        const int cell = static_cast<int>(16 * res.GetZoom());
        // The size is that of one cell, not of the whole bitmap: 16, then 19 (from 19.2), then 25
        // (from 25.6).
        EXPECT_EQ(res.GetImage(1010206000)->GetSize(), CSize(cell, cell));
        EXPECT_EQ(res.GetImage(L"RES_BMP_BTN_EXCHANGE_ARROW")->GetSize(), CSize(cell, cell));
        for (UINT id : {5003000u, 501001110u, 6607003u, 504001300u, 515015010u})
            EXPECT_GT(res.GetImage(id)->GetSize().cx, 0) << id;
        // The edit sets were registered twice with the same fonts.
        EXPECT_EQ(res.GetFontSet(304000202)->GetFont(0), res.GetFont(204000212));
    }
}

TEST_F(ResRegistrationTest, ThemesAreRegisteredInOrderFromElementsBeforeThem)
{
    Fill(PELIDOR_PROGRAM_DIR);
    CEXResMngr& res = m_managers->high;
    // A theme that is missing or registered out of turn shifts those after it, so the first id
    // reported is the one to look at.
    for (int i = 0; i < 66; ++i)
        EXPECT_EQ(res.GetThemeIndex(kThemeOrder[i]), i) << kThemeOrder[i];

    // The checks below compare pointers: the theme has to hold the very object that the manager
    // returns for the id, and an equal copy would fail.
    auto* list = dynamic_cast<CEXListCtrlTheme*>(res.GetTheme(907000022));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_pHeaderTheme, res.GetTheme(905000022));
    EXPECT_EQ(list->m_pScrollBarTheme, res.GetTheme(918000022));
    EXPECT_EQ(list->m_pFont, res.GetFont(207000212));
    EXPECT_EQ(list->m_crGridLine, res.GetColor(107002202));
    EXPECT_EQ(list->m_pImageCheckBox, res.GetImage(5330100));
    EXPECT_EQ(list->m_crSelTextNoFocus, res.GetColor(107006202));
    // Rows must stay readable: text and grid lines stand apart from the row colour.
    EXPECT_NE(list->m_crText, list->m_crBk);
    EXPECT_NE(list->m_crGridLine, list->m_crBk);

    auto* dark = dynamic_cast<CEXButtonTheme*>(res.GetTheme(901000032));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->m_crLightLine, res.GetColor(101003300));
    EXPECT_EQ(dark->m_pFontSetPush, res.GetFontSet(301000302));
    EXPECT_EQ(dark->m_pFontSetCheck, res.GetFontSet(300000302));
    EXPECT_EQ(dark->m_pImagePushBk, res.GetImage(501001310));
    EXPECT_EQ(dark->m_pImagePushIndeterminate, res.GetImage(501001240));
    EXPECT_EQ(dark->m_pImageCheckMark, res.GetImage(5660100));
    EXPECT_EQ(dark->m_nMarginX, 0);

    auto* slider = dynamic_cast<CEXMultiSliderCtrlTheme*>(res.GetTheme(915000022));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->m_pFontLabel, res.GetFont(L"RES_FONT_BASIC_TAB"));
    EXPECT_EQ(slider->m_pGripIndicator, res.GetImage(515005010));
    // 9 x 1.2 is 10.8, and the fraction is dropped.
    EXPECT_EQ(slider->m_nLabelHeight, 10u);  // 9 fitted to the zoom 1.2

    auto* tab = dynamic_cast<CEXTabCtrlTheme*>(res.GetTheme(914000021));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->m_pFontNormal, res.GetFont(214002211));
    EXPECT_EQ(tab->m_pImageTab, res.GetImage(6302002));

    auto* sheet = dynamic_cast<CEXPropertySheetExTheme*>(res.GetTheme(916000022));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_pPageListTheme, res.GetTheme(907000122));
    EXPECT_EQ(static_cast<ITheme*>(sheet->m_pDialogTheme), res.GetTheme(903000022));
    auto* page = dynamic_cast<CEXPropertyPageTheme*>(res.GetTheme(909000022));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_pStaticTheme, res.GetTheme(912000022));
    EXPECT_EQ(page->m_pButtonTheme, res.GetTheme(901000022));

    auto* edit = dynamic_cast<CEXEditTheme*>(res.GetTheme(904000022));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_pFont, res.GetFont(204000212));
    EXPECT_EQ(edit->m_crBk, RGB(0xDB, 0xDF, 0xF2));
    // This one edit theme has no font, which is why the contrast test, which reads the font's
    // colour, leaves its id out.
    EXPECT_EQ(dynamic_cast<CEXEditTheme*>(res.GetTheme(904000024))->m_pFont, nullptr);

    // Every theme a theme names was registered before it.
    struct Reference {
        UINT theme, named;
    };
    // Compares places in the registration order: 905000022 at 0 comes before 907000022 at 3, and
    // 912000022 at 39 before 903000022 at 47.
    for (const Reference& ref : {Reference{907000022, 905000022}, Reference{903000022, 912000022},
                                 Reference{903000022, 901000022}, Reference{910000022, 914000021},
                                 Reference{916000022, 907000122}, Reference{909000022, 901000022}})
        EXPECT_LT(res.GetThemeIndex(ref.named), res.GetThemeIndex(ref.theme));
}

TEST_F(ResRegistrationTest, TextStandsOutFromWhatItIsDrawnOn)
{
    Fill(PELIDOR_PROGRAM_DIR);
    // On a white ground a ratio of 3 allows a text luminance of at most 1.05 / 3 - 0.05 = 0.30.
    constexpr double kReadable = 3.0;
    for (CEXResMngr* res : All()) {
        for (UINT id : {907000022u, 907000122u, 907000222u, 907000322u}) {
            auto* list = dynamic_cast<CEXListCtrlTheme*>(res->GetTheme(id));
            ASSERT_NE(list, nullptr) << id;
            struct Row {
                const char* what;
                COLORREF text, ground;
            };
            // Each text is measured against the ground of its own state, so a change to one
            // selection colour has to be weighed against its partner.
            for (const Row& row : {Row{"row", list->m_crText, list->m_crBk},
                                   Row{"selected row", list->m_crSelText, list->m_crSelBk},
                                   Row{"selected row without focus", list->m_crSelTextNoFocus, list->m_crSelBkNoFocus}})
                EXPECT_GE(Contrast(row.text, row.ground), kReadable) << id << " " << row.what;
        }
        for (UINT id : {904000011u, 904000012u, 904000013u, 904000021u, 904000022u, 904000023u, 904000031u,
                        904000032u, 904000033u}) {
            auto* edit = dynamic_cast<CEXEditTheme*>(res->GetTheme(id));
            ASSERT_NE(edit, nullptr) << id;
            ASSERT_NE(edit->m_pFont, nullptr) << id;
            // The theme and its font each carry a text colour, and the field has a normal and a
            // read-only ground. All four pairs must be readable, which makes 36 checks for the
            // nine themes of a manager.
            for (COLORREF text : {edit->m_crText, edit->m_pFont->GetTextColor()})
                for (COLORREF ground : {edit->m_crBk, edit->m_crReadOnlyBk})
                    EXPECT_GE(Contrast(text, ground), kReadable) << id;
        }
    }
}

namespace {

// Each row of the image, drawn in its first state: a face, and no two rows alike.
void ExpectDistinctRows(CEXResMngr* res, UINT id, int rows)
{
    // Every row is drawn on a canvas of its own, read back pixel by pixel and compared with the
    // rows before it. A failed ASSERT leaves only this helper, so the caller still goes on to its
    // next image.
    IImage* image = res->GetImage(id);
    ASSERT_NE(image, nullptr) << id;
    const CSize size = image->GetSize();
    ASSERT_GT(size.cx, 0) << id;
    std::vector<std::vector<COLORREF>> pictures;
    for (int row = 0; row < rows; ++row) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap canvas;
        // A new memory DC holds only a 1 x 1 monochrome bitmap, so a canvas of the image's size
        // has to be selected before drawing. At 32 bits the colours are read back without being
        // reduced.
        canvas.CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&canvas);
        // Black marks the pixels that the image did not touch. Black pixels of the picture itself
        // count as untouched too, so the check below asks for more than half and not for all.
        dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 0));
        image->Draw(&dc, CRect(0, 0, size.cx, size.cy), 0, row);
        std::vector<COLORREF> picture;
        int drawn = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                picture.push_back(dc.GetPixel(x, y));
                // The comparison adds 1 for each pixel that is not black.
                drawn += picture.back() != RGB(0, 0, 0);
            }
        // The canvas is destroyed before the DC, and a bitmap must not be deleted while it is
        // selected, so the old one goes back first.
        dc.SelectObject(old);
        // For a 16 x 16 cell, at least 129 of the 256 pixels must be drawn.
        EXPECT_GT(drawn, size.cx * size.cy / 2) << id << " row " << row;
        // Compares with all earlier rows and not just the last one: four rows make 6 comparisons,
        // five rows make 10.
        for (const auto& before : pictures)
            EXPECT_NE(before, picture) << id << " row " << row;
        pictures.push_back(picture);
    }
}

} // namespace

// Four rows must each show a picture of their own. The test tells them apart by their pixels and
// does not check which button stands in which row.
TEST_F(ResRegistrationTest, CaptionButtonsHoldMinimiseMaximiseCloseAndRestore)
{
    Fill(PELIDOR_PROGRAM_DIR);
    // The frame painter asks for the pictures by row.
    for (CEXResMngr* res : All())
        for (UINT id : {5306001u, 5606001u})
            ExpectDistinctRows(res, id, 4);
}

TEST_F(ResRegistrationTest, CheckMarksHoldCheckBoxAndRadioButtonPictures)
{
    Fill(PELIDOR_PROGRAM_DIR);
    // A check-like button asks for rows 0 to 2 (check box clear, checked, indeterminate) and 3
    // and 4 (radio button clear, checked).
    for (CEXResMngr* res : All())
        for (UINT id : {5030100u, 5330100u, 5660100u})
            ExpectDistinctRows(res, id, 5);
}

TEST_F(ResRegistrationTest, MissingModulesStillRegisterEverything)
{
    // The folder exists but holds no modules. Creating it again is no error, so the test can be
    // repeated in the same place.
    const std::string empty = std::string(PELIDOR_TEST_TMP) + "/no-modules";
    std::filesystem::create_directories(empty);
    Fill(CString(empty.c_str()));
    // One message for each of the three modules. Fill has already checked that the registration
    // returns 1 all the same.
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_messages[0], CString(L"Can not find Resource file!!"));
    for (CEXResMngr* res : All()) {
        EXPECT_EQ(CountOf([&](int n) { return res->GetThemeByIndex(n); }), 66);
        EXPECT_EQ(CountOf([&](int n) { return res->GetFontByIndex(n); }), 203);
        // The image object is registered even without its bitmap. Code that looks it up gets a
        // valid pointer with the size 0 x 0, not null.
        ASSERT_NE(res->GetImage(1010206000), nullptr);
        EXPECT_EQ(res->GetImage(1010206000)->GetSize(), CSize(0, 0));
        EXPECT_NE(res->GetImage(515015010), nullptr);
    }
}

TEST_F(ResRegistrationTest, NoManagerOrNoFolderStopsOnlyThatManager)
{
    // The hook is a plain function, so its lambda can capture nothing; the texts reach this struct
    // through the user pointer. It has to live as long as the hook is set.
    struct Seen {
        std::vector<CString> texts;
    } seen;
    // Answering IDOK in place of the user keeps the message box from waiting for a click.
    SetMessageBoxHook(
        [](LPCWSTR text, LPCWSTR, UINT, void* user) {
            static_cast<Seen*>(user)->texts.emplace_back(text);
            return IDOK;
        },
        &seen);
    m_managers = std::make_unique<Managers>();
    g_managers = m_managers.get();
    CXResRegistration registration(Lookup, PELIDOR_PROGRAM_DIR);
    // Lookup does not know 1009 and gives null, so the registration stops with one message and
    // returns 0.
    EXPECT_EQ(registration.InitResMngr(1009, L"Relvane.dll", 1.0f), 0);
    ASSERT_EQ(seen.texts.size(), 1u);
    EXPECT_EQ(seen.texts[0], CString(L"can not get pointer of ResMngr!!"));
    // Here the manager is found but the program folder is empty. The call returns 0 before any
    // theme is registered, as the look-up of 903000022 shows.
    CXResRegistration withoutFolder(Lookup, CString());
    EXPECT_EQ(withoutFolder.InitResMngr(1008, L"Relvane.dll", 1.0f), 0);
    EXPECT_EQ(m_managers->normal.GetTheme(903000022), nullptr);
    SetMessageBoxHook(nullptr, nullptr);
    // A null manager is refused with 0, not dereferenced.
    EXPECT_EQ(registration.RegColorToResMngr(nullptr), 0);
    EXPECT_EQ(registration.RegThemeToResMngr(nullptr), 0);
}

TEST_F(ResRegistrationTest, EveryPictureModuleHoldsTheHighResolutionListAtItsZoom)
{
    const UINT ids[] = {
        19002, 19003, 19005, 19006, 19007, 19008, 19026, 19037, 19042, 19045, 19076, 19079, 19080, 19081, 19082,
        19083, 19084, 19085, 19086, 19089, 19090, 19091, 19092, 19093, 19094, 19095, 19097, 19098, 19101, 19103,
        19107, 19109, 19110, 19111, 19117, 19119, 19120, 19121, 19122, 19123, 19124, 19125, 19126, 19129, 19130,
        19131, 19132, 19133, 19153, 19156, 19158, 19159, 19160, 19161, 19162, 19163, 19164, 19165, 19167, 19168,
        19169, 19177, 19178, 19179, 19180, 19181, 19182, 19183, 19184, 19185, 19186, 19187, 19188, 19195, 19196,
        19197, 19198, 19205, 19206, 19207, 19208, 19209, 19210, 19211, 19212, 19215, 19217, 19223, 19224, 19227,
        19229, 19230, 19231, 19232, 19233, 19234, 19235, 19236, 19237, 19238, 19239, 19240, 19241, 19242, 19243,
        19244, 19245, 19246, 19247, 19248, 19249, 19250, 19251, 19252, 19254, 19255, 19256, 19258, 19259, 19260,
        19261, 19262, 19263, 19264, 19265, 19266, 19267, 19268, 19269, 19270, 19271, 19273, 19274, 19275, 19276,
        19277, 19278, 19279, 19280, 19281, 19282, 19283, 19284, 19285, 19286, 19287, 19288, 19289, 19290, 19291,
        19292, 19293, 19294, 19295, 19296, 19297, 19298, 19299, 19300, 19301, 19302, 19303, 19304};
    // Guards the table against an id lost or doubled by accident; a deliberate change has to alter
    // this number too.
    ASSERT_EQ(std::size(ids), 163u);
    // Loads a bitmap just to read its size and deletes it again, since the loop below makes 163 x
    // 3 = 489 loads. A missing bitmap leaves info zeroed, so it shows up as a width of 0 in the
    // check.
    auto sizeOf = [](HINSTANCE module, UINT id) {
        HBITMAP bitmap = ::LoadBitmapW(module, MAKEINTRESOURCEW(id));
        BITMAP info{};
        if (bitmap != nullptr)
            ::GetObjectW(bitmap, sizeof info, &info);
        ::DeleteObject(bitmap);
        return CSize(info.bmWidth, info.bmHeight);
    };
    const CString folder(PELIDOR_PROGRAM_DIR);
    // The place in this array is the module's number in the messages below: 0 for zoom 1.0, 1 for
    // 1.2 and 2 for 1.6.
    const HINSTANCE modules[] = {CResModule::Load(folder + L"/Relvane.dll"), CResModule::Load(folder + L"/Relvane3M.dll"),
                                 CResModule::Load(folder + L"/Relvane5M.dll")};
    for (HINSTANCE module : modules)
        ASSERT_NE(module, nullptr);
    for (UINT id : ids)
        for (int m = 0; m < 3; ++m)
            EXPECT_GT(sizeOf(modules[m], id).cx, 0) << id << " in module " << m;
    // The high-resolution module's telling sizes, and the others' at their zoom against 1.2.
    struct Row {
        UINT id;
        CSize high, veryHigh;
    };
    // From 1.2 to 1.6 the factor is 4/3: 96 x 192 becomes 128 x 256, and 160 x 40 becomes 213 x
    // 53. Some pictures are a pixel or so smaller than that, such as 124 giving 164 and not 165,
    // so both sizes are written out and not calculated.
    for (const Row& r : {Row{19251, {16, 16}, {21, 21}}, Row{19003, {124, 124}, {164, 164}},
                         Row{19123, {124, 124}, {164, 165}}, Row{19045, {288, 52}, {384, 68}},
                         Row{19271, {96, 192}, {128, 256}}, Row{19300, {160, 40}, {213, 53}}}) {
        EXPECT_EQ(sizeOf(modules[1], r.id), r.high) << r.id;
        EXPECT_EQ(sizeOf(modules[2], r.id), r.veryHigh) << r.id;
    }
    // The study list's pictures: 1.2 and 1.6 times the ordinary module's.
    EXPECT_EQ(sizeOf(modules[0], 20000), CSize(64, 16));
    // Four cells in a row, with the cell rounded down before it is multiplied: 4 x 19 = 76 and 4 x
    // 25 = 100, where 64 x 1.6 would give 102.
    EXPECT_EQ(sizeOf(modules[1], 20000), CSize(76, 19));
    EXPECT_EQ(sizeOf(modules[2], 20000), CSize(100, 25));
    for (HINSTANCE module : modules)
        AfxFreeResourceModule(module);
}
