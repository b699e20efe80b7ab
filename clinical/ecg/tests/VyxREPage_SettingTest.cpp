// The page setting's ini file (UTF-16LE with its mark, decoded by iconv), its refusals and
// byte rules, and a setting applied to a page's grid and wave seen on rendered pixels.
#include "DraskenTestKit.h"

#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREPage_Setting.h"
#include "ecg/VyxREWave.h"

#include "gdi/Tolvask_Util.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using draskentest::Python;
using draskentest::Scratch;
using draskentest::Wide;

// Binary mode keeps the mark and the CR LF pairs as they are on disk. A file that cannot be opened
// gives an empty string.
std::string SettingBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file's text through iconv, the mark left off.
std::string SettingText(const fs::path& path)
{
    std::string out;
    // Output starts at the third byte, so the two bytes of the mark are skipped without being
    // looked at. Tests that care about the mark compare SettingBytes instead.
    EXPECT_EQ(testkit::RunTool("tail -c +3 " + testkit::Quote(path) + " | iconv -f UTF-16LE -t UTF-8", &out), 0);
    return out;
}

// An ini file in UTF-16LE with its mark, made by iconv from the lines.
void WriteSettingUtf16(const fs::path& path, const std::string& text)
{
    const fs::path plain = path.string() + ".txt";
    std::ofstream(plain, std::ios::binary) << text;
    // The octal 377 376 are the bytes FF FE. They are printed by hand because iconv adds no mark
    // when the target is named UTF-16LE, and the braces send both outputs to one file. A failed
    // assertion here leaves this helper but not the test that called it.
    ASSERT_EQ(testkit::RunTool("{ printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE " + testkit::Quote(plain) + "; } > " +
                               testkit::Quote(path)),
              0);
}

// The fields are listed by hand, so a field added to the setting goes unchecked until it is added
// here too. Widths are compared with float tolerance, since they pass through decimal text.
void ExpectSameSetting(const VyxREPage_Setting& a, const VyxREPage_Setting& b)
{
    EXPECT_EQ(a.m_nWaveColor, b.m_nWaveColor);
    EXPECT_FLOAT_EQ(a.m_fWaveWidth, b.m_fWaveWidth);
    EXPECT_EQ(a.m_nGainColor, b.m_nGainColor);
    EXPECT_FLOAT_EQ(a.m_fGainWidth, b.m_fGainWidth);
    EXPECT_EQ(a.m_nSplitColor, b.m_nSplitColor);
    EXPECT_FLOAT_EQ(a.m_fSplitWidth, b.m_fSplitWidth);
    EXPECT_EQ(a.m_nGridInColor, b.m_nGridInColor);
    EXPECT_FLOAT_EQ(a.m_fGridInWidth, b.m_fGridInWidth);
    EXPECT_EQ(a.m_nGridOutColor, b.m_nGridOutColor);
    EXPECT_FLOAT_EQ(a.m_fGridOutWidth, b.m_fGridOutWidth);
    EXPECT_EQ(a.m_nLabelColor, b.m_nLabelColor);
    EXPECT_EQ(a.m_bLabelBold, b.m_bLabelBold);
    EXPECT_EQ(a.m_strFontName, b.m_strFontName);
}

TEST(VyxREPage_SettingTest, DefaultsSavedAsUtf16InTheirOrder)
{
    const fs::path path = Scratch("setting_save") / "page.ini";
    const VyxREPage_Setting setting;
    ASSERT_EQ(setting.Save(Wide(path)), 1);
    EXPECT_EQ(SettingBytes(path).substr(0, 2), "\xFF\xFE");
    // The whole text is compared, which fixes the key order, the CR LF ends and the six decimals.
    // A colour is split over three decimal keys and its alpha is not stored: 0xFF4040FF becomes
    // 64, 64, 255.
    EXPECT_EQ(SettingText(path), "[PAGE_SETTING]\r\n"
                             "WAVE_R=0\r\nWAVE_G=0\r\nWAVE_B=0\r\nWAVE_WIDTH=0.100000\r\n"
                             "WAVEGAIN_R=64\r\nWAVEGAIN_G=64\r\nWAVEGAIN_B=255\r\nWAVEGAIN_WIDTH=0.400000\r\n"
                             "WAVESPLIT_R=64\r\nWAVESPLIT_G=64\r\nWAVESPLIT_B=255\r\nWAVESPLIT_WIDTH=0.400000\r\n"
                             "GRIDIN_R=255\r\nGRIDIN_G=205\r\nGRIDIN_B=205\r\nGRIDIN_WIDTH=0.100000\r\n"
                             "GRIDOUT_R=255\r\nGRIDOUT_G=160\r\nGRIDOUT_B=160\r\nGRIDOUT_WIDTH=0.100000\r\n"
                             "WAVELABEL_R=3\r\nWAVELABEL_G=139\r\nWAVELABEL_B=69\r\n"
                             "WAVELABEL_BOLD=Y\r\nFONT_NAME=\r\n");
}

// The values differ from the defaults in each field, so a match can't come from a field that Open
// left alone. The colours are opaque because the file has no key for alpha, and the widths fit in
// six decimals.
TEST(VyxREPage_SettingTest, SaveThenOpenKeepsEveryValue)
{
    const fs::path path = Scratch("setting_round") / "page.ini";
    VyxREPage_Setting saved;
    saved.m_nWaveColor = 0xFF102030;
    saved.m_fWaveWidth = 0.25f;
    saved.m_nGainColor = 0xFF405060;
    saved.m_fGainWidth = 1.5f;
    saved.m_nSplitColor = 0xFF708090;
    saved.m_fSplitWidth = 0.75f;
    saved.m_nGridInColor = 0xFFA0B0C0;
    saved.m_fGridInWidth = 0.05f;
    saved.m_nGridOutColor = 0xFFD0E0F0;
    saved.m_fGridOutWidth = 0.3f;
    saved.m_nLabelColor = 0xFF010203;
    saved.m_bLabelBold = 0;
    saved.m_strFontName = L"DejaVu Serif";
    ASSERT_EQ(saved.Save(Wide(path)), 1);
    // Saving again rewrites the keys in place.
    ASSERT_EQ(saved.Save(Wide(path)), 1);
    VyxREPage_Setting opened;
    ASSERT_EQ(opened.Open(Wide(path)), 1);
    ExpectSameSetting(opened, saved);
    const std::string text = SettingText(path);
    EXPECT_NE(text.find("WAVE_WIDTH=0.250000\r\n"), std::string::npos);
    EXPECT_NE(text.find("WAVEGAIN_WIDTH=1.500000\r\n"), std::string::npos);
    EXPECT_NE(text.find("WAVELABEL_BOLD=N\r\nFONT_NAME=DejaVu Serif\r\n"), std::string::npos);
}

// Open succeeds on a missing file and creates it with nothing but the mark. The keys are then
// absent, and absent keys read as zero, not bold and an empty face; neither the defaults nor the
// former values survive, so "Old" is gone.
TEST(VyxREPage_SettingTest, MissingFileIsMadeAndGivesBlackPens)
{
    const fs::path path = Scratch("setting_missing") / "none.ini";
    VyxREPage_Setting setting;
    setting.m_strFontName = L"Old";
    ASSERT_EQ(setting.Open(Wide(path)), 1);
    EXPECT_EQ(SettingBytes(path), "\xFF\xFE");
    VyxREPage_Setting black;
    // The wave colour and the face are not set here because the defaults are already black and
    // empty. The other fields have defaults that differ from what an empty file gives.
    black.m_nGainColor = black.m_nSplitColor = black.m_nGridInColor = black.m_nGridOutColor = 0xFF000000;
    black.m_nLabelColor = 0xFF000000;
    black.m_fWaveWidth = black.m_fGainWidth = black.m_fSplitWidth = black.m_fGridInWidth = black.m_fGridOutWidth = 0;
    black.m_bLabelBold = 0;
    ExpectSameSetting(setting, black);
}

// Refusal must have no side effects in either direction: a failed Open leaves the setting's fields
// unchanged, and a failed Save leaves the file's bytes unchanged.
TEST(VyxREPage_SettingTest, FileWithoutTheMarkIsRefused)
{
    const fs::path dir = Scratch("setting_ansi");
    const fs::path path = dir / "ansi.ini";
    const std::string ansi = "[PAGE_SETTING]\r\nWAVE_R=255\r\nWAVE_WIDTH=2.0\r\n";
    std::ofstream(path, std::ios::binary) << ansi;
    VyxREPage_Setting setting;
    setting.m_strFontName = L"Kept";
    // Copied after the face is set, so the comparison would also notice "Kept" being cleared.
    const VyxREPage_Setting before = setting;
    EXPECT_EQ(setting.Open(Wide(path)), 0);
    ExpectSameSetting(setting, before);
    EXPECT_EQ(setting.Save(Wide(path)), 0);
    EXPECT_EQ(SettingBytes(path), ansi);
    // A missing file is made with its folders, holding the mark.
    EXPECT_EQ(setting.Save(Wide(dir / "no" / "such" / "folder.ini")), 1);
    EXPECT_EQ(SettingBytes(dir / "no" / "such" / "folder.ini").substr(0, 2), "\xFF\xFE");
}

TEST(VyxREPage_SettingTest, ValuesReadByTheirRules)
{
    struct Case {
        const char* lines;
        DWORD wave;
        float width;
        int bold;
    };
    // In the first case 300 is 0x12C and keeps 0x2C, 256 keeps 0x00 and -1 keeps 0xFF, giving
    // 0xFF2C00FF. A width is read up to the first character that doesn't fit, so 0.5mm is 0.5 and
    // abc is 0. A lone y turns bold on, Yes does not. Key names ignore case, and a blank before
    // the number is skipped.
    const Case cases[] = {
        {"WAVE_R=300\r\nWAVE_G=256\r\nWAVE_B=-1\r\n", 0xFF2C00FF, 0, 0},   // low 8 bits, opaque
        {"WAVE_R=1\r\nWAVE_WIDTH=0.5mm\r\nWAVELABEL_BOLD=y\r\n", 0xFF010000, 0.5f, 1},
        {"WAVE_B=x\r\nWAVE_WIDTH=abc\r\nWAVELABEL_BOLD=Yes\r\n", 0xFF000000, 0, 0},
        {"wave_g=16\r\nWAVE_WIDTH= 1.25\r\nWAVELABEL_BOLD=N\r\n", 0xFF001000, 1.25f, 0},
    };
    const fs::path dir = Scratch("setting_values");
    for (const Case& c : cases) {
        const fs::path path = dir / "values.ini";
        // The same path is written afresh for each case, so no key is left over from the one
        // before.
        WriteSettingUtf16(path, std::string("[PAGE_SETTING]\r\n") + c.lines);
        // A new setting starts bold and 0.1 wide. The zeros expected in the first case therefore
        // prove that absent keys overwrite the defaults.
        VyxREPage_Setting setting;
        ASSERT_EQ(setting.Open(Wide(path)), 1) << c.lines;
        EXPECT_EQ(setting.m_nWaveColor, c.wave) << c.lines;
        EXPECT_FLOAT_EQ(setting.m_fWaveWidth, c.width) << c.lines;
        EXPECT_EQ(setting.m_bLabelBold, c.bold) << c.lines;
        // None of the cases has a GRIDOUT key, so this colour must turn from the default pink to
        // opaque black.
        EXPECT_EQ(setting.m_nGridOutColor, 0xFF000000u);
    }
}

// A 100 x 40 mm grid with a lead of 1 mV steps across it, drawn at 4 pixels per millimetre.
struct SettingSheet {
    VyxREPage page{1, Gdiplus::UnitMillimeter, 120, 60};
    std::unique_ptr<VyxREWave> lead = std::make_unique<VyxREWave>();
    // A plain pointer for the tests to look through; the object itself is handed to the page in
    // the constructor.
    VyxREOBJ_Wave* wave = nullptr;

    SettingSheet()
    {
        EXPECT_TRUE(lead->AllocWaveEx(VYX_ECG_LEAD_II, 500, 5, 4));
        // i / 500 is the second a sample falls in at 500 per second. Samples 0 to 499 are 0, 500
        // to 999 are 200, and so on in turn, which puts a step at each whole second.
        for (int i = 0; i < lead->GetSampleCount(); ++i)
            lead->pWave[i] = static_cast<short>((i / 500) % 2 ? 200 : 0);
        page.AddObject(new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 10, 100, 40, &page));
        wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 40, 0, 0, &page);
        wave->SetWave(lead.get(), 0, 0, 0, 0);
        wave->ShowLabel(0);
        page.AddObject(wave);
    }
};

// The same sheet is rendered without and with the setting, and exact colours are counted in both
// images. The first round shows that the new colours are absent and the pink present by default,
// so the second round's counts must come from SetPageSetting.
TEST(VyxREPage_SettingTest, AppliedSettingRecoloursGridAndWave)
{
    const fs::path dir = Scratch("setting_apply");
    VyxREPage_Setting setting;
    setting.m_nGridOutColor = 0xFF0000FF;
    setting.m_fGridOutWidth = 0.25f;  // one pixel at 4 per mm
    setting.m_nGridInColor = 0xFF00FF00;
    setting.m_fGridInWidth = 0.25f;
    setting.m_nWaveColor = 0xFFFF0000;
    setting.m_fWaveWidth = 0.75f;     // three pixels
    // Taken before any setting is applied, for the check at the end that an empty face changes
    // nothing.
    const CString face = Tolvask_Util::GetDefaultFontName();

    // Keys are the printed name plus the round, such as major1. Keeping a vector lets a missing or
    // repeated line show up as a wrong size, where a bare number would read as 0.
    std::map<std::string, std::vector<double>> m;
    for (int apply : {0, 1}) {
        SettingSheet sheet;
        if (apply)
            sheet.page.SetPageSetting(setting);
        const fs::path png = dir / ("page" + std::to_string(apply) + ".png");
        ASSERT_TRUE(sheet.page.MakeImage(Wide(png), TOLVASK_IMAGEFORMAT_PNG, 1, 100, nullptr, nullptr));
        // A column counts as a grid line when more than 100 of its pixels have the exact colour.
        // The grid is 160 pixels high, and a column between the vertical lines meets the colour
        // only where horizontal lines cross it, 9 times for major lines and 32 for minor. The
        // thickness is the largest red count in a column from 250 to 269, a flat stretch of the
        // trace; a step there would give about 40 pixels instead of 3.
        std::istringstream lines(Python(dir, "import numpy as np\nfrom PIL import Image\n"
                                             "a = np.asarray(Image.open('" + png.string() +
                                             "').convert('RGB')).astype(int)\n"
                                             "def c(r, g, b): return ((a[:,:,0]==r)&(a[:,:,1]==g)&(a[:,:,2]==b))\n"
                                             "print('major', int((c(0,0,255).sum(axis=0) > 100).sum()))\n"
                                             "print('minor', int((c(0,255,0).sum(axis=0) > 100).sum()))\n"
                                             "print('pink', int((c(255,160,160).sum(axis=0) > 100).sum()))\n"
                                             "red = c(255,0,0)\n"
                                             "print('red', int(red.sum()))\n"
                                             "print('thick', int(red[:, 250:270].sum(axis=0).max()))\n"));
        for (std::string key; lines >> key;) {
            double v = 0;
            lines >> v;
            m[key + std::to_string(apply)].push_back(v);
        }
    }
    // Unapplied: the default pink grid, no red. Applied: 21 major and the minor lines in
    // between in the new colours, no pink left, a red trace three pixels thick.
    EXPECT_EQ(m["major0"], std::vector<double>{0});
    // 100 mm with a line each 5 mm is 20 gaps and so 21 lines, both borders included.
    EXPECT_EQ(m["pink0"], std::vector<double>{21});
    EXPECT_EQ(m["red0"], std::vector<double>{0});
    EXPECT_EQ(m["major1"], std::vector<double>{21});
    // Of the 99 lines strictly inside the borders, 19 are major and drawn in the other colour,
    // which leaves 80.
    EXPECT_EQ(m["minor1"], std::vector<double>{100 - 1 - 19});
    EXPECT_EQ(m["pink1"], std::vector<double>{0});
    // The size is checked before indexing, because operator[] on the map makes an empty vector for
    // a name that was never printed.
    ASSERT_EQ(m["red1"].size(), 1u);
    EXPECT_GT(m["red1"][0], 0);
    ASSERT_EQ(m["thick1"].size(), 1u);
    // The tolerance of one pixel allows for the trace not lying exactly on pixel edges.
    EXPECT_NEAR(m["thick1"][0], 3, 1);
    // An empty face leaves the drawing library's default alone.
    EXPECT_EQ(Tolvask_Util::GetDefaultFontName(), face);
}

// The sheet's wave is on the page before the setting is applied, so these checks show that
// SetPageSetting changes existing objects. It also changes the default face in Tolvask_Util, which
// outlives the page.
TEST(VyxREPage_SettingTest, FaceAndLabelStyleReachTheWave)
{
    const CString face = Tolvask_Util::GetDefaultFontName();
    VyxREPage_Setting setting;
    setting.m_strFontName = L"DejaVu Sans Mono";
    setting.m_nLabelColor = 0xFF112233;
    setting.m_bLabelBold = 0;
    SettingSheet sheet;
    sheet.page.SetPageSetting(setting);
    EXPECT_EQ(Tolvask_Util::GetDefaultFontName(), CString(L"DejaVu Sans Mono"));
    EXPECT_EQ(sheet.wave->GetText().GetTextColor().GetValue(), 0xFF112233u);
    EXPECT_EQ(sheet.wave->GetText().GetFontStyle(), Gdiplus::FontStyleRegular);
    // Gain and split pens were not touched in the setting, so they carry its defaults: 64, 64, 255
    // and 0.4 mm.
    EXPECT_EQ(sheet.wave->GetPen_Gain().GetPenColor().GetValue(), 0xFF4040FFu);
    EXPECT_FLOAT_EQ(sheet.wave->GetPen_Split().GetPenWidth(), 0.4f);
    EXPECT_EQ(sheet.wave->GetPen_Split().GetPenUnit(), Gdiplus::UnitMillimeter);
    // Puts the shared face back for later tests. The checks above are non-fatal so that this line
    // is reached even when one of them fails; an ASSERT there would skip it.
    Tolvask_Util::SetDefaultFontName(face);
}

} // namespace
