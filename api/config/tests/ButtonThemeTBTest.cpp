// The themed toolbar button draws the frame of its state from its module's registered strip:
// probes against ImageMagick's crop of the same strip.
#include "ConfigTestHost.h"

#include "Ylvane/XButtonBmp.h"
#include "api/config/LoadedModule.h"
#include "api/config/VButtonThemeTB.h"
#include "api/config/VGUIDataManager.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace buttonthemetbtest {

// Draws themed toolbar buttons onto a small memory bitmap and compares probed pixels with those
// ImageMagick reads from the source strip. MakeStrip writes a strip, the registry loads it into a
// _BUTTON_INFO, and the theme finds that record through the viewer-object lookup which the fixture
// installs. Draw returns the theme's result with two pixels: the centre tells which frame was
// used, the corner whether the mask colour was left out. A button's record must be registered
// before it is drawn, or the canvas stays untouched.
constexpr COLORREF kMask = RGB(255, 0, 255);
// The three channels are equal, so the value reads the same as raw bitmap data, as a COLORREF and
// as 0xRRGGBB.
constexpr std::uint32_t kBackground = 0x101010;

// A strip of 3 buttons side by side and the given number of stacked frames of side px; cell
// (frame, column) has its own colour and a 4 px square of the mask colour at its top left.
std::filesystem::path MakeStrip(const std::filesystem::path& folder, UINT id, int frames, int side, int shade)
{
    std::filesystem::create_directories(folder);
    const auto file = folder / (std::to_string(id) + ".bmp");
    std::string command = "convert -size " + std::to_string(3 * side) + "x" + std::to_string(frames * side) + " xc:black";
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < 3; ++c) {
            char cell[160];
            // Red grows with the frame and green with the column: frame 3, column 1 is
            // rgb(140,90,shade). One centre pixel thus identifies the cell, and shade tells the
            // strips apart. Both rectangle corners are inclusive, hence the -1.
            std::snprintf(cell, sizeof(cell), " -fill 'rgb(%d,%d,%d)' -draw 'rectangle %d,%d %d,%d'", 40 * f + 20,
                          60 * c + 30, shade, c * side, f * side, c * side + side - 1, f * side + side - 1);
            command += cell;
            // Drawn after its cell, which would otherwise cover it. Draw probes the corner at (1,
            // 1), inside this square.
            std::snprintf(cell, sizeof(cell), " -fill '#FF00FF' -draw 'rectangle %d,%d %d,%d'", c * side, f * side,
                          c * side + 3, f * side + 3);
            command += cell;
        }
    }
    EXPECT_EQ(testkit::RunTool(command + " BMP3:" + testkit::Quote(file)), 0);
    return file;
}

// ImageMagick's colour at (x, y) of the side x side crop at (left, top), as 0xRRGGBB.
std::uint32_t CropPixel(const std::filesystem::path& strip, int side, int left, int top, int x, int y)
{
    std::string out;
    testkit::RunTool("convert " + testkit::Quote(strip) + " -crop " + std::to_string(side) + "x" + std::to_string(side) +
                         "+" + std::to_string(left) + "+" + std::to_string(top) + " +repage -depth 8 -format '%[fx:int(255*p{" +
                         std::to_string(x) + "," + std::to_string(y) + "}.r)] %[fx:int(255*p{" + std::to_string(x) + "," +
                         std::to_string(y) + "}.g)] %[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                         "}.b)]' info:",
                     &out);
    // A failed run leaves zeros, that is black, which no cell has because red starts at 20; the
    // comparison then fails instead of passing by chance.
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(out.c_str(), "%u %u %u", &r, &g, &b);
    return r << 16 | g << 8 | b;
}

class Button : public CXButtonBmp {
public:
    // The frames lie one below the other in the strip, so the button has to use the stacked image
    // order.
    explicit Button(int command) : CXButtonBmp(command) { SetImgOrder(IMG_STACKED); }
    // Writes the state members directly, so that a test reaches a state without sending mouse
    // messages.
    void Set(DWORD style, int hilite, int down, int check)
    {
        m_dwBtnStyle = style;
        m_bHilite = hilite;
        m_bLBtnDown = down;
        m_nCheck = check;
    }
};

// What the theme draws at (x, y) into a size x size rectangle on a dark canvas.
struct Drawn {
    int result;
    std::uint32_t centre, corner;
};

Drawn Draw(CVButtonThemeTB& theme, Button& button, UINT itemState, int size)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size) * size, kBackground);
    CBitmap canvas;
    canvas.Attach(::CreateBitmap(size, size, 1, 32, pixels.data()));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&canvas);
    CRect rect(0, 0, size, size);
    const int result = theme.DrawButtonIcon(&dc, itemState, rect, &button);
    // A COLORREF keeps red in its low byte; this turns it into the 0xRRGGBB order that CropPixel
    // returns.
    auto rgb = [](COLORREF c) { return static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
    // The pixels are read while the canvas is still selected into the DC.
    const Drawn drawn{result, rgb(dc.GetPixel(size / 2, size / 2)), rgb(dc.GetPixel(1, 1))};
    // A bitmap must not be deleted while a DC holds it, so the old one goes back before canvas is
    // destroyed.
    dc.SelectObject(old);
    return drawn;
}

} // namespace buttonthemetbtest

// The viewer's tool button registry, reached by the theme through the viewer-object lookup.
class ButtonThemeTB : public ::testing::Test {
protected:
    ButtonThemeTB() { lookups.Set(corbant::kViewerGUIDataManager, &registry); }
    configtest::Lookups lookups;
    CVGUIDataManager registry;
};

TEST_F(ButtonThemeTB, DrawsTheFrameOfTheStateFromTheRegisteredStrip)
{
    using namespace buttonthemetbtest;
    const auto folder = std::filesystem::path(PELIDOR_TEST_TMP) / "strips";
    const auto five = MakeStrip(folder, 5000, 5, 32, 200);
    const auto two = MakeStrip(folder, 5002, 2, 32, 100);
    const auto large = MakeStrip(folder, 5001, 5, 48, 250);
    // The folder acts as the resource module: 5000.bmp in it is the bitmap that AddBtnBitmap asks
    // for by the id 5000.
    const HINSTANCE resources = AfxLoadResourceModule(CString(folder.wstring().c_str()));
    ASSERT_NE(resources, nullptr);
    const HMODULE own = FindLoadedModule(L"libCorbant.so");
    // The two commands differ in their normal strip, five frames against two, and share the large
    // strip 5001.
    for (const auto& [command, strip] : {std::pair<UINT, UINT>{29001, 5000}, std::pair<UINT, UINT>{29002, 5002}}) {
        _BUTTON_INFO info;
        info.Group = L"2D";
        info.CommandID = command;
        info.ImageIndex = 1;
        info.Bitmap = registry.AddBtnBitmap(resources, strip);
        info.BitmapLarge = registry.AddBtnBitmap(resources, 5001);
        info.moduleFileName = L"libCorbant.so";
        ASSERT_NE(info.Bitmap, nullptr);
        registry.AddBtnInfo(info);
    }

    struct Case {
        const char* name;
        UINT command;
        UINT mask;
        DWORD style;
        int hilite, down, check;
        UINT itemState;
        int frame; // -1: nothing drawn
    };
    // The rows fix the precedence of the states: item state 0x1 beats the highlight and gives
    // frame 3, and 0x4 beats both and gives frame 4. With mask 0x03 the strip has two frames, so
    // pressed is frame 1 and a highlight falls back to frame 0.
    const Case cases[] = {
        {"normal", 29001, 0xFFFF, 0, 0, 0, 0, 0, 0},
        {"highlighted", 29001, 0xFFFF, 0, 1, 0, 0, 0, 1},
        {"left button down", 29001, 0xFFFF, 0, 1, 1, 0, 0, 2},
        {"pressed push button", 29001, 0xFFFF, 0, 1, 0, 0, 0x1, 3},
        {"checked radio", 29001, 0xFFFF, 4, 0, 0, 1, 0, 3},
        {"checked other style", 29001, 0xFFFF, 1, 0, 0, 1, 0, 0},
        {"disabled over highlighted", 29001, 0xFFFF, 0, 1, 1, 0, 0x4 | 0x1, 4},
        {"0x03 pressed", 29002, 0x03, 0, 0, 0, 0, 0x1, 1},
        {"0x03 highlighted only", 29002, 0x03, 0, 1, 0, 0, 0, 0},
        {"no normal frame, no state", 29002, 0x02, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button button(static_cast<int>(c.command));
        button.SetHInstance(own);
        button.SetMask(kMask);
        button.SetBtnState(c.mask);
        button.Set(c.style, c.hilite, c.down, c.check);
        CVButtonThemeTB theme(119);
        const Drawn drawn = Draw(theme, button, c.itemState, 32);
        // The result is 1 even for the row that draws nothing, so only the pixels tell the two
        // outcomes apart.
        EXPECT_EQ(drawn.result, 1);
        const auto& strip = c.command == 29001 ? five : two;
        if (c.frame < 0) {
            EXPECT_EQ(drawn.centre, kBackground);
            continue;
        }
        // ImageIndex 1 puts the crop's left edge at 32, and frame 4 starts at y = 128.
        EXPECT_EQ(drawn.centre, CropPixel(strip, 32, 32, 32 * c.frame, 16, 16));
        EXPECT_EQ(drawn.corner, kBackground) << "the mask colour stays transparent";
    }

    Button button(29001);
    button.SetHInstance(own);
    button.SetMask(kMask);
    button.SetBtnState(0xFFFF);
    CVButtonThemeTB small(119);
    // A 32 px frame drawn at 40 px: the canvas centre (20, 20) falls on frame pixel 20 * 32 / 40 =
    // 16.
    const Drawn stretched = Draw(small, button, 0, 40);
    EXPECT_EQ(stretched.centre, CropPixel(five, 32, 32, 0, 16, 16));
    EXPECT_EQ(stretched.corner, 0xFF00FFu) << "a stretched frame is copied plainly";
    // 119 and 120 lie on either side of the switch from Bitmap to BitmapLarge, so this theme draws
    // the 48 px strip.
    CVButtonThemeTB big(120);
    EXPECT_EQ(Draw(big, button, 0, 48).centre, CropPixel(large, 48, 48, 0, 24, 24));
    CVButtonThemeTB copy(big);
    EXPECT_EQ(copy.GetScale(), 120);

    // A command without a record is no error: the result is 1 and nothing is painted. A null DC
    // gives 0.
    Button unknown(12345);
    unknown.SetHInstance(own);
    EXPECT_EQ(Draw(small, unknown, 0, 32).result, 1);
    EXPECT_EQ(Draw(small, unknown, 0, 32).centre, kBackground);
    CRect rect(0, 0, 32, 32);
    EXPECT_EQ(small.DrawButtonIcon(nullptr, 0, rect, &button), 0);
    registry.UnInitialize();
}

// A module's strip given as a file draws as the same strip loaded from its resources: the BMP
// that ImageMagick wrote and a PNG that Pillow made of it.
TEST_F(ButtonThemeTB, DrawsFromAStripLoadedFromItsFile)
{
    using namespace buttonthemetbtest;
    const auto folder = std::filesystem::path(PELIDOR_TEST_TMP) / "strip_files";
    const auto bmp = MakeStrip(folder, 6000, 5, 32, 180);
    const auto png = folder / "6000.png";
    // PNG is lossless, so crops of the BMP serve as the expected colours for both files.
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                               "Image.open(sys.argv[1]).save(sys.argv[2])\" " +
                               testkit::Quote(bmp) + " " + testkit::Quote(png)),
              0);
    const HMODULE own = FindLoadedModule(L"libCorbant.so");
    // Each file gets a command of its own, so the second round cannot find the record of the
    // first.
    UINT command = 29101;
    for (const auto& file : {bmp, png}) {
        SCOPED_TRACE(file.string());
        _BUTTON_INFO info;
        info.Group = L"2D";
        info.CommandID = command;
        // Column 2 starts at x = 64, the left edge of the crops compared below.
        info.ImageIndex = 2;
        info.Bitmap = registry.AddBtnBitmap(CString(file.wstring().c_str()));
        info.moduleFileName = L"libCorbant.so";
        ASSERT_NE(info.Bitmap, nullptr);
        registry.AddBtnInfo(info);
        for (int frame = 0; frame < 5; ++frame) {
            Button button(static_cast<int>(command));
            button.SetHInstance(own);
            button.SetMask(kMask);
            button.SetBtnState(0xFFFF);
            // Frames 0 to 4: normal, highlighted, left button down, pressed, disabled.
            button.Set(0, frame >= 1 ? 1 : 0, frame == 2 ? 1 : 0, 0);
            const UINT itemState = frame == 3 ? 0x1u : (frame == 4 ? 0x4u : 0u);
            CVButtonThemeTB theme(100);
            const Drawn drawn = Draw(theme, button, itemState, 32);
            EXPECT_EQ(drawn.centre, CropPixel(bmp, 32, 64, 32 * frame, 16, 16)) << "frame " << frame;
            EXPECT_EQ(drawn.corner, kBackground) << "frame " << frame;
        }
        ++command;
    }
    // What is not a picture gives no bitmap; the empty object is kept all the same.
    for (const auto& bad : {folder / "missing.bmp", folder})
        EXPECT_EQ(registry.AddBtnBitmap(CString(bad.wstring().c_str())), nullptr) << bad;
    EXPECT_EQ(registry.UnInitialize(), 1);
}
