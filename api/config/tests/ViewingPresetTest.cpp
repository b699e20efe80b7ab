// Viewing presets: attribute storage and iteration, copies, the thumbnail's scaling into its
// square, and the XML form read by xmllint and by Python (the thumbnail's header with struct,
// its JPEG with PIL) and read back.
#include "api/config/VViewingPreset.h"
#include "api/framework/VDib.h"
#include "api/host/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "ui/Gdi.h"
#include "ui/Rect.h"
#include "ui/Size.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns the value or the additional info as a vector. A null buffer and an empty one both give
// an empty vector, so tests that must tell them apart compare the pointers as well.
std::vector<unsigned char> PresetBytes(const _PARAMATTRIBUTE& a, bool value)
{
    const unsigned char* data = value ? a.pValue.get() : a.pAdditionalInfo.get();
    const int length = value ? a.nValueLength : a.nAdditionalInfoLength;
    return data ? std::vector<unsigned char>(data, data + length) : std::vector<unsigned char>{};
}

// An empty string means that the setter is not called at all, so that buffer stays null and its
// length 0.
_PARAMATTRIBUTE PresetAttribute(unsigned id, const std::string& value, const std::string& info)
{
    _PARAMATTRIBUTE a;
    a.nID = id;
    if (!value.empty()) a.SetValue(reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    if (!info.empty()) a.SetAdditionalInfo(reinterpret_cast<const unsigned char*>(info.data()), static_cast<int>(info.size()));
    return a;
}

std::vector<unsigned char> Text(const std::string& s) { return {s.begin(), s.end()}; }

// A 32-bit picture whose top half is red and bottom half green (rows stored bottom first).
CVDib TwoBandPicture(int width, int height)
{
    CVDib dib(CSize(width, height), 32);
    unsigned char* pixels = dib.GetBMPImage();
    for (int row = 0; row < height; ++row) {
        // Rows are stored from the bottom up, so the upper half of the memory is the upper half of
        // the picture seen on screen. With a height of 120, rows 60 to 119 are red.
        const bool top = row >= height / 2;
        for (int x = 0; x < width; ++x) {
            // Pixels take 4 bytes in the order blue, green, red, unused. At 32 bits a row needs no
            // padding, so width * 4 is the full row length.
            unsigned char* p = pixels + (static_cast<std::size_t>(row) * width + x) * 4;
            p[0] = 0;
            p[1] = top ? 0 : 255;
            p[2] = top ? 255 : 0;
            p[3] = 0;
        }
    }
    return dib;
}

// The BGR of the thumbnail's pixel, counted from the top.
COLORREF ThumbPixel(const CVDib& dib, int x, int yFromTop)
{
    // Turns a row counted from the top into a row in memory: in a 120-high thumbnail, row 0 is
    // memory row 119. The x * 4 means that it suits 32-bit bitmaps alone.
    const CSize size = dib.GetDimensions();
    const unsigned char* p = dib.GetBMPImage() + static_cast<std::size_t>(size.cy - 1 - yFromTop) * dib.Bpl() + x * 4;
    return RGB(p[2], p[1], p[0]);
}

TEST(VViewingPreset, AttributesAreCopiedInOrderAndIterated)
{
    CVViewingPreset preset(L"VR");
    EXPECT_EQ(preset.GetFUName(), L"VR");
    EXPECT_TRUE(preset.GetPresetName().IsEmpty());
    EXPECT_EQ(CVViewingPreset().GetFUName(), L"");
    _PARAMATTRIBUTE out;
    // With no attributes there is no first one, which is reported as -1; success is 2 in this
    // class.
    EXPECT_EQ(preset.GetFirstAttribute(&out), -1);
    _PARAMATTRIBUTE first = PresetAttribute(7, "seven", "info");
    ASSERT_EQ(preset.AddAttribute(&first), 2);
    const _PARAMATTRIBUTE second = PresetAttribute(10220, "preset data", "");
    ASSERT_EQ(preset.AddAttribute(&second), 2);
    EXPECT_EQ(preset.AddAttribute(nullptr), -1);
    // The preset holds copies: changing the caller's record leaves them alone.
    first.SetValue(reinterpret_cast<const unsigned char*>("x"), 1);

    _PARAMATTRIBUTE* stored = nullptr;
    // GetAttribute hands out a pointer to the stored record, while the First and Next calls below
    // fill a record owned by the caller.
    ASSERT_EQ(preset.GetAttribute(&stored, 1), 2);
    EXPECT_EQ(stored->nID, 10220u);
    EXPECT_EQ(PresetBytes(*stored, true), Text("preset data"));
    EXPECT_EQ(stored->pAdditionalInfo, nullptr);
    // The two indexes lie just outside the range 0 to 1. The pointer is set to a real record
    // first, so the test sees that a failed call resets it to null.
    for (const int index : {-1, 2}) {
        stored = &first;
        EXPECT_EQ(preset.GetAttribute(&stored, index), -1);
        EXPECT_EQ(stored, nullptr);
    }

    ASSERT_EQ(preset.GetFirstAttribute(&out), 2);
    EXPECT_EQ(out.nID, 7u);
    EXPECT_EQ(PresetBytes(out, true), Text("seven"));
    EXPECT_EQ(PresetBytes(out, false), Text("info"));
    // The record still holds the value and info of attribute 7, so this call has to replace
    // buffers that are in use.
    ASSERT_EQ(preset.GetNextAttribute(&out), 2);
    // The copy freed the earlier buffers: none for a source without one.
    EXPECT_EQ(out.nID, 10220u);
    EXPECT_EQ(out.pAdditionalInfo, nullptr);
    EXPECT_EQ(out.nAdditionalInfoLength, 0);
    // Past the last attribute the call returns -1, and GetFirstAttribute then starts again from
    // the beginning.
    EXPECT_EQ(preset.GetNextAttribute(&out), -1);
    EXPECT_EQ(preset.GetFirstAttribute(&out), 2);
    EXPECT_EQ(out.nID, 7u);
    EXPECT_EQ(preset.GetFirstAttribute(nullptr), -1);
}

TEST(VViewingPreset, InitCopiesAllButThePathAndCleanUpEmpties)
{
    CVViewingPreset source(L"MIP");
    source.SetPresetName(L"Bone");
    source.SetPresetPath(L"/presets/bone.xml");
    const _PARAMATTRIBUTE a = PresetAttribute(3, "abc", "de");
    source.AddAttribute(&a);
    const CVDib picture = TwoBandPicture(64, 64);
    ASSERT_EQ(source.SetImage(&picture), 2);

    CVViewingPreset copy(L"VR");
    copy.SetPresetPath(L"/mine.xml");
    // The copy starts with an attribute of its own, to show that Init replaces the list: the count
    // afterwards is 1 and not 2.
    const _PARAMATTRIBUTE old = PresetAttribute(99, "old", "");
    copy.AddAttribute(&old);
    copy.Init(&source);
    EXPECT_EQ(copy.GetFUName(), L"MIP");
    EXPECT_EQ(copy.GetPresetName(), L"Bone");
    EXPECT_EQ(copy.GetPresetPath(), L"/mine.xml");
    ASSERT_EQ(copy.GetAttributeCount(), 1);
    _PARAMATTRIBUTE* stored = nullptr;
    ASSERT_EQ(copy.GetAttribute(&stored, 0), 2);
    EXPECT_EQ(stored->nID, 3u);
    EXPECT_EQ(PresetBytes(*stored, false), Text("de"));
    ASSERT_NE(copy.GetImage(), nullptr);
    // The bitmaps must be separate objects with equal pixels, so that emptying one preset cannot
    // take the picture from the other.
    EXPECT_NE(copy.GetImage(), source.GetImage());
    EXPECT_EQ(std::memcmp(copy.GetImage()->GetBMPImage(), source.GetImage()->GetBMPImage(),
                          static_cast<std::size_t>(source.GetImage()->GetImageBitSize())),
              0);
    // Initialising a preset from itself must keep its content. Emptying the target before copying
    // would lose the attribute here.
    copy.Init(&copy);
    EXPECT_EQ(copy.GetAttributeCount(), 1);
    EXPECT_EQ(copy.CleanUp(), 2);
    EXPECT_EQ(copy.GetAttributeCount(), 0);
    EXPECT_EQ(copy.GetImage(), nullptr);
    // Cleaning up the copy leaves the source's attribute in place.
    EXPECT_EQ(source.GetAttributeCount(), 1);
}

TEST(VViewingPreset, ThumbnailKeepsTheAspectWithBlackMargins)
{
    // Pairs a source size with the rectangle its picture must fill inside the thumbnail. Right and
    // bottom lie one past the last pixel, as usual for CRect.
    struct Case {
        int width, height, bits;
        CRect image; // where the picture lands in the 120 x 120 square
    };
    // The longer side is scaled to 120 and the rest is centred. For 240 x 120 the factor is 0.5,
    // giving 120 x 60 with (120 - 60) / 2 = 30 black rows above and below. For 300 x 100 it is
    // 0.4, giving 120 x 40 with margins of 40. The 64 x 64 picture is enlarged to the full square.
    for (const Case c : {Case{240, 120, 32, CRect(0, 30, 120, 90)}, Case{120, 240, 32, CRect(30, 0, 90, 120)},
                         Case{64, 64, 32, CRect(0, 0, 120, 120)}, Case{300, 100, 32, CRect(0, 40, 120, 80)}}) {
        const CVDib source = TwoBandPicture(c.width, c.height);
        CVViewingPreset preset;
        ASSERT_EQ(preset.SetImage(&source), 2) << c.width;
        const CVDib* thumb = preset.GetImage();
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->GetDimensions(), CSize(120, 120));
        EXPECT_EQ(thumb->GetBitCount(), 32);
        const int midX = c.image.CenterPoint().x;
        const int midY = c.image.CenterPoint().y;
        EXPECT_EQ(ThumbPixel(*thumb, midX, c.image.top), RGB(255, 0, 0)) << c.width;
        EXPECT_EQ(ThumbPixel(*thumb, midX, c.image.bottom - 1), RGB(0, 255, 0)) << c.width;
        // Three rows to either side of the middle keep clear of the line where red and green meet,
        // since scaling may blend the colours there.
        EXPECT_EQ(ThumbPixel(*thumb, c.image.left, midY - 3), RGB(255, 0, 0)) << c.width;
        EXPECT_EQ(ThumbPixel(*thumb, c.image.right - 1, midY + 3), RGB(0, 255, 0)) << c.width;
        // The margins are checked where there are any. With a top of 0, top - 1 would address a
        // row outside the bitmap.
        if (c.image.top > 0) {
            EXPECT_EQ(ThumbPixel(*thumb, midX, c.image.top - 1), RGB(0, 0, 0));
            // The bottom edge itself is the first row below the picture, so it must already be
            // black.
            EXPECT_EQ(ThumbPixel(*thumb, midX, c.image.bottom), RGB(0, 0, 0));
        }
        if (c.image.left > 0) {
            EXPECT_EQ(ThumbPixel(*thumb, c.image.left - 1, midY), RGB(0, 0, 0));
            EXPECT_EQ(ThumbPixel(*thumb, c.image.right, midY), RGB(0, 0, 0));
        }
    }
    // An 8-bit grey source is taken through its colour table, the caller's bitmap left as it is.
    CVDib grey(CSize(32, 32), 8);
    // Fills the bitmap with the colour index 200, which must come out as the grey 200, 200, 200 in
    // the 32-bit thumbnail.
    std::memset(grey.GetBMPImage(), 200, static_cast<std::size_t>(grey.GetImageBitSize()));
    CVViewingPreset preset;
    ASSERT_EQ(preset.SetImage(&grey), 2);
    EXPECT_EQ(grey.GetBitCount(), 8);
    EXPECT_EQ(ThumbPixel(*preset.GetImage(), 60, 60), RGB(200, 200, 200));
    // Nothing to scale: no thumbnail, the old one gone.
    const CVDib empty;
    // The thumbnail of the grey picture is still there, so the call has an old one to drop. It
    // returns 0, as it does for a null source.
    EXPECT_EQ(preset.SetImage(&empty), 0);
    EXPECT_EQ(preset.GetImage(), nullptr);
    // Sets a thumbnail again, so that the null case also starts with one to remove.
    ASSERT_EQ(preset.SetImage(&grey), 2);
    EXPECT_EQ(preset.SetImage(nullptr), 0);
    EXPECT_EQ(preset.GetImage(), nullptr);
}

// Gives each test an empty folder, along with helpers that write a document to it and query the
// file with xmllint.
class ViewingPresetXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::path(PELIDOR_TEST_TMP) / "ViewingPresetXml";
        // Files of an earlier run are removed first, so a test cannot pass on old output.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    fs::path Write(IXMLDOMNodePtr root, const char* name)
    {
        const fs::path file = m_folder / name;
        // The temporary stream closes at the end of the statement, so the file is complete when an
        // outside program opens it.
        std::ofstream(file) << CStringA(root->Getxml()).GetString();
        return file;
    }
    // Returns xmllint's output unchanged, including its final newline, which is why the expected
    // strings end in one. It uses EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    static std::string XPath(const fs::path& file, const std::string& expression)
    {
        std::string text;
        EXPECT_EQ(testkit::RunTool("xmllint --xpath " + testkit::Quote(expression) + " " + testkit::Quote(file), &text), 0)
            << expression;
        return text;
    }
    fs::path m_folder;
};

TEST_F(ViewingPresetXml, WrittenPresetIsReadByXmllintPythonAndBack)
{
    CVViewingPreset preset(L"VR");
    // The title holds quotes, angle brackets and an ampersand, so it survives if the writer
    // escapes it correctly.
    preset.SetPresetName(L"Bone \"wide\" <&> 'soft'");
    preset.SetPresetPath(L"/not/written");
    // The three attributes cover both buffers, a value alone and additional info alone.
    for (const _PARAMATTRIBUTE& a : {PresetAttribute(7, "seven", "extra"), PresetAttribute(10220, "preset data", ""),
                                     PresetAttribute(42, "", "info only")})
        preset.AddAttribute(&a);
    const CVDib source = TwoBandPicture(240, 120);
    ASSERT_EQ(preset.SetImage(&source), 2);
    EXPECT_EQ(preset.MakeXML(nullptr), 0);
    IXMLDOMNodePtr root = CreateXMLDocument(L"Presets", FALSE);
    ASSERT_EQ(preset.MakeXML(root), 2);
    const fs::path file = Write(root, "preset.xml");

    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0);
    EXPECT_EQ(XPath(file, "string(/Presets/Viewing_Preset/Preset_Title)"), "Bone \"wide\" <&> 'soft'\n");
    // The five children are the title, the thumbnail and the three attributes, so the attributes
    // start at the third child.
    EXPECT_EQ(XPath(file, "count(/Presets/Viewing_Preset/*)"), "5\n");
    // An attribute's element is named by x and its id in decimal, padded to eight digits: 7
    // becomes x00000007 and 10220 becomes x00010220. The letter is needed because an XML name
    // cannot start with a digit.
    EXPECT_EQ(XPath(file, "name(/Presets/Viewing_Preset/*[3])"), "x00000007\n");
    EXPECT_EQ(XPath(file, "name(/Presets/Viewing_Preset/*[4])"), "x00010220\n");
    EXPECT_EQ(XPath(file, "name(/Presets/Viewing_Preset/*[5])"), "x00000042\n");
    // A buffer that is null gets no element, so the attribute without info has one child and the
    // one without a value has just Additional_Info.
    EXPECT_EQ(XPath(file, "count(/Presets/Viewing_Preset/x00010220/*)"), "1\n");
    EXPECT_EQ(XPath(file, "name(/Presets/Viewing_Preset/x00000042/*)"), "Additional_Info\n");
    // Comparing by local-name() lets the query find the dt attribute without declaring its
    // namespace prefix to xmllint.
    EXPECT_EQ(XPath(file, "count(//*[local-name()='Value' or local-name()='Additional_Info' or "
                          "local-name()='Thumb_Image'][@*[local-name()='dt']!='bin.base64'])"),
              "0\n");
    EXPECT_EQ(XPath(file, "string(//x00000007/Value)"), "c2V2ZW4=\n");
    // The function unit name and the path are not part of the XML, although both were set above.
    EXPECT_EQ(XPath(file, "count(//FU_Name | //Preset_Path)"), "0\n");

    // The thumbnail's bytes: the bitmap header, then a JPEG of the pixels in the bitmap's memory
    // order, so its first scan line is the picture's bottom row (green).
    const fs::path script = m_folder / "thumb.py";
    // The JPEG starts after the 40 header bytes. Green is expected in rows 30 to 59 and red in 60
    // to 89, but the script samples 33 to 56 and 63 to 86, a few rows inside the bands. JPEG is
    // lossy and smears colours at edges, so the limits are loose as well, such as above 200 and
    // below 60 instead of 255 and 0.
    std::ofstream(script) << R"(import base64, io, struct, sys
import xml.etree.ElementTree as ET
import numpy
from PIL import Image
data = base64.b64decode(ET.parse(sys.argv[1]).getroot().find('Viewing_Preset/Thumb_Image').text)
size, w, h, planes, bits = struct.unpack('<IiiHH', data[:16])
image = Image.open(io.BytesIO(data[40:]))
pixels = numpy.asarray(image.convert('RGB')).astype(int)
green = pixels[33:57, 4:116]
red = pixels[63:87, 4:116]
black = numpy.concatenate([pixels[:27], pixels[93:]])
ok = (red[..., 0].min() > 200 and red[..., 1].max() < 60 and green[..., 1].min() > 200
      and green[..., 0].max() < 60 and black.max() < 40)
print(size, w, h, bits, image.format, image.size[0], image.size[1], 'bands' if ok else 'wrong')
)";
    std::string python;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(file), &python), 0);
    // In order: header size, width, height, bits per pixel, then the format and size of the
    // decoded image and the verdict on the bands.
    EXPECT_EQ(python, "40 120 120 32 JPEG 120 120 bands\n");

    CVViewingPreset back;
    // Loading takes the Viewing_Preset element itself, whereas MakeXML was given its parent.
    IXMLDOMNodePtr element = SelectSingleNode(root, L"Viewing_Preset");
    ASSERT_EQ(back.LoadXML(element), 2);
    EXPECT_EQ(back.GetPresetName(), preset.GetPresetName());
    EXPECT_TRUE(back.GetPresetPath().IsEmpty());
    ASSERT_EQ(back.GetAttributeCount(), 3);
    for (int i = 0; i < 3; ++i) {
        _PARAMATTRIBUTE *was = nullptr, *now = nullptr;
        preset.GetAttribute(&was, i);
        back.GetAttribute(&now, i);
        EXPECT_EQ(now->nID, was->nID);
        EXPECT_EQ(PresetBytes(*now, true), PresetBytes(*was, true)) << now->nID;
        EXPECT_EQ(PresetBytes(*now, false), PresetBytes(*was, false)) << now->nID;
        // PresetBytes cannot tell a null buffer from an empty one, so the pointers are compared
        // too: a missing buffer must come back as missing.
        EXPECT_EQ(now->pValue == nullptr, was->pValue == nullptr) << now->nID;
        EXPECT_EQ(now->pAdditionalInfo == nullptr, was->pAdditionalInfo == nullptr) << now->nID;
    }
    const CVDib* thumb = back.GetImage();
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->GetDimensions(), CSize(120, 120));
    // Counted from the top, row 45 is the middle of the red band, row 75 the middle of the green
    // one, and row 10 lies in the black margin. After the JPEG step the colours are close but not
    // exact, hence the limits below.
    const COLORREF red = ThumbPixel(*thumb, 60, 45), green = ThumbPixel(*thumb, 60, 75), black = ThumbPixel(*thumb, 60, 10);
    EXPECT_GT(GetRValue(red), 200);
    EXPECT_LT(GetGValue(red), 60);
    EXPECT_GT(GetGValue(green), 200);
    EXPECT_LT(GetRValue(green), 60);
    EXPECT_LT(GetRValue(black) + GetGValue(black) + GetBValue(black), 60);

    // Reading appends to what the preset holds.
    ASSERT_EQ(back.LoadXML(element), 2);
    // Three attributes from the first load and three from the second. A caller who wants a fresh
    // preset has to call CleanUp first.
    EXPECT_EQ(back.GetAttributeCount(), 6);
}

TEST_F(ViewingPresetXml, OddElementsAreSkippedAndBrokenDataLeavesNoBuffer)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    // Ids must be positive numbers that fit: x0, xabc, x-5 and x99999999999 are skipped whole,
    // even where their data is good. The elements for 12, 13 and 14 are kept, each with something
    // missing. AQID is the base64 text of the bytes 1, 2, 3.
    ASSERT_TRUE(document->loadXML(CString(
        L"<Viewing_Preset xmlns:dt='urn:schemas-microsoft-com:datatypes'>"
        L"<Thumb_Image dt:dt='bin.base64'>@@not base64@@</Thumb_Image>"
        L"<x0><Value dt:dt='bin.base64'>AQID</Value></x0>"
        L"<xabc><Value dt:dt='bin.base64'>AQID</Value></xabc>"
        L"<x-5/>"
        L"<x99999999999><Value dt:dt='bin.base64'>AQID</Value></x99999999999>"
        L"<x00000012><Value dt:dt='bin.base64'>@@@</Value><Additional_Info dt:dt='bin.base64'>AQID</Additional_Info></x00000012>"
        L"<x13><Value>AQID</Value></x13>"
        L"<x14/>"
        L"</Viewing_Preset>")));
    CVViewingPreset preset;
    preset.SetPresetName(L"kept");
    // The preset starts with a good thumbnail, so the test can see that a broken one in the XML
    // removes it.
    const CVDib picture = TwoBandPicture(16, 16);
    preset.SetImage(&picture);
    EXPECT_EQ(preset.LoadXML(nullptr), 0);
    // The load still reports 2, because bad elements are passed over and do not stop the rest from
    // being read.
    ASSERT_EQ(preset.LoadXML(document->GetdocumentElement()), 2);
    // No title: the name stays; a broken thumbnail: none at all.
    EXPECT_EQ(preset.GetPresetName(), L"kept");
    EXPECT_EQ(preset.GetImage(), nullptr);
    ASSERT_EQ(preset.GetAttributeCount(), 3);
    _PARAMATTRIBUTE* a = nullptr;
    preset.GetAttribute(&a, 0);
    // The digits are read as decimal despite the leading zeros, so x00000012 is 12.
    EXPECT_EQ(a->nID, 12u);
    // The broken value leaves its buffer null, while the intact info of the same element is still
    // taken.
    EXPECT_EQ(a->pValue, nullptr);
    EXPECT_EQ(PresetBytes(*a, false), (std::vector<unsigned char>{1, 2, 3}));
    preset.GetAttribute(&a, 1);
    EXPECT_EQ(a->nID, 13u); // a value without the binary type is not taken
    EXPECT_EQ(a->pValue, nullptr);
    preset.GetAttribute(&a, 2);
    // An element without children still gives an attribute, with its id and no buffers.
    EXPECT_EQ(a->nID, 14u);
    EXPECT_EQ(a->pValue, nullptr);
    EXPECT_EQ(a->pAdditionalInfo, nullptr);

    // A preset without a thumbnail writes no Thumb_Image; an empty preset only its title.
    CVViewingPreset bare;
    IXMLDOMNodePtr root = CreateXMLDocument(L"Presets", FALSE);
    ASSERT_EQ(bare.MakeXML(root), 2);
    const fs::path file = Write(root, "bare.xml");
    // The name was never set, yet the title element is written, so it is the one child of an empty
    // preset.
    EXPECT_EQ(XPath(file, "count(/Presets/Viewing_Preset/*)"), "1\n");
    EXPECT_EQ(XPath(file, "count(/Presets/Viewing_Preset/Preset_Title)"), "1\n");
}

} // namespace
