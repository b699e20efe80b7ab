// The 3D view's texts and pictures drawn offscreen: the text rows where the layout puts them,
// the join of a row's cells, the font height by view width, the rendered picture centred and
// moved by its offset, the notices a cell takes, and the bitmap the owner hands over.
#include "ScoutViewFixture.h"

#include "Gorvane/VUIDisplayDICOM.h"
#include "Gorvane/VUIDisplayImage.h"
#include "Gorvane/VUIDisplayImage2.h"
#include "api/config/Layout4Demographic.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/host/IVPropertyManager.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "api/framework/tests/TestLookups.h"
#include "tool3d_demo/ToolHost.h"

#include <functional>
#include <set>

namespace overlaytest {

using namespace scoutview;

std::map<int, void*>& ViewerTable()
{
    static std::map<int, void*> table;
    return table;
}

void* ViewerObjects(int id)
{
    const auto found = ViewerTable().find(id);
    return found == ViewerTable().end() ? nullptr : found->second;
}

// A property set answering the switches, the style and the three corners' slots.
class Set : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        if ((id == 10104 || id == 10105) && switches.count(id) != 0) {
            *static_cast<int*>(out) = switches[id];
            return 2;
        }
        if ((id == 12120 || id == 12121) && styles.count(id) != 0) {
            *static_cast<_DEMOGRAPHIC_FONTINFO*>(out) = styles[id];
            return 2;
        }
        if (id >= 10000 && id <= 10002 && corners.count(id) != 0) {
            auto& list = *static_cast<CDcmFieldInfoArray*>(out);
            for (const auto& [slot, text] : corners[id]) {
                list[static_cast<size_t>(slot)].m_tag = 0x00100010;
                list[static_cast<size_t>(slot)].m_default = text;
                list[static_cast<size_t>(slot)].m_alwaysShow = annotated.count(text) != 0 ? 1 : 0;
            }
            return 2;
        }
        return 0;
    }
    std::map<UINT, int> switches;
    std::map<UINT, _DEMOGRAPHIC_FONTINFO> styles;
    std::map<UINT, std::map<int, CString>> corners;
    std::set<CString> annotated;
};

class Manager : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override
    {
        const auto found = sets.find(name);
        return found == sets.end() ? nullptr : found->second;
    }
    std::map<CString, CVProperties*> sets;
};

// The view parameter: pictures and offsets by packed id.
class Pictures : public ViewParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (const auto found = dibs.find(id); found != dibs.end()) {
            *static_cast<CVDib*>(value) = found->second;
            return 2;
        }
        if (const auto found = offsets.find(id); found != offsets.end()) {
            static_cast<int*>(value)[0] = found->second.x;
            static_cast<int*>(value)[1] = found->second.y;
            return 2;
        }
        return ViewParameter::GetParam(id, value, extra);
    }
    std::map<std::uint64_t, CVDib> dibs;
    std::map<std::uint64_t, CPoint> offsets;
};

// A solid picture of that size and colour.
CVDib Solid(int width, int height, COLORREF colour)
{
    CVDib dib(CSize(width, height), 32);
    auto* bits = reinterpret_cast<unsigned int*>(dib.GetBMPImage());
    for (int i = 0; i < width * height; ++i)
        bits[i] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    return dib;
}

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest()
    {
        const std::vector<Frame> frames = {{"1.2.826.0.1.9.1", "1.2.826.0.1.9.1.1", {0, 0, 0}, {1, 0, 0, 0, 1, 0}}};
        study.AddSeries(SeriesXml(frames, "1.2.826.0.1.9.1", L"CT"));
        unit = std::make_unique<CVDataUnit>(&study, CString(L"1.2.826.0.1.9.1"), CString(), 1, 1, -1);
        relations.parameter = &parameter;
        relations.unit = unit.get();
        manager.sets = {{L"OPTION", &option}, {L"VR", &set}, {L"MPR", &set}};
        ViewerTable() = {{corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations)},
                         {corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&manager)},
                         {corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout)}};
        SetViewerObjectInterfaceUI2(&ViewerObjects);
        lookups.SetViewer(corbant::kViewerFUManager, static_cast<IVFUManager*>(&codes));
    }
    ~OverlayTest() override
    {
        SetViewerObjectInterfaceUI2(nullptr);
        ViewerTable().clear();
    }

    // Draws the component on black into a picture of that size; the picture's pixels by row.
    std::vector<COLORREF> Draw(const std::function<int(CDC*)>& draw, int width, int height, int expected = 2)
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CDC memory;
        CBitmap bitmap;
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, width, height, RGB(7, 7, 7));
        EXPECT_EQ(draw(&memory), expected);
        ::ReleaseDC(nullptr, screen.Detach());
        std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = memory.GetPixel(x, y);
        return pixels;
    }

    // The box of the pixels of that colour: left, top, right, bottom (exclusive); empty when none.
    static CRect Box(const std::vector<COLORREF>& pixels, int width, COLORREF colour)
    {
        CRect box(width, 1 << 20, -1, -1);
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] == colour) {
                const int x = static_cast<int>(i % width);
                const int y = static_cast<int>(i / width);
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        return box.right < 0 ? CRect() : box;
    }

    ScopedLookups lookups;
    tool3d::FUCodes codes;
    TwoSeriesStudy study;
    std::unique_ptr<CVDataUnit> unit;
    Pictures parameter;
    Relations relations;
    Layout layout;
    Manager manager;
    Set option;
    Set set;
};

TEST_F(OverlayTest, RowsJoinNonEmptyCellsWithOneBar)
{
    const struct {
        const wchar_t* cells[3];
        const wchar_t* row;
    } cases[] = {
        {{L"A", L"", L"C"}, L"A|C"}, {{L"", L"B", L"C"}, L"B|C"}, {{L"A", L"B", L"C"}, L"A|B|C"},
        {{L"", L"", L""}, L""},      {{L"", L"", L"C"}, L"C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVUIDisplayDICOM::JoinRow(c.cells[0], c.cells[1], c.cells[2]), CString(c.row)) << CString(c.row).GetString();
}

TEST_F(OverlayTest, FontHeightFollowsViewWidth)
{
    EXPECT_EQ(CVUIDisplayDICOM::FontHeight(600, 16, 1.0f), 16);
    EXPECT_EQ(CVUIDisplayDICOM::FontHeight(400, 16, 1.0f), 10);
    EXPECT_EQ(CVUIDisplayDICOM::FontHeight(40, 16, 1.0f), 1);
    EXPECT_EQ(CVUIDisplayDICOM::PropertySetName(L"MPR1"), CString(L"MPR"));
    EXPECT_EQ(CVUIDisplayDICOM::PropertySetName(L"MPR"), CString(L"MPR"));
    EXPECT_EQ(CVUIDisplayDICOM::PropertySetName(L"VR"), CString(L"VR"));
}

TEST_F(OverlayTest, TextRowsLieInTheirCorners)
{
    // Row 0 of each corner and row 2 of the bottom-left corner, each in a colour of its own
    // by the style: the top-right row ends at the right margin, the bottom rows stack upwards.
    UnitView view(L"MPR2");
    CRect place(0, 0, 600, 300);
    view.SetPosition(&place, 0);
    auto* dicom = new CVUIDisplayDICOM;
    view.AddComponent(dicom);
    set.corners = {{10000, {{0, L"LEFT"}}}, {10001, {{0, L"RIGHT"}}}, {10002, {{6, L"LOW"}, {24, L"BOTTOM"}}}};
    _DEMOGRAPHIC_FONTINFO style;
    style.Colour = 0;
    option.styles[12120] = style;
    const std::vector<COLORREF> pixels = Draw([&](CDC* dc) { return dicom->Draw(dc); }, 600, 300);
    // The line height is the font's "X" plus 2, measured as the component measures it.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CFont font;
    font.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma Bold");
    CFont* previous = screen.SelectObject(&font);
    const int line = static_cast<int>(screen.GetTextExtent(CString(L"X")).cy) + 2;
    const int leftWidth = static_cast<int>(screen.GetTextExtent(CString(L"LEFT")).cx);
    screen.SelectObject(previous);
    ::ReleaseDC(nullptr, screen.Detach());
    // White: colour 0 of the style is drawn white.
    auto band = [&](int top, int bottom, int x0, int x1) {
        std::vector<COLORREF> part;
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x)
                count += pixels[static_cast<size_t>(y) * 600 + x] == RGB(255, 255, 255);
        return count;
    };
    const CRect all = Box(pixels, 600, RGB(255, 255, 255));
    ASSERT_FALSE(all.IsRectEmpty());
    EXPECT_GE(all.left, 4);
    EXPECT_LE(all.right, 596);
    EXPECT_GE(all.top, 4);
    EXPECT_LE(all.bottom, 296);
    // Top-left row 0 in (4, 4, 4 + width of "LEFT", 4 + L); top-right row 0 at the right.
    EXPECT_GT(band(4, 4 + line, 4, 4 + leftWidth + 1), 20);
    EXPECT_EQ(band(4 + line, 296 - 9 * line, 0, 600), 0);
    EXPECT_GT(band(4, 4 + line, 500, 596), 20);
    EXPECT_EQ(band(4, 4 + line, 4 + leftWidth + 2, 400), 0);
    // Bottom-left: row 8 ends 4 pixels above the bottom, row 2 six lines above it.
    EXPECT_GT(band(296 - line, 296, 4, 100), 20);
    EXPECT_GT(band(296 - 7 * line, 296 - 6 * line, 4, 100), 20);
    EXPECT_EQ(band(296 - 6 * line, 296 - line, 0, 600), 0);
}

TEST_F(OverlayTest, SwitchesAndStylesDecideWhatIsWritten)
{
    UnitView view(L"VR");
    CRect place(0, 0, 400, 200);
    view.SetPosition(&place, 0);
    auto* dicom = new CVUIDisplayDICOM;
    view.AddComponent(dicom);
    set.corners = {{10000, {{0, L"NAME"}, {3, L"NOTE"}}}};
    set.annotated = {L"NOTE"};
    _DEMOGRAPHIC_FONTINFO red;
    red.Colour = RGB(255, 0, 0);
    option.styles[12120] = red;
    const struct {
        int demographic;
        int annotation;
        bool nameShown;
        bool noteShown;
    } cases[] = {{1, 1, true, true}, {0, 1, false, true}, {0, 0, false, false}};
    for (const auto& c : cases) {
        set.switches = {{10105, c.demographic}, {10104, c.annotation}};
        const std::vector<COLORREF> pixels = Draw([&](CDC* dc) { return dicom->Draw(dc); }, 400, 200);
        const CRect box = Box(pixels, 400, RGB(255, 0, 0));
        if (!c.nameShown && !c.noteShown) {
            EXPECT_TRUE(box.IsRectEmpty());
            continue;
        }
        ASSERT_FALSE(box.IsRectEmpty()) << c.demographic;
        // The name is row 0, the note row 1: the first red row tells which came first.
        EXPECT_EQ(box.top < 4 + 12, c.nameShown) << c.demographic << " top " << box.top;
    }
    // Hidden, or without the unit's set: nothing.
    dicom->Show(0);
    Draw([&](CDC* dc) { return dicom->Draw(dc); }, 400, 200, 0);
    dicom->Show(1);
    manager.sets.erase(L"VR");
    Draw([&](CDC* dc) { return dicom->Draw(dc); }, 400, 200, 0);
}

TEST_F(OverlayTest, RenderedPictureIsCentredAndMovedByItsOffset)
{
    UnitView view(L"VR");
    CRect place(0, 0, 600, 300);
    view.SetPosition(&place, 0);
    auto* image = new CVUIDisplayImage(0);
    view.AddComponent(image);
    parameter.dibs[CVParamIDGen::GenID(L"VR", 0, 10410, 0)] = Solid(400, 100, RGB(0, 200, 0));
    EXPECT_EQ(image->Update(nullptr, CVParamIDGen::GenID(L"VR", 0, 10410, 0)), 2);
    std::vector<COLORREF> pixels = Draw([&](CDC* dc) { return image->Draw(dc); }, 600, 300);
    EXPECT_EQ(Box(pixels, 600, RGB(0, 200, 0)), CRect(100, 100, 500, 200));
    // The rest of the view is black.
    EXPECT_EQ(pixels[0], RGB(0, 0, 0));
    parameter.offsets[CVParamIDGen::GenID(L"VR", 0, 10102, 0)] = CPoint(-30, 5);
    EXPECT_EQ(image->Update(nullptr, CVParamIDGen::GenID(L"VR", 0, 10102, 0)), 2);
    pixels = Draw([&](CDC* dc) { return image->Draw(dc); }, 600, 300);
    EXPECT_EQ(Box(pixels, 600, RGB(0, 200, 0)), CRect(70, 105, 470, 205));
    // Another unit's notice is not looked at; one without a name is.
    EXPECT_EQ(image->Update(nullptr, CVParamIDGen::GenID(L"MIP", 0, 10414, 0)), 0);
    EXPECT_EQ(image->Update(nullptr, CVParamIDGen::GenID(L"", 0, 10414, 0)), 1);
    pixels = Draw([&](CDC* dc) { return image->Draw(dc); }, 600, 300, 0);
    EXPECT_TRUE(Box(pixels, 600, RGB(0, 200, 0)).IsRectEmpty());
    EXPECT_EQ(pixels[600 * 150 + 300], RGB(0, 0, 0));
}

TEST_F(OverlayTest, CellRuleTakesTheCellsOwnNotices)
{
    EXPECT_TRUE(CVUIDisplayImage::IsOwnCell(1, 2, 7, 4));
    EXPECT_FALSE(CVUIDisplayImage::IsOwnCell(1, 2, 6, 4));
    EXPECT_TRUE(CVUIDisplayImage::IsOwnCell(0, 0, 5, 0));
    // A new image (10002) of the cell is copied; with the cine on, an MPR one is not.
    UnitView view(L"MPR");
    CRect place(0, 0, 100, 100);
    view.SetPosition(&place, 0);
    auto* image = new CVUIDisplayImage(0);
    view.AddComponent(image);
    parameter.dibs[CVParamIDGen::GenID(L"MPR", 0, 10410, 3)] = Solid(20, 10, RGB(0, 0, 250));
    EXPECT_EQ(image->Update(nullptr, CVParamIDGen::GenID(L"MPR", 0, 10002, 3)), 2);
    EXPECT_EQ(image->GetImageSize(), CSize(20, 10));
    // A numbered MPR unit's notice of another index is ignored.
    EXPECT_EQ(image->Update(nullptr, CVParamIDGen::GenID(L"MPR", 1, 10414, 3)), 0);
    EXPECT_EQ(image->GetImageSize(), CSize(20, 10));
}

TEST_F(OverlayTest, HandedBitmapKeepsItsPictureWithoutANewOne)
{
    CVUIDisplayImage2 picture(-1);
    CRect place(0, 0, 600, 300);
    picture.SetPosition(&place);
    Draw([&](CDC* dc) { return picture.Draw(dc); }, 600, 300, 0);
    CVDib dib = Solid(400, 100, RGB(250, 0, 0));
    _DISPLAY_INFO info;
    info.dib = &dib;
    info.width = 400;
    info.height = 100;
    EXPECT_EQ(picture.SetDibInfo(info), 2);
    std::vector<COLORREF> pixels = Draw([&](CDC* dc) { return picture.Draw(dc); }, 600, 300);
    EXPECT_EQ(Box(pixels, 600, RGB(250, 0, 0)), CRect(100, 100, 500, 200));
    // Not cleared first: the rest keeps what was there.
    EXPECT_EQ(pixels[0], RGB(7, 7, 7));
    _DISPLAY_INFO moved;
    moved.width = 400;
    moved.height = 100;
    moved.panX = -30;
    EXPECT_EQ(picture.SetDibInfo(moved), 2);
    pixels = Draw([&](CDC* dc) { return picture.Draw(dc); }, 600, 300);
    EXPECT_EQ(Box(pixels, 600, RGB(250, 0, 0)), CRect(70, 100, 470, 200));
    EXPECT_EQ(picture.GetImageOrigin(), CPoint(70, 100));
    EXPECT_EQ(picture.GetDib()->GetDimensions(), CSize(400, 100));
}

} // namespace overlaytest
