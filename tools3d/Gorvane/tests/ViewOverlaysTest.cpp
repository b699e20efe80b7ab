// The orientation cube, render progress, scale bar and view texts drawn offscreen over a 3D
// view: the cube's white edges where numpy projects its front faces, the ruler's length against
// numpy's pixels per centimetre, the progress squares, and the texts' place and wording.
#include "View3DFixture.h"
#include "testkit/PythonServer.h"

#include "view3d/VUIOrientationCube.h"
#include "view3d/VUIRenderProgress.h"
#include "view3d/VUIScaleBar.h"
#include "view3d/VUIViewInfo.h"
#include "api/render2d/VWnd.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

namespace viewoverlays {

using namespace view3d;

constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The unit's answers the overlays read besides the viewing chain.
class OverlayParam : public UnitParam {
public:
    // Tries its own ids first, then UnitParam's, then the real parameter. While rotation and
    // progress are empty their ids fall through, so a test can check the state before anything is
    // reported.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (value != nullptr && param == 10055 && rotation) {
            *static_cast<CVMatrix4D*>(value) = *rotation;
            return 2;
        }
        if (value != nullptr && param == 33001 && progress) {
            static_cast<int*>(value)[0] = progress->first;
            if (extra != nullptr)
                *static_cast<int*>(extra) = progress->second;
            return 2;
        }
        if (value != nullptr && param == 10482) {
            static_cast<int*>(value)[0] = endo[0];
            static_cast<int*>(value)[1] = endo[1];
            return 2;
        }
        if (value != nullptr && param == 31027) {
            *static_cast<CString*>(value) = L"VR";
            return 2;
        }
        if (value != nullptr && (param == 10701 || param == 10702)) {
            *static_cast<int*>(value) = param == 10701 ? 400 : 40;
            return 2;
        }
        return UnitParam::GetParam(id, value, extra);
    }
    std::optional<CVMatrix4D> rotation;
    std::optional<std::pair<int, int>> progress;
    int endo[2] = {1, 1};
};

// Angles are in degrees. For column vectors the turn about y comes first, then the one about x:
// Turn(90, 0) takes (1, 0, 0) to (0, 0, -1), and Turn(0, 0) is the identity.
CVMatrix4D Turn(double aboutY, double aboutX)
{
    const double cy = std::cos(aboutY * M_PI / 180), sy = std::sin(aboutY * M_PI / 180);
    const double cx = std::cos(aboutX * M_PI / 180), sx = std::sin(aboutX * M_PI / 180);
    const CVMatrix4D turnY(cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1);
    const CVMatrix4D turnX(1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1);
    return turnX * turnY;
}

class ViewOverlays : public View3DTest {
protected:
    ViewOverlays()
    {
        // The base constructor prepared its own parameter; overlay is a second one, so it needs
        // the same matrix and size before relations hands it out instead.
        overlay.SetNVStoGCS(Converter().GetMatrixNVStoGCS());
        int size[2] = {kWidth, kHeight};
        overlay.SetParam(10104, size, nullptr);
        relations.parameter = &overlay;
        // The host must exist first, as the parent. Neither window has the visible style, and the
        // tests draw into the memory context rather than into them.
        host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_CHILD, CRect(0, 0, kWidth, kHeight), &host, 78);
        relations.window = &window;
        CDC screen;
        // The screen context is borrowed: it serves to make the compatible objects and is then
        // detached and released, so that the CDC destructor does not delete it.
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        // Made from the screen and not from memory: a fresh memory context holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with that would have no colours.
        bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
        memory.SelectObject(&bitmap);
        ::ReleaseDC(nullptr, screen.Detach());
        Clear();
    }
    ~ViewOverlays() override { host.DestroyWindow(); }
    void Clear() { memory.FillSolidRect(0, 0, kWidth, kHeight, kBlack); }
    // Kept beside the test's files for a look.
    void Save(const std::string& name)
    {
        // Binary PPM: a text header, then red, green and blue bytes row by row from the top. The
        // same name overwrites the earlier picture, so of the three cube views only the last
        // remains.
        std::ofstream picture(folder / (name + ".ppm"), std::ios::binary);
        picture << "P6 " << kWidth << ' ' << kHeight << " 255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = memory.GetPixel(x, y);
                picture << static_cast<char>(GetRValue(c)) << static_cast<char>(GetGValue(c))
                        << static_cast<char>(GetBValue(c));
            }
    }
    // Counts exact matches; right and bottom are exclusive, and the area is first clipped to the
    // bitmap.
    int Count(COLORREF colour, const CRect& area)
    {
        int n = 0;
        for (int y = std::max(0, int(area.top)); y < std::min(kHeight, int(area.bottom)); ++y)
            for (int x = std::max(0, int(area.left)); x < std::min(kWidth, int(area.right)); ++x)
                n += memory.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }
    // Text is smoothed: its pixels are bright rather than white.
    int CountBright(const CRect& area)
    {
        // The clipping matters here: outside the bitmap GetPixel answers CLR_INVALID, whose red
        // byte is 255 and would count as bright.
        int n = 0;
        for (int y = std::max(0, int(area.top)); y < std::min(kHeight, int(area.bottom)); ++y)
            for (int x = std::max(0, int(area.left)); x < std::min(kWidth, int(area.right)); ++x)
                n += GetRValue(memory.GetPixel(x, y)) > 128 ? 1 : 0;
        return n;
    }
    // Allows one pixel of error each way, as line drawing and numpy's rounding need not pick the
    // same pixel.
    bool NearColour(int x, int y, COLORREF colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (memory.GetPixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
    // numpy's midpoints of the edges of the faces facing the viewer, in view pixels.
    std::vector<std::pair<double, double>> FrontEdgeMidpoints(const CVMatrix4D& r)
    {
        fs::create_directories(folder);
        // The cube has half edge 20 and its centre at (140, 100). The inverse rotation takes the
        // viewing direction (0, 0, -1) back into the cube's own axes, and a face counts when its
        // normal's dot product with it is at least -1e-5. Faces seen edge-on thus count: without
        // rotation five of the six pass and give 20 midpoints, some repeated, the first at (140,
        // 80).
        std::ofstream script(folder / "cube.py");
        script << "import numpy as np, sys\n"
                  "r = np.array([float(v) for v in sys.argv[1:17]]).reshape(4, 4)\n"
                  "t = np.eye(4); t[0, 3] = " << kWidth - 60 << "; t[1, 3] = " << kHeight - 60 << "\n"
                  "m = t @ r\nh = 20\n"
                  "c = np.array([[-h,-h,-h,1],[h,-h,-h,1],[h,h,-h,1],[-h,h,-h,1],[-h,-h,h,1],[h,-h,h,1],[h,h,h,1],[-h,h,h,1]], float)\n"
                  "p = (m @ c.T).T\n"
                  "v = np.linalg.inv(r) @ np.array([0, 0, -1, 0])\n"
                  "faces = [((0,0,-1),(0,1,2,3)),((0,0,1),(4,5,6,7)),((1,0,0),(1,5,6,2)),((-1,0,0),(0,4,7,3)),((0,-1,0),(0,1,5,4)),((0,1,0),(3,2,6,7))]\n"
                  "for n, q in faces:\n"
                  "    if np.dot(n, v[:3]) >= -1e-5:\n"
                  "        for i in range(4):\n"
                  "            a, b = p[q[i]], p[q[(i + 1) % 4]]\n"
                  "            print((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)\n";
        script.close();
        std::string args;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                args += " " + std::to_string(r.m[i][j]);
        std::string text;
        EXPECT_EQ(testkit::RunPython(testkit::Quote(folder / "cube.py") + args, &text), 0) << text;
        std::vector<std::pair<double, double>> points;
        std::istringstream in(text);
        for (double x, y; in >> x >> y;)
            points.emplace_back(x, y);
        return points;
    }

    OverlayParam overlay;
    CWnd host;
    CVWnd window;
    CDC memory;
    CBitmap bitmap;
};

TEST_F(ViewOverlays, OrientationCubeFrontFaces)
{
    auto& cube = *new CVUIOrientationCube;
    view->AddComponent(&cube);
    for (const auto& [y, x] : std::vector<std::pair<double, double>>{{30, 20}, {-50, 35}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(y) + " " + std::to_string(x));
        overlay.rotation = Turn(y, x);
        // Without this, edges left by the previous rotation could satisfy the checks.
        Clear();
        EXPECT_EQ(cube.Draw(&memory), 2);
        Save("cube");
        const auto points = FrontEdgeMidpoints(*overlay.rotation);
        // One face gives four midpoints, so an empty answer from numpy cannot pass as success.
        EXPECT_GE(points.size(), 4u);
        // Adding 0.5 before the cast rounds to the nearest pixel, as the coordinates are positive.
        // The cube's corners lie at most 20 * sqrt(3), about 35, pixels from x = 140, so nothing
        // belongs left of x = 90.
        for (const auto& [px, py] : points)
            EXPECT_TRUE(NearColour(static_cast<int>(px + 0.5), static_cast<int>(py + 0.5), kWhite)) << px << "," << py;
        // Everything stays within the cube's corner.
        EXPECT_EQ(Count(kWhite, CRect(0, 0, kWidth - 110, kHeight)), 0);
    }
    // The property off, an "Endo" view with a zero switch, or hidden: nothing.
    properties.Set(L"VR", gorvane::kPropOrientationCube, 0);
    EXPECT_EQ(cube.Draw(&memory), 0);
    // Switched on again so that the next 0 comes from hiding alone.
    properties.Set(L"VR", gorvane::kPropOrientationCube, 1);
    EXPECT_EQ(cube.Show(0), 2);
    EXPECT_EQ(cube.Draw(&memory), 0);
    cube.Show(1);
    EXPECT_EQ(cube.Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10103, 0)), 1);
    EXPECT_EQ(cube.Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10104, 0)), 0);
}

TEST_F(ViewOverlays, RenderProgressSquares)
{
    auto& progress = *new CVUIRenderProgress;
    view->AddComponent(&progress);
    const int x = 6;
    const int y = kHeight - 90;
    // Nothing reported yet draws nothing but still answers 2.
    EXPECT_EQ(progress.Draw(&memory), 2);
    EXPECT_EQ(Count(kWhite, CRect(0, 0, kWidth, kHeight)), 0);
    // The full and half squares expected for a reported level and flag. Level 0 shows the half one
    // alone, level 1 both, and 2 and -1 neither.
    const struct {
        int level;
        int flag;
        int full;
        int half;
    } cases[] = {{0, 0, 0, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {2, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        overlay.progress = std::make_pair(c.level, c.flag);
        EXPECT_EQ(progress.Update(nullptr, CVParamIDGen::GenID(CString(), 0, 33001, 0)), 2);
        Clear();
        progress.Draw(&memory);
        const COLORREF colour = c.flag != 0 ? RGB(255, 0, 255) : RGB(255, 255, 0);
        const COLORREF dim = RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2);
        EXPECT_EQ(progress.GetColour(), colour);
        EXPECT_EQ(Count(colour, CRect(x + 3, y + 3, x + 11, y + 11)) > 0 ? 1 : 0, c.full) << c.level;
        // The half square moves right by 11 when a full one precedes it: with x = 6 it starts at 8
        // or at 19. The area checked is 8 by 8, so more than 40 of its 64 pixels must have the dim
        // colour.
        const int halfAt = x + 2 + 11 * c.full;
        EXPECT_EQ(Count(dim, CRect(halfAt + 1, y + 3, halfAt + 9, y + 11)) > 40 ? 1 : 0, c.half) << c.level;
    }
    // A level that draws both squares is put back, so that the zeros below come from batch mode
    // and from the property, one at a time.
    overlay.progress = std::make_pair(1, 0);
    progress.Update(nullptr, CVParamIDGen::GenID(CString(), 0, 33001, 0));
    view->SetBatchMode(1);
    EXPECT_EQ(progress.Draw(&memory), 0);
    view->SetBatchMode(0);
    properties.Set(L"VR", gorvane::kPropProgressBar, 0);
    EXPECT_EQ(progress.Draw(&memory), 0);
}

TEST_F(ViewOverlays, ScaleBarLength)
{
    // The ruler's half length is this result times the density: 0.5 * 100 = 50, 2.0 * 20 = 40 and
    // 1.5 * 25 = 37.5 pixels, each within the 80 pixels of half the height. A density of zero
    // gives 0.5 too.
    EXPECT_DOUBLE_EQ(CVUIScaleBar::FindIdealHalfGridNo(160, 100.0), 0.5);
    EXPECT_DOUBLE_EQ(CVUIScaleBar::FindIdealHalfGridNo(160, 20.0), 2.0);
    EXPECT_DOUBLE_EQ(CVUIScaleBar::FindIdealHalfGridNo(160, 25.0), 1.5);
    EXPECT_DOUBLE_EQ(CVUIScaleBar::FindIdealHalfGridNo(160, 0.0), 0.5);
    auto& bar = *new CVUIScaleBar;
    EXPECT_EQ(bar.GetFontHeight(), 16);
    RECT wide{0, 0, 400, 300};
    EXPECT_EQ(bar.SetPosition(&wide), 2);
    EXPECT_EQ(bar.GetFontHeight(), 11);
    view->AddComponent(&bar);
    bar.Show(1);
    EXPECT_EQ(bar.Draw(&memory), 2);
    Save("scale-bar");
    // numpy's pixels per centimetre along patient x through the viewing chain.
    const CVMatrix4D p = overlay.Matrix() * Converter().GetMatrixPCStoNVS();
    fs::create_directories(folder);
    std::string args;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            args += " " + std::to_string(p.m[i][j]);
    std::string text;
    // The two points lie 10 mm, one centimetre, apart along x, and subtracting them cancels the
    // translation. This is an ASSERT because std::stod below throws on text without a number.
    ASSERT_EQ(testkit::RunPython("-c 'import sys, numpy as np; p = np.array([float(v) for v in "
                                 "sys.argv[1:]]).reshape(4, 4); print(np.linalg.norm((p @ [10, 0, 0, 1] - p @ [0, 0, 0, 1])[:3]))'" +
                                     args,
                                 &text),
              0);
    const double perCm = std::stod(text);
    EXPECT_NEAR(bar.GetPixelsPerCm(), perCm, 1e-3);
    const double half = CVUIScaleBar::FindIdealHalfGridNo(kHeight, perCm);
    // With 20 pixels per centimetre the half length is 2.0 and reach is 40: in column 196 rows 40
    // to 120 must be white, and rows 38 and 123 must not, which bounds the ruler at both ends.
    const int reach = static_cast<int>(half * perCm);
    const int yc = kHeight / 2;
    for (int y = yc - reach; y <= yc + reach; ++y)
        EXPECT_EQ(memory.GetPixel(kWidth - 4, y), kWhite) << y;
    EXPECT_NE(memory.GetPixel(kWidth - 4, yc - reach - 2), kWhite);
    EXPECT_NE(memory.GetPixel(kWidth - 4, yc + reach + 3), kWhite);
    // The label below the ruler.
    EXPECT_GT(CountBright(CRect(kWidth - 60, yc + reach + 2, kWidth, kHeight)), 10);
    properties.Set(L"VR", gorvane::kPropScaleBar, 0);
    EXPECT_EQ(bar.Draw(&memory), 0);
}

TEST_F(ViewOverlays, ViewAngleTexts)
{
    const struct {
        double vx, vy, vz;
        const char* text;
    } axes[] = {{0, 0, -1, "RAO (IN) CRA 90"}, {0, 0, 1, "LAO (OUT) CAU 90"}, {0, 1, 0, "RAO 0 CAU 0"},
                {1, 0, 0, "RAO 90 CRA (OUT)"}};
    for (const auto& c : axes) {
        double a = 0;
        double b = 0;
        CVUIViewInfo::ViewAngles(c.vx, c.vy, c.vz, a, b);
        EXPECT_EQ(std::string(CStringA(CVUIViewInfo::ViewAngleText(a, b)).GetString()), c.text);
    }
    // The expected texts pick the side after rounding: -0.4 becomes 0 and reads RAO, while -30.6
    // gives LAO 31. 12.5 rounds up to 13, and -181 reads (OUT) instead of a number.
    EXPECT_EQ(std::string(CStringA(CVUIViewInfo::ViewAngleText(-0.4, 12.5)).GetString()), "RAO 0 CAU 13");
    EXPECT_EQ(std::string(CStringA(CVUIViewInfo::ViewAngleText(-30.6, -181)).GetString()), "LAO 31 CRA (OUT)");
}

// The lines sit bottom left, five of them ending 5 pixels above the bottom; with zoom and
// windowing off the same top holds fewer lines.
TEST_F(ViewOverlays, ViewInfoLines)
{
    overlay.rotation = Turn(20, 10);
    auto& info = *new CVUIViewInfo(0);
    view->AddComponent(&info);
    info.Show(1);
    EXPECT_EQ(info.Draw(&memory), 2);
    Save("view-info");
    const int all = Count(kWhite, CRect(0, 0, kWidth, kHeight));
    EXPECT_GT(all, 100);
    // The text must keep out of the columns from 140 on, the rows 0 to 54 and the last four rows.
    EXPECT_EQ(Count(kWhite, CRect(kWidth / 2 + 40, 0, kWidth, kHeight)), 0);
    EXPECT_EQ(Count(kWhite, CRect(0, 0, kWidth, kHeight - 105)), 0);
    EXPECT_EQ(Count(kWhite, CRect(0, kHeight - 4, kWidth, kHeight)), 0);
    properties.Set(L"VR", gorvane::kPropZoom, 0);
    properties.Set(L"VR", gorvane::kPropWindowing, 0);
    Clear();
    info.Draw(&memory);
    const int fewer = Count(kWhite, CRect(0, 0, kWidth, kHeight));
    EXPECT_GT(fewer, 20);
    EXPECT_LT(fewer, all);
    // Rows 115 and below stay empty: the shorter text keeps its top and ends earlier instead of
    // moving down to the bottom edge.
    EXPECT_EQ(Count(kWhite, CRect(0, kHeight - 45, kWidth, kHeight)), 0);
}

} // namespace viewoverlays
