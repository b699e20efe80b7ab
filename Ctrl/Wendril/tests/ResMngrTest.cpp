/*
 * Exercises the resource registry through its public calls: colours, fonts, font sets, images and
 * themes go in by id or by name and are looked up by id, name or index. A successful registration
 * returns the new entry's index and hands the object to the registry, which is why the tests pass
 * plain new pointers and never delete them. A refusal returns -1 and leaves ownership with the
 * caller. The later tests use the create-and-register calls, where colours and fonts must be
 * registered before the fonts and font sets that refer to them by id.
 */
#include "TestSupport.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "Wendril/ResClassCode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ResMngr, NewRegistryIsEmpty)
{
    CEXResMngr mngr;
    EXPECT_EQ(mngr.GetZoom(), 1.0f);
    EXPECT_TRUE(mngr.GetResModuleNm().IsEmpty());
    EXPECT_EQ(mngr.GetThemeByIndex(0), nullptr);
    // A failed index search gives -1 because 0 is a valid index.
    EXPECT_EQ(mngr.GetImageIndex(0u), -1);
    EXPECT_EQ(mngr.GetColor(1), 0u);
    // Emptying a registry that holds nothing must be harmless and leave it usable.
    mngr.EmptyResource();
    EXPECT_EQ(mngr.GetFontByIndex(0), nullptr);
}

TEST(ResMngr, ColoursKeepTheFirstOfAnId)
{
    CEXResMngr mngr;
    EXPECT_EQ(mngr.RegColor(101, RGB(1, 2, 3)), 0);
    EXPECT_EQ(mngr.RegColor(102, RGB(0, 0, 0)), 1);
    // Colours refuse a repeated id, while fonts, font sets, images and themes append a second
    // entry. The first value stays in force.
    EXPECT_EQ(mngr.RegColor(101, RGB(9, 9, 9)), -1);
    EXPECT_EQ(mngr.GetColor(101), RGB(1, 2, 3));
    EXPECT_EQ(mngr.GetColor(102), 0u); // registered black
    EXPECT_EQ(mngr.GetColor(103), 0u); // unknown: also 0
}

// The second object under an id is still owned by the registry, but the id only ever finds the
// first one; the index returned at registration is the way to reach the other.
TEST(ResMngr, DuplicateIdsAppendAndLookUpsReturnTheFirst)
{
    CEXResMngr mngr;
    auto* first = new CRFont;
    auto* second = new CRFont;
    EXPECT_EQ(mngr.RegFont(201, first), 0);
    EXPECT_EQ(mngr.RegFont(201, second), 1);
    EXPECT_EQ(mngr.GetFont(201), first);
    EXPECT_EQ(mngr.GetFontByIndex(1), second);
    auto* set1 = new CRFontSet;
    auto* set2 = new CRFontSet;
    EXPECT_EQ(mngr.RegFontSet(301, set1), 0);
    EXPECT_EQ(mngr.RegFontSet(301, set2), 1);
    EXPECT_EQ(mngr.GetFontSet(301), set1);
    auto* theme1 = new CTestTheme;
    auto* theme2 = new CTestTheme;
    EXPECT_EQ(mngr.RegTheme(901, RES_CLASS_BUTTON_THEME, theme1, 0), 0);
    EXPECT_EQ(mngr.RegTheme(901, RES_CLASS_BUTTON_THEME, theme2, 0), 1);
    EXPECT_EQ(mngr.GetTheme(901), theme1);
    auto* image1 = new CRImage;
    auto* image2 = new CRImageMap;
    EXPECT_EQ(mngr.RegImage(501, RES_CLASS_RIMAGE, image1), 0);
    // Plain images and image maps share one list, so the map takes index 1 after the image's 0.
    EXPECT_EQ(mngr.RegImage(501, RES_CLASS_RIMAGEMAP, image2), 1);
    EXPECT_EQ(mngr.GetImage(501), image1);
    // The back pointer is set even on an entry that its id does not find.
    EXPECT_EQ(image2->GetResMngr(), &mngr);
}

// The smart pointers delete their objects at the end of the test, before the registry, which was
// declared first, is destroyed. Had the registry kept a refused pointer, it would be deleted
// twice.
TEST(ResMngr, RefusedRegistrationsLeaveTheObjectWithTheCaller)
{
    CEXResMngr mngr;
    EXPECT_EQ(mngr.RegFont(1, nullptr), -1);
    EXPECT_EQ(mngr.RegFontSet(1, nullptr), -1);
    EXPECT_EQ(mngr.RegImage(1, RES_CLASS_RIMAGE, nullptr), -1);
    EXPECT_EQ(mngr.RegTheme(1, RES_CLASS_BUTTON_THEME, nullptr, 1), -1);
    auto image = std::make_unique<CRImage>();
    // The class code must name an image class: a theme or font code is refused before the image is
    // tied to the registry, so its back pointer stays null.
    EXPECT_EQ(mngr.RegImage(1, RES_CLASS_BUTTON_THEME, image.get()), -1);
    EXPECT_EQ(mngr.RegImage(1, RES_CLASS_RFONT, image.get()), -1);
    EXPECT_EQ(image->GetResMngr(), nullptr);
    auto font = std::make_unique<CRFont>();
    auto set = std::make_unique<CRFontSet>();
    auto theme = std::make_unique<CTestTheme>();
    EXPECT_EQ(mngr.RegFont(CString(), font.get()), -1);
    EXPECT_EQ(mngr.RegFontSet(CString(), set.get()), -1);
    EXPECT_EQ(mngr.RegImage(CString(), image.get()), -1);
    EXPECT_EQ(mngr.RegTheme(CString(), theme.get()), -1);
    // Index 0 being empty shows that no refused object was stored, whatever its id or name.
    EXPECT_EQ(mngr.GetImageByIndex(0), nullptr);
    EXPECT_EQ(mngr.GetThemeByIndex(0), nullptr);
}

TEST(ResMngr, NameRegistrationsCarryIdZero)
{
    CEXResMngr mngr;
    auto* byName = new CTestTheme;
    auto* byId = new CTestTheme;
    EXPECT_EQ(mngr.RegTheme(L"Caption", byName), 0);
    EXPECT_EQ(mngr.RegTheme(905, RES_CLASS_STATIC_THEME, byId, 0), 1);
    // Id 0 therefore finds the first entry registered by name, not an unknown id.
    EXPECT_EQ(mngr.GetTheme(0u), byName);
    EXPECT_EQ(mngr.GetTheme(L"Caption"), byName);
    EXPECT_EQ(mngr.GetTheme(L"caption"), nullptr); // names compare case-sensitively
    EXPECT_EQ(mngr.GetThemeIndex(L"Caption"), 0);
    EXPECT_EQ(mngr.GetThemeIndex(905u), 1);
    EXPECT_EQ(mngr.GetThemeIndex(L""), 1); // id registrations have an empty name
    auto* image = new CRGrip;
    EXPECT_EQ(mngr.RegImage(L"Grip", image), 0);
    EXPECT_EQ(image->GetResMngr(), &mngr);
    EXPECT_EQ(mngr.GetImage(L"Grip"), image);
}

TEST(ResMngr, ThemesFitTheZoomOnceAtRegistrationById)
{
    struct Case {
        float zoom;
        int fit;
        bool byName;
        int margin;
    };
    const Case cases[] = {
        {1.0f, 1, false, 5}, {1.2f, 1, false, 6}, {1.5f, 1, false, 7},
        {1.2f, 0, false, 5}, {1.5f, 1, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        CEXResMngr mngr;
        // The zoom must be set before the theme is registered, since registration is the one
        // moment it is applied.
        mngr.SetZoom(c.zoom);
        auto* theme = new CTestTheme;
        theme->m_margin = 5;
        if (c.byName)
            mngr.RegTheme(L"T", theme);
        else
            mngr.RegTheme(901, RES_CLASS_BUTTON_THEME, theme, c.fit);
        EXPECT_EQ(theme->m_margin, c.margin);
        mngr.SetZoom(2.0f); // later zoom changes keep registered themes as they are
        EXPECT_EQ(theme->m_margin, c.margin);
    }
}

TEST(ResMngr, EmptyResourceDestroysEverything)
{
    // Counts the living themes. It stands outside the inner block because the registry's
    // destructor still changes it through the pointer each theme holds.
    int alive = 0;
    {
        CEXResMngr mngr;
        mngr.RegTheme(1, 0, new CTestTheme(&alive), 0);
        mngr.RegTheme(L"x", new CTestTheme(&alive));
        EXPECT_EQ(alive, 2);
        mngr.RegColor(1, 5);
        mngr.RegFont(2, new CRFont);
        mngr.EmptyResource();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(mngr.GetTheme(1u), nullptr);
        EXPECT_EQ(mngr.GetFont(2u), nullptr);
        EXPECT_EQ(mngr.GetColor(1), 0u);
        // Registering again shows that an emptied registry can be refilled, and gives the
        // destructor something to free.
        mngr.RegTheme(1, 0, new CTestTheme(&alive), 0);
    }
    EXPECT_EQ(alive, 0); // and the destructor frees the rest
}

// An empty name is refused silently, a file that can't be found is refused with a message box, and
// both leave the earlier module name in place.
TEST(ResMngr, ResourceModuleName)
{
    MessageBoxLog messages;
    CEXResMngr mngr;
    EXPECT_EQ(mngr.SetResModuleNm(CString()), 0);
    EXPECT_TRUE(messages.Texts().empty());
    const CString library = TestBitmapLibraryPath();
    EXPECT_EQ(mngr.SetResModuleNm(library), 1);
    EXPECT_EQ(mngr.GetResModuleNm(), library);
    EXPECT_EQ(mngr.SetResModuleNm(L"no-such-library.so"), 0);
    EXPECT_EQ(messages.Texts(), std::vector<CString>{L"Can not find Resource file!!"});
    EXPECT_EQ(mngr.GetResModuleNm(), library);
    EXPECT_EQ(mngr.SetResModuleNm(CString()), 0);
    EXPECT_EQ(mngr.GetResModuleNm(), library);
}

TEST(ResMngr, FontsMadeByTheRegistry)
{
    CEXResMngr mngr;
    mngr.RegColor(101, RGB(10, 20, 30));
    mngr.RegColor(102, RGB(40, 50, 60));
    CRFont* font = mngr.RegRFontAfterCreate(201, L"DejaVu Sans", 9, 101, 102, RFONT_BOLD | RFONT_SHADOW,
                                            0x42, CSize(2, 1));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(mngr.GetFont(201), font);
    EXPECT_EQ(font->GetFontName(), CString(L"DejaVu Sans"));
    EXPECT_EQ(font->GetSize(), 9);
    EXPECT_EQ(font->GetTextColor(), RGB(10, 20, 30));
    EXPECT_EQ(font->GetShadowColor(), RGB(40, 50, 60));
    EXPECT_EQ(font->GetColorID4Text(), 101u);
    EXPECT_EQ(font->GetColorID4Shadow(), 102u);
    // The low byte is the 0x42 argument; the 0x300 above it comes from the two style flags.
    EXPECT_EQ(font->GetAttribute(), 0x342u);
    EXPECT_EQ(font->GetShift(), CSize(2, 1));

    // Unknown colour ids do not stop the font from being made; both colours come out as 0, the
    // registry's answer for an unknown id.
    CRFont* unknownColours = mngr.RegRFontAfterCreate(202, L"Tahoma", 8, 150, 151, 0, 0x21, CSize());
    ASSERT_NE(unknownColours, nullptr);
    EXPECT_EQ(unknownColours->GetTextColor(), 0u);
    EXPECT_EQ(unknownColours->GetShadowColor(), 0u);

    // The overload by name takes the colours themselves, so there is no colour id to remember and
    // it reads 0.
    CRFont* named = mngr.RegRFontAfterCreate(L"Title", L"Tahoma", 14, RGB(1, 1, 1), RGB(2, 2, 2),
                                             RFONT_ITALIC, 0x22, CSize(0, 1));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(mngr.GetFont(L"Title"), named);
    EXPECT_EQ(named->GetColorID4Text(), 0u);
    // A font the registry refuses is not handed out to leak.
    EXPECT_EQ(mngr.RegRFontAfterCreate(CString(), L"Tahoma", 14, 0, 0, 0, 0x21, CSize()), nullptr);
}

TEST(ResMngr, FontSetsResolveTheirFontsWhenMade)
{
    CEXResMngr mngr;
    CRFont* normal = mngr.RegRFontAfterCreate(201, L"Tahoma", 9, 0, 0, 0, 0x21, CSize());
    CRFont* hover = mngr.RegRFontAfterCreate(202, L"Tahoma", 9, 0, 0, RFONT_UNDERLINE, 0x21, CSize());
    // Ids 201, 202, 201 and 203 fill slots 0 to 3. One font may serve several slots, and the
    // missing 203 leaves a null font but keeps its id.
    const CRFontSet* set = mngr.RegRFontSetAfterCreate(301, 201, 202, 201, 203);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(mngr.GetFontSet(301), set);
    EXPECT_EQ(set->GetFont(0), normal);
    EXPECT_EQ(set->GetFont(1), hover);
    EXPECT_EQ(set->GetFont(2), normal);
    EXPECT_EQ(set->GetFont(3), nullptr);
    EXPECT_EQ(set->GetFontID(3), 203u);
    mngr.RegRFontAfterCreate(203, L"Tahoma", 9, 0, 0, 0, 0x21, CSize());
    EXPECT_EQ(set->GetFont(3), nullptr); // a font registered later is not seen
}

TEST(ResMngr, ImagesMadeByTheRegistry)
{
    MessageBoxLog messages;
    CEXResMngr mngr;
    CRImage* image = mngr.RegRImageAfterCreate(CString(), 501u, 7, CSize(10, 12), 2, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(mngr.GetImage(501), image);
    EXPECT_EQ(image->GetResMngr(), &mngr);
    // The source origin is the cell position times the size: column 2 x 10 = 20, row 1 x 12 = 12.
    EXPECT_EQ(image->GetSrcOrigin(), CPoint(20, 12));
    EXPECT_EQ(image->GetSize(), CSize(10, 12));
    EXPECT_EQ(image->GetMaskMode(), MASK_MODE_COLOR);
    EXPECT_EQ(image->GetMaskColor(), 0xFF00FFu);
    EXPECT_EQ(image->GetResID(), 7u);

    CRImageMap* map = mngr.RegRImageMapAfterCreate(L"mod.so", L"Frame", 8, CSize(9, 9), 0, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(mngr.GetImage(L"Frame"), map);
    EXPECT_EQ(map->GetModuleName(), CString(L"mod.so"));

    CRGrip* grip = mngr.RegRGripAfterCreate(CString(), 502u, 9, CSize(10, 12), 0, 0);
    ASSERT_NE(grip, nullptr);
    // Without a given point the hitspot is the middle of the picture: 10 / 2 = 5, 12 / 2 = 6.
    EXPECT_EQ(grip->GetHitspot(), CPoint(5, 6));
    CRGrip* placed = mngr.RegRGripAfterCreate(CString(), 503u, 9, CSize(10, 12), CPoint(1, 2), 0, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetHitspot(), CPoint(1, 2));
    EXPECT_TRUE(messages.Texts().empty());

    // An empty name is refused with one message box per call, and the caller gets null instead of
    // an object nobody owns.
    EXPECT_EQ(mngr.RegRImageAfterCreate(CString(), CString(), 7, CSize(10, 10), 0, 0), nullptr);
    EXPECT_EQ(mngr.RegRImageMapAfterCreate(CString(), CString(), 7, CSize(10, 10), 0, 0), nullptr);
    EXPECT_EQ(messages.Texts(),
              (std::vector<CString>{L"can not register \"\"", L"can not register \"\""}));
    // Four images were registered above, at indexes 0 to 3, so 5 lies past the end.
    EXPECT_EQ(mngr.GetImageByIndex(5), nullptr);
}

} // namespace
