// Fixtures of the new-object tests: secondary-capture sources made with dump2dcm, objects
// read and written through the object layer, Ostrel.INI beside the test program, and the
// outside checks (dciodvfy, dcmpschk, dcmdump).
#pragma once

#include "CodecTestKit.h"
#include "DcmFileObject.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace maker_test {

using Bytes = std::vector<std::uint8_t>;

// A source image with the patient, study and series of a secondary capture.
struct SourceSpec {
    codectest::Image image;
    std::string extraLines;  // further dump lines (rescale, palette descriptors, ...)
    bool palette = false;  // 8-bit palette colour with ramps as tables
    std::string charset = "ISO_IR 100";
    std::string patientName = "Maker^Patient";  // bytes in that character set
};

std::string MakeSource(const std::string& dir, const std::string& name, const SourceSpec& desc);
codectest::Image Grey(int rows, int columns, int bits, int stored, int frames = 1);
codectest::Image Colour(int rows, int columns, const std::string& photometric = "RGB");

// Writes Ostrel.INI beside the program while alive (or makes sure there is none); the file
// is removed at the end.
class OstrelIniFile {
public:
    explicit OstrelIniFile(const std::optional<std::string>& text);
    ~OstrelIniFile();
    OstrelIniFile(const OstrelIniFile&) = delete;
    OstrelIniFile& operator=(const OstrelIniFile&) = delete;

private:
    std::string m_path;
};

// The toolkit with a registered application, for reading and writing files.
class MakerFixture : public ::testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<CDcmObject> Load(const std::string& path);
    // Writes the object under path (a Part 10 file in its own transfer syntax).
    void Save(CDcmObject& object, const std::string& path);

    std::string m_dir;
    ostrel_test::ToolkitSession m_session;
    CDcmApp m_app;
};

// dcmdump's text of the file; the first value of a top-level attribute ("(0008,0018)").
std::string Dump(const std::string& path);
std::string Value(const std::string& dump, const std::string& tag);
bool Has(const std::string& dump, const std::string& tag);
// The error lines of an outside checker's report; empty when there are none.
std::string Errors(const std::string& report);
std::string Dciodvfy(const std::string& path);
std::string Dcmpschk(const std::string& path);

// The frames of a file, native or decoded to native by dcmdjpeg or gdcmconv first.
std::vector<Bytes> DecodedFrames(const std::string& path);

} // namespace maker_test
