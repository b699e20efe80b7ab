/*
 * Builds small DICOM sources from generated images, passes objects through the object layer, and
 * turns the results of outside tools into strings and frames that a test can compare. A source
 * starts as raw pixel and palette files, which a dump template joins into one DICOM file. After a
 * test has saved an object, the text from Dump goes to Value or Has, and a checker's report goes
 * to Errors. Load and Save rely on the application registered in SetUp.
 */
#include "MakerTestKit.h"

#include "PixelToolsTestUtil.h"

#include "base/Library.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <sstream>

namespace maker_test {

namespace fs = std::filesystem;
using ostrel_test::WriteBytes;

namespace {

Bytes Joined(const codectest::Image& image)
{
    Bytes all;
    for (const Bytes& frame : image.frameBytes)
        all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

// Three 16-bit tables: a red ramp, a green ramp downwards and a constant blue.
std::string PaletteLines(const std::string& dir, const std::string& name)
{
    std::vector<std::uint16_t> red(256), green(256), blue(256);
    for (int i = 0; i < 256; ++i) {
        red[i] = static_cast<std::uint16_t>(i * 257);
        green[i] = static_cast<std::uint16_t>((255 - i) * 257);
        blue[i] = 0x8000;
    }
    std::string lines;
    const char* colours[] = {"red", "green", "blue"};
    const std::vector<std::uint16_t>* tables[] = {&red, &green, &blue};
    for (int c = 0; c < 3; ++c) {
        // The source's name is part of the file name, so several palette sources can share a
        // directory without overwriting each other's tables.
        const std::string file = name + "." + colours[c] + ".lut";
        WriteBytes(dir + "/" + file, ostrel_test::Words(*tables[c]));
        lines += "(0028,110" + std::to_string(c + 1) + ") US 256\\0\\16\n";
        lines += "(0028,120" + std::to_string(c + 1) + ") OW =" + file + "\n";
    }
    return lines;
}

} // namespace

codectest::Image Grey(int rows, int columns, int bits, int stored, int frames)
{
    // The frame count comes last in Grey but third in MakeImage; all of these are plain ints, so
    // the compiler would not notice a swap.
    return codectest::MakeImage(rows, columns, frames, bits, stored, 1, false, "MONOCHROME2", 0);
}

codectest::Image Colour(int rows, int columns, const std::string& photometric)
{
    return codectest::MakeImage(rows, columns, 1, 8, 8, 3, false, photometric, 0);
}

std::string MakeSource(const std::string& dir, const std::string& name, const SourceSpec& desc)
{
    const codectest::Image& image = desc.image;
    WriteBytes(dir + "/" + name + ".raw", Joined(image));
    return ostrel_test::MakeDicom(
        dir, "capture.dump",
        {{"@EXTRALINES@", desc.extraLines},
         {"@CHARSET@", desc.charset},
         {"@PATIENT@", desc.patientName},
         {"@SAMPLES@", std::to_string(image.samples)},
         {"@PHOTOMETRIC@", desc.palette ? "PALETTE COLOR" : image.photometric},
         {"@PLANARLINE@", image.samples > 1 ? "(0028,0006) US " + std::to_string(image.planar) : ""},
         {"@FRAMESLINE@", image.frames > 1 ? "(0028,0008) IS [" + std::to_string(image.frames) + "]" : ""},
         {"@ROWS@", std::to_string(image.rows)},
         {"@COLUMNS@", std::to_string(image.columns)},
         {"@BITS@", std::to_string(image.bitsAllocated)},
         {"@STORED@", std::to_string(image.bitsStored)},
         {"@HIGH@", std::to_string(image.bitsStored - 1)},
         {"@PALETTELINES@", desc.palette ? PaletteLines(dir, name) : ""},
         {"@VR@", image.bitsAllocated > 8 ? "OW" : "OB"},
         {"@PIXELS@", name + ".raw"}},
        name, "+te");
}

// An existing file is removed first, so nullopt guarantees that there is none. The path is the
// same for every instance, so two must not be alive together: the end of one would remove the file
// of the other.
OstrelIniFile::OstrelIniFile(const std::optional<std::string>& text)
    : m_path((fs::path(base::ProgramFolder()) / "Ostrel.INI").string())
{
    fs::remove(m_path);
    if (text)
        WriteBytes(m_path, Bytes(text->begin(), text->end()));
}

OstrelIniFile::~OstrelIniFile()
{
    fs::remove(m_path);
}

void MakerFixture::SetUp()
{
    m_dir = ostrel_test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(m_session.Started());
    ASSERT_EQ(m_app.Register(L"OSTREL_MAKER"), DCM_SUCCESS);
}

// Uses EXPECT because the ASSERT macros need a function returning void. The caller therefore gets
// a non-null object even when opening or reading failed.
std::unique_ptr<CDcmObject> MakerFixture::Load(const std::string& path)
{
    auto object = std::make_unique<CDcmObject>();
    EXPECT_EQ(object->Open(CString(path.c_str())), DCM_SUCCESS);
    EXPECT_EQ(object->ReadFile(m_app), DCM_SUCCESS) << path;
    return object;
}

void MakerFixture::Save(CDcmObject& object, const std::string& path)
{
    // WriteFile takes no path, so the object is renamed first and keeps the new name afterwards.
    ASSERT_EQ(object.RenameFile(CString(path.c_str())), DCM_SUCCESS);
    ASSERT_EQ(object.WriteFile(m_app), DCM_SUCCESS) << path;
}

std::string Dump(const std::string& path)
{
    std::string out;
    // With -Un dcmdump prints UIDs as numbers in brackets instead of their names, which is the
    // form Value can extract.
    EXPECT_EQ(testkit::RunTool("dcmdump -q -Un " + testkit::Quote(path), &out), 0) << out;
    return out;
}

// Nested elements are indented in the dump, so matching at the start of a line finds top-level
// attributes only. The first match wins. A missing attribute and an empty one both give an empty
// string; Has tells them apart.
std::string Value(const std::string& dump, const std::string& tag)
{
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(tag, 0) != 0)
            continue;
        const size_t open = line.find('[');
        const size_t close = line.find(']', open);
        if (open != std::string::npos && close != std::string::npos)
            return line.substr(open + 1, close - open - 1);
        // Numbers stand without brackets: "(0028,0010) US 12   # 2, 1 Rows".
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string name, vr, value;
        fields >> name >> vr >> value;
        // An empty element is dumped as "(no value available)", whose first word is "(no".
        return value == "(no" ? std::string() : value;
    }
    return {};
}

bool Has(const std::string& dump, const std::string& tag)
{
    return dump.find("\n" + tag) != std::string::npos || dump.rfind(tag, 0) == 0;
}

std::string Errors(const std::string& report)
{
    std::istringstream lines(report);
    std::string errors;
    for (std::string line; std::getline(lines, line);) {
        // dciodvfy says "Error - ..."; dcmpschk logs "E: ..." and sums up with "Test failed".
        if (line.find("Error") != std::string::npos || line.find("E: ") == 0 ||
            line.find("Test failed") != std::string::npos)
            errors += line + "\n";
    }
    return errors;
}

std::string Dciodvfy(const std::string& path)
{
    std::string report;
    // The exit code is not used; the verdict lies in the report's text.
    testkit::RunTool("dciodvfy " + testkit::Quote(path), &report);
    return report;
}

std::string Dcmpschk(const std::string& path)
{
    std::string report;
    testkit::RunTool("dcmpschk " + testkit::Quote(path), &report);
    return report;
}

std::vector<Bytes> DecodedFrames(const std::string& path)
{
    const codectest::Image image = codectest::ReadDicom(path);
    const int code = codectest::TransferSyntaxCode(image.transferSyntax);
    if (DtsIsNative(code))
        return image.frameBytes;
    const std::string native = path + ".native.dcm";
    // dcmdjpeg does not decode JPEG 2000, so those two syntaxes go to gdcmconv.
    const bool decoded = code == DTS_JPEG2000 || code == DTS_JPEG2000_LOSSLESS
                             ? codectest::RunTool("gdcmconv --raw " + testkit::Quote(path) + " " + testkit::Quote(native))
                             : codectest::RunTool("dcmdjpeg " + testkit::Quote(path) + " " + testkit::Quote(native));
    EXPECT_TRUE(decoded) << path;
    // A failed conversion is recorded as a test failure and gives no frames, so callers should
    // check the count before indexing.
    return decoded ? codectest::ReadDicom(native).frameBytes : std::vector<Bytes>{};
}

} // namespace maker_test
