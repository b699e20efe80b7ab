// The bar's image export on files made at test time: DICOM copies under the first free name that
// keep the images' data and take the thumbnail's window where they had none (dcmdump, dciodvfy),
// JPEG, BMP and TIFF pictures against dcmj2pnm (exiftool, identify), Pixel Aspect Ratio, and the
// bad cases that leave nothing behind.
#include "viewer/thumbnail/tests/ThumbnailTestHost.h"

#include "viewer/loading/tests/ViewerTestHost.h"

#include "Ylvane/XMsgBox.h"
#include "api/dialogs/VDlgSaveAviWithCodec.h"
#include "api/framework/IVParameter.h"
#include "api/host/IXSystemInfo.h"
#include "api/framework/VDib.h"
#include "api/video/VAVIFile.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VAviWriter.h"
#include "viewer/thumbnail/VMovieEncoder.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/thumbnail/VThumbnailImageExport.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace thumbnailexporttest {

namespace fs = std::filesystem;

// The bar's windows: every thumbnail at centre 1100, width 1500.
class Windows : public CVParameter {
public:
    Windows() : CVParameter(0) {}
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        // The id is taken apart again to get the bare number. For anything but centre and width
        // the value is left untouched and -1 returned, so the exporter can rely on these two only.
        const unsigned int which = CVParamIDGen::FetchID(id);
        if (value == nullptr ||
            (which != CVThumbnailParamWindowing::kCentre && which != CVThumbnailParamWindowing::kWidth))
            return -1;
        *static_cast<int*>(value) = which == CVThumbnailParamWindowing::kCentre ? 1100 : 1500;
        return 2;
    }
    int SetParam(std::uint64_t, void*, void*) override { return 0; }
    int Reset(int) override { return 0; }
    IVParameter* Duplicate() override { return nullptr; }
};

fs::path Script()
{
    return fs::path(PELIDOR_TEST_DATA) / "export_images.py";
}

fs::path Out()
{
    // Only names: blanks, quotes, ";" and "$(...)" run nothing.
    const fs::path out = thumbnailhost::Folder() / "bar export; $(touch pwned) 'q'";
    // Made on each call, so a test can start with remove_all(Out()) and the next use of Out()
    // finds an empty folder.
    fs::create_directories(out);
    return out;
}

std::string Output(const std::string& command)
{
    // The tool's exit code is dropped and callers judge by the text alone. An empty text from
    // "command -v" is how the tests find that a tool is not installed.
    std::string output;
    testkit::RunTool(command, &output);
    return output;
}

// What a script run in the program's one Python prints.
std::string PythonOutput(const std::string& arguments)
{
    std::string output;
    testkit::RunPython(arguments, &output);
    return output;
}

// The script's line about each movie, in order (width, height, frames, rate, codec, the darkest
// outside and the darkest inside of the picture), all read in one start.
std::vector<std::string> MovieLines(const std::vector<fs::path>& movies)
{
    // The script's order of lines is the order of its arguments, which lets callers match line i
    // with movie i.
    std::string arguments = testkit::Quote(Script()) + " movie";
    for (const fs::path& movie : movies)
        arguments += " " + testkit::Quote(movie);
    std::vector<std::string> lines;
    std::istringstream output(PythonOutput(arguments));
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    // Gives one line for each movie even when the script printed fewer. An empty line leaves the
    // caller's variables at their starting values, which are chosen to fail the checks.
    lines.resize(movies.size());
    return lines;
}

std::string Dump(const fs::path& file, const char* tag)
{
    // With +P only the one element is printed, so two files can be compared on a single tag by
    // comparing the texts.
    return Output(std::string("dcmdump -q +P ") + tag + " " + testkit::Quote(file));
}

int Errors(const fs::path& file)
{
    // The validator's messages are wanted whichever stream they are written to, so both are
    // joined.
    const std::string text = Output("dciodvfy " + testkit::Quote(file) + " 2>&1");
    int count = 0;
    // Counts each place where the word stands in the text. The number is useful only against
    // another file's count, not as a number of distinct faults.
    for (size_t at = text.find("Error"); at != std::string::npos; at = text.find("Error", at + 1))
        ++count;
    return count;
}

// The images of the test and the export's outside objects.
class Fixture {
public:
    Fixture()
    {
        // The exporter finds its outside objects through the host's lookups, so the server has to
        // be there before the first export.
        host.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&server));
        // No box opens in a test: the hook counts the message and answers 1. Tests read the count
        // to tell a failure that was reported from a silent one.
        CXMsgBox::SetAnswerHook([this](const CString&, int) {
            ++messages;
            return 1;
        });
    }
    // The hook holds a pointer to this fixture and is shared by the whole program, so it must be
    // gone before the fixture is.
    ~Fixture() { CXMsgBox::SetAnswerHook(nullptr); }

    // An image file and its record; null when the file could not be made.
    CVDataInstanceInfo* Make(const std::string& name, int rows, int columns, const char* aspect, const char* window,
                             int frames = 1, const char* frameTime = "", const char* high = "")
    {
        const fs::path file = thumbnailhost::Folder() / (name + ".dcm");
        // The quotes keep an empty argument, such as no frame time, in its place and let the
        // backslash between two values reach the script. Without them the arguments that follow
        // would move up by one.
        if (testkit::RunPython(testkit::Quote(Script()) + " make " + testkit::Quote(file) + " " + std::to_string(rows) +
                               " " + std::to_string(columns) + " '" + aspect + "' '" + window + "' " +
                               std::to_string(frames) + " '" + frameTime + "' '" + high + "'") != 0)
            return nullptr;
        return Adopt(file);
    }

    // The record of an image file made elsewhere; null when the file cannot be read.
    CVDataInstanceInfo* Adopt(const fs::path& file)
    {
        // The fixture keeps the header because the record is given only a plain pointer to it. It
        // stays in the list even when reading fails.
        headers.push_back(std::make_unique<CDcmObject>());
        CDcmObject* header = headers.back().get();
        if (header->Open(thumbnailhost::Wide(file.string())) != DCM_SUCCESS ||
            header->ReadFile(*host.App()) != DCM_SUCCESS)
            return nullptr;
        // The count before adding is the new record's index, so records are numbered from 0 in the
        // order they are made.
        auto* instance = new CVDataInstanceInfo(host.series->GetInstanceCount(), header, nullptr, 0, 0, host.series, 0);
        instance->Identity().SetParentStudy(&host.study);
        instance->Identity().GetFilePathList().push_back(thumbnailhost::Wide(file.string()));
        // Path, share name and volume code are three lists that go by the same index. One entry is
        // added to each, here with no share and no volume, so that index 0 is valid in all of
        // them.
        instance->Locations().GetShareNames().push_back(CString());
        instance->Locations().GetVolumeCodes().push_back(CString());
        host.series->AddInstance(instance);
        // Lets a test get from a record back to its source file, to compare a copy with it or to
        // delete it.
        files[instance] = file;
        return instance;
    }

    // Quality is the encoder's factor: 1 is its finest (JPEG quality 99).
    int Export(CVDataInstanceInfo* instance, int format, const char* base, int quality = 1)
    {
        // Each export gets a new exporter, so nothing carries over from one call to the next
        // except the files in the folder. The windows object stands for the thumbnails the window
        // is taken from.
        CVThumbnailImageExport exporter(&windows);
        exporter.SetMovie(codec, 2000, encoder);
        // The folder is passed with its closing slash. The result is 1 for a written file and 0
        // for a failure.
        return exporter.ProcessConvertImage(L"DICOMDIR", thumbnailhost::Wide(Out().string() + "/"),
                                            thumbnailhost::Wide(base), format, quality, {instance, 0});
    }

    thumbnailhost::Host host;
    InfoFromServerFake server;
    Windows windows;
    // Answers no request with a value. A test that puts its own study list in place sets this one
    // back afterwards.
    viewertesthost::StudyListFake studyList;
    std::vector<std::unique_ptr<CDcmObject>> headers;
    std::map<CVDataInstanceInfo*, fs::path> files;
    // Goes up only, so a test that expects exactly one message sets it to 0 first.
    int messages = 0;
    // Index of the movie codec, in the order of the list in the multi-frame test: 0 leaves the
    // movie raw, and higher ones need the encoder.
    int codec = 0;
    CString encoder;
};

std::vector<std::string> Listing()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Out()))
        names.push_back(entry.path().filename().string());
    // A directory is read in no fixed order, so the names are sorted before tests compare them
    // with a written list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace thumbnailexporttest

using namespace thumbnailexporttest;

TEST(ThumbnailExport, DicomCopiesKeepTheirDataTakeTheThumbnailWindowAndNeverOverwrite)
{
    CVViewerMLSupport::LoadStringTable();
    Fixture fixture;
    ASSERT_TRUE(fixture.host.Started());
    // Files left by an earlier test would take names and shift the _0 suffixes that are expected
    // below.
    fs::remove_all(Out());
    CVDataInstanceInfo* bare = fixture.Make("bare", 64, 64, "-", "-");
    CVDataInstanceInfo* windowed = fixture.Make("windowed", 64, 64, "-", "900\\1200");
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(windowed, nullptr);

    EXPECT_EQ(fixture.Export(bare, CVThumbnailImageExport::kDicom, "name0"), 1);
    // The same base a second time must lead to a new name, name0_0.dcm, and not to a replaced
    // file.
    EXPECT_EQ(fixture.Export(bare, CVThumbnailImageExport::kDicom, "name0"), 1);
    EXPECT_EQ(fixture.Export(windowed, CVThumbnailImageExport::kDicom, "win"), 1);
    // The point sorts before the underscore, which is why name0.dcm stands before name0_0.dcm.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"name0.dcm", "name0_0.dcm", "win.dcm"}));
    const fs::path copy = Out() / "name0.dcm";
    // The file has no window, so the centre must be the 1100 of the Windows class. The brackets
    // that dcmdump sets around text make this a match on the whole value; 11000 would not pass.
    EXPECT_NE(Dump(copy, "0028,1050").find("[1100]"), std::string::npos) << Dump(copy, "0028,1050");
    EXPECT_NE(Dump(copy, "0028,1051").find("[1500]"), std::string::npos);
    // This file brought 900 and 1200, so a width of 1500 here would mean that the thumbnail's
    // window had replaced the image's own.
    EXPECT_NE(Dump(Out() / "win.dcm", "0028,1051").find("[1200]"), std::string::npos) << "the image's own window";
    // The patient and study data stay; the accession number too while the study list does not
    // ask for it to go.
    for (const char* tag : {"0010,0010", "0010,0020", "0020,000d", "0008,0018", "0008,0050"})
        EXPECT_EQ(Dump(copy, tag), Dump(fixture.files[bare], tag)) << tag;
    if (!Output("command -v dciodvfy").empty()) {
        // The made file may have errors of its own, so the copy is only required to have no more
        // of them than its source.
        EXPECT_LE(Errors(copy), Errors(fixture.files[bare]));
    }

    // A study list that answers nothing (as this system's does) keeps it; one whose answer is
    // non-zero has it go.
    struct AccessionAnswer : viewertesthost::StudyListFake {
        int answer = 0;
        int Request(UINT id, IXCommonModule*, void*, void* out) override
        {
            // The output is written only for this request and only when the answer is not 0. The
            // return value is 1 either way, so the exporter has to go by the output and by what it
            // held before the call.
            if (id == 1559 && out != nullptr && answer != 0)
                *static_cast<int*>(out) = answer;
            return 1;
        }
    } studyList;
    fixture.host.Lookups().SetGlobal(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
    EXPECT_EQ(fixture.Export(bare, CVThumbnailImageExport::kDicom, "kept"), 1);
    EXPECT_EQ(Dump(Out() / "kept.dcm", "0008,0050"), Dump(fixture.files[bare], "0008,0050")) << "nothing answered";
    studyList.answer = 1;
    EXPECT_EQ(fixture.Export(bare, CVThumbnailImageExport::kDicom, "acc"), 1);
    // Looks for the value that the script gave the source, not for an empty element, so the test
    // does not fix how the number is removed.
    EXPECT_EQ(Dump(Out() / "acc.dcm", "0008,0050").find("ACC88"), std::string::npos) << "the study list asked for it";
    // The local study list ends before the fixture does, so the lookup has to point at the
    // fixture's own again.
    fixture.host.Lookups().SetGlobal(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&fixture.studyList));
    EXPECT_EQ(fixture.messages, 0);
    EXPECT_FALSE(fs::exists(thumbnailhost::Folder() / "pwned"));
}

// The original of each encoding a disc holds is the source's bytes; one without a window of its
// own gets the shown window and nothing else (the file meta included, by pydicom).
TEST(ThumbnailExport, OriginalsAreTheSourceFilesInEveryEncoding)
{
    if (Output("command -v dcmconv gdcmconv dcmcjpls").empty())
        GTEST_SKIP() << "DCMTK or GDCM missing";
    CVViewerMLSupport::LoadStringTable();
    Fixture fixture;
    ASSERT_TRUE(fixture.host.Started());
    fs::remove_all(Out());
    // Reads a whole file in binary, so that the comparison covers the preamble and file meta as
    // well as the data.
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Two rounds over seven encodings: the windowed image must come out byte for byte, the bare
    // one with the window added.
    for (const char* window : {"900\\1200", "-"}) {
        const std::string plain = std::string(window) == "-" ? "bare" : "shown";
        ASSERT_NE(fixture.Make(plain, 48, 40, "-", window), nullptr);
        for (const char* encoding : {"explicit", "implicit", "big", "jpeg-lossless", "jpeg-ls", "rle", "j2k"}) {
            const std::string name = plain + "-" + encoding;
            const fs::path source = thumbnailhost::Folder() / (name + ".dcm");
            // Each encoded file is made from the plain one of the same round, so they differ in
            // their encoding and not in the picture.
            ASSERT_EQ(testkit::RunPython(testkit::Quote(Script()) + " encode " +
                                         testkit::Quote(thumbnailhost::Folder() / (plain + ".dcm")) + " " +
                                         testkit::Quote(source) + " " + encoding),
                      0)
                << name;
            CVDataInstanceInfo* image = fixture.Adopt(source);
            ASSERT_NE(image, nullptr) << name;
            ASSERT_EQ(fixture.Export(image, CVThumbnailImageExport::kDicom, name.c_str()), 1) << name;
            const fs::path copy = Out() / (name + ".dcm");
            if (plain == "shown") {
                // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files' bytes into
                // the log when they differ.
                EXPECT_TRUE(bytes(copy) == bytes(source)) << name << ": not the source's bytes";
                continue;
            }
            const std::string differ = PythonOutput(testkit::Quote(Script()) + " differ " + testkit::Quote(source) +
                                                    " " + testkit::Quote(copy));
            // The whole output is compared, so one more element that differed would add a line and
            // fail here.
            EXPECT_EQ(differ, "data WindowCenter\ndata WindowWidth\n") << name;
            EXPECT_NE(Dump(copy, "0028,1051").find("[1500]"), std::string::npos) << name << ": the thumbnail's window";
        }
    }
    EXPECT_EQ(fixture.messages, 0);
}

TEST(ThumbnailExport, PicturesMatchDcmj2pnmAndBadInputLeavesNothing)
{
    CVViewerMLSupport::LoadStringTable();
    Fixture fixture;
    ASSERT_TRUE(fixture.host.Started());
    fs::remove_all(Out());
    CVDataInstanceInfo* plain = fixture.Make("plain", 60, 64, "-", "1000\\1600");
    // A pixel aspect ratio of 2 to 1 makes each row twice as high: 256 rows become 512, while the
    // 64 columns stay.
    CVDataInstanceInfo* tall = fixture.Make("tall", 256, 64, "2\\1", "1000\\1600");
    // A ratio of 0 to 0 cannot be used for scaling, so the picture is expected at its stored 64 x
    // 64.
    CVDataInstanceInfo* flat = fixture.Make("flat", 64, 64, "0\\0", "1000\\1600");
    // Here the stretched height would be 256 x 1000 = 256000 rows, far over the 65535 that a JPEG
    // can declare.
    CVDataInstanceInfo* huge = fixture.Make("huge", 256, 64, "1000\\1", "1000\\1600");
    ASSERT_TRUE(plain != nullptr && tall != nullptr && flat != nullptr && huge != nullptr);

    struct Case {
        CVDataInstanceInfo* image;
        int format;
        const char* base;
        const char* file;
        const char* kind;
        int width;
        int height;
        int tolerance;
    };
    // The tolerances follow the format: 1 for the lossless pictures and 3 for JPEG. The movie
    // format given a single frame must yield a JPEG; its 255 lets any pixel difference pass, so
    // that row checks only the kind, the name and the size.
    const Case cases[] = {
        {plain, CVThumbnailImageExport::kJpeg, "p", "p.jpg", "JPEG", 64, 60, 3},
        {plain, CVThumbnailImageExport::kBmp, "p", "p.bmp", "BMP", 64, 60, 1},
        {plain, CVThumbnailImageExport::kTiff, "p", "p.tif", "TIFF", 64, 60, 1},
        {plain, CVThumbnailImageExport::kAvi, "one", "one.jpg", "JPEG", 64, 60, 255},
        {tall, CVThumbnailImageExport::kBmp, "t", "t.bmp", "BMP", 64, 512, 1},
        {flat, CVThumbnailImageExport::kBmp, "f", "f.bmp", "BMP", 64, 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(fixture.Export(c.image, c.format, c.base), 1);
        const fs::path reference = thumbnailhost::Folder() / "export_reference.pgm";
        // The reference is scaled to the size the row expects, so a picture stretched in the wrong
        // direction fails on its pixels too. The window is the one written into the files.
        ASSERT_EQ(testkit::RunTool("dcmj2pnm -q +Ww 1000 1600 --scale-x-size " + std::to_string(c.width) +
                                   " --scale-y-size " + std::to_string(c.height) + " " +
                                   testkit::Quote(fixture.files[c.image]) + " " + testkit::Quote(reference)),
                  0);
        std::istringstream read(PythonOutput(testkit::Quote(Script()) + " compare " + testkit::Quote(Out() / c.file) +
                                             " " + testkit::Quote(reference)));
        std::string kind;
        // The largest difference starts at 999, so a script that prints nothing fails the
        // tolerance of each row, even the one of 255.
        int width = 0, height = 0, largest = 999;
        read >> kind >> width >> height >> largest;
        // Only the beginning is compared, so a longer name that starts with the expected kind
        // passes as well.
        EXPECT_EQ(kind.substr(0, std::string(c.kind).size()), c.kind) << kind;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_LE(largest, c.tolerance);
    }
    EXPECT_EQ(Output("identify -format '%x %y %U' " + testkit::Quote(Out() / "p.jpg")), "150 150 PixelsPerInch");
    if (!Output("command -v exiftool").empty()) {
        // Asks for the JFIF group by name, so a resolution stored elsewhere in the file cannot
        // stand in for the header's own.
        const std::string jfif = Output("exiftool -s -s -s -JFIF:XResolution -JFIF:YResolution -JFIF:ResolutionUnit " +
                                        testkit::Quote(Out() / "p.jpg"));
        EXPECT_EQ(jfif, "150\n150\ninches\n");
    }

    // Too tall a picture, a source gone and a folder that is not there: a message or 0, and
    // nothing left behind; a name taken keeps its file.
    const std::vector<std::string> before = Listing();
    fixture.messages = 0;
    EXPECT_EQ(fixture.Export(huge, CVThumbnailImageExport::kJpeg, "h"), 0);
    EXPECT_EQ(fixture.messages, 1);
    // The record and its header, read earlier, are still there; only the file is gone. The copy is
    // made from the file, so the export has to fail and must not leave an empty gone.dcm.
    fs::remove(fixture.files[flat]);
    EXPECT_EQ(fixture.Export(flat, CVThumbnailImageExport::kDicom, "gone"), 0);
    EXPECT_EQ(Listing(), before);
    CVThumbnailImageExport exporter;
    // The folder "none" does not exist and must not be created: the listing names folders too, so
    // it would show up in the comparison below.
    EXPECT_EQ(exporter.ProcessConvertImage(L"DICOMDIR", thumbnailhost::Wide(Out().string() + "/none/"), L"x",
                                           CVThumbnailImageExport::kDicom, 100, {plain, -1}),
              0);
    EXPECT_EQ(Listing(), before);
    EXPECT_FALSE(fs::exists(thumbnailhost::Folder() / "pwned"));
}

TEST(ThumbnailExport, JfifDensityIsWrittenOnlyIntoAJfifHeader)
{
    // The smallest whole header: start marker, APP0 marker, length 16, the name with its zero,
    // version, then the unit at byte 13, the two densities at 14 to 17 and the thumbnail size at
    // 18 and 19.
    const std::vector<BYTE> jfif = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    struct Case {
        std::vector<BYTE> data;
        int result;
        bool changed;
    };
    // The result is 0 only when an APP0 segment is there but is no complete JFIF header: cut at 17
    // bytes, in the middle of the second density, or named JFXX. Data too short to show the
    // marker, empty data and an Exif segment count as nothing to do and give 1. In all five of
    // these rows the bytes must stay as they were.
    const Case cases[] = {
        {jfif, 1, true},
        {std::vector<BYTE>(jfif.begin(), jfif.begin() + 17), 0, false},
        {std::vector<BYTE>(jfif.begin(), jfif.begin() + 3), 1, false},
        {{}, 1, false},
        {{0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0, 0, 0, 0, 0, 0, 0, 0}, 1, false},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'X', 'X', 0, 1, 1, 0, 0, 1, 0, 1}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> data = c.data;
        EXPECT_EQ(CVThumbnailImageExport::SetJfifDensity(data, 150, 300), c.result) << c.data.size();
        if (c.changed) {
            // Unit 1 means dots per inch. The densities are stored high byte first: 300 is 0x012C,
            // so bytes 16 and 17 hold 1 and 44.
            EXPECT_EQ(data[13], 1);
            EXPECT_EQ((data[14] << 8) | data[15], 150);
            EXPECT_EQ((data[16] << 8) | data[17], 300);
        } else {
            EXPECT_EQ(data, c.data);
        }
    }
}

// A 10-frame image of 600 x 300 with Frame Time 33.3 becomes a movie in every picture format:
// 512 x 512, 10 frames at 30 a second, the frames centred at 512 x 256 on black, re-encoded by
// each codec; an encoder that is missing, fails or writes nothing leaves the raw movie and the
// export failed.
TEST(ThumbnailExport, MultiFrameImagesBecomeMoviesOfEachCodec)
{
    CVViewerMLSupport::LoadStringTable();
    Fixture fixture;
    ASSERT_TRUE(fixture.host.Started());
    if (Output("command -v ffmpeg").empty() || Output("command -v ffprobe").empty())
        GTEST_SKIP() << "ffmpeg missing";
    fs::remove_all(Out());
    // Frame Time is in milliseconds: 1000 / 33.3 is about 30 frames a second. Fitted to a width of
    // 512, 600 x 300 becomes 512 x 256, which leaves 128 black rows above and below.
    CVDataInstanceInfo* cine = fixture.Make("cine", 300, 600, "-", "1000\\1600", 10, "33.3");
    ASSERT_NE(cine, nullptr);
    // The encoder as the program folder holds it.
    const fs::path mpeg = thumbnailhost::Folder() / "mpeg";
    fs::create_directories(mpeg);
    // Takes away the link of an earlier run, since create_symlink fails on a name that exists. The
    // program behind the link is not touched.
    fs::remove(mpeg / "ffmpeg");
    // The shell's answer ends in a newline, which has to be cut off or it would become part of the
    // link's target.
    fs::create_symlink(Output("command -v ffmpeg").substr(0, Output("command -v ffmpeg").find('\n')), mpeg / "ffmpeg");
    // The place in this list is the codec index passed to SetMovie, so the order matters.
    const char* codecs[] = {"rawvideo", "h264", "mpeg4", "wmv2", "mpeg2video", "flv1"};
    // Every movie is read by one start of the script after the last is written.
    std::vector<fs::path> movieFiles;
    for (int codec = 0; codec < 6; ++codec) {
        SCOPED_TRACE(codec);
        fixture.codec = codec;
        fixture.encoder = thumbnailhost::Wide((mpeg / "ffmpeg").string());
        const std::string base = "movie" + std::to_string(codec);
        // The picture format alternates between JPEG and the movie format to show that several
        // frames lead to an .avi either way.
        ASSERT_EQ(fixture.Export(cine, codec % 2 == 0 ? CVThumbnailImageExport::kJpeg : CVThumbnailImageExport::kAvi,
                                 base.c_str()),
                  1);
        movieFiles.push_back(Out() / (base + ".avi"));
    }
    const std::vector<std::string> read = MovieLines(movieFiles);
    for (int codec = 0; codec < 6; ++codec) {
        SCOPED_TRACE(codec);
        std::istringstream line(read[static_cast<size_t>(codec)]);
        // These values stay when the script's line is empty, and each of them fails its check
        // below.
        int width = 0, height = 0, frames = 0, rate = 0, dark = 255, light = 0;
        std::string name;
        line >> width >> height >> frames >> rate >> name >> dark >> light;
        EXPECT_EQ(width, 512);
        EXPECT_EQ(height, 512);
        EXPECT_EQ(frames, 10);
        EXPECT_EQ(rate, 30);
        EXPECT_EQ(name, codecs[codec]);
        // The raw movie must be exactly black outside the picture. The lossy codecs may shift
        // black a little, so 24 is allowed there.
        EXPECT_LE(dark, codec == 0 ? 0 : 24) << "black above and below the picture";
        EXPECT_GT(light, 20);
    }
    const std::vector<std::string> movies = Listing();
    for (const std::string& name : movies)
        EXPECT_EQ(name.find('~'), std::string::npos) << name;

    const fs::path failing = thumbnailhost::Folder() / "failing-encoder";
    {
        // The block closes the file before it is run; a script that is still open for writing
        // cannot be started.
        std::ofstream script(failing);
        script << "#!/bin/sh\nexit 1\n";
    }
    fs::permissions(failing, fs::perms::owner_all);
    // Three ways to fail: a program that does not exist, one that ends with 1, and one that ends
    // with 0 without having written a file. The last shows that a clean exit code alone is not
    // taken as success.
    const fs::path programs[] = {thumbnailhost::Folder() / "no-encoder", failing, fs::path("/bin/true")};
    std::vector<fs::path> rawFiles;
    for (const fs::path& program : programs) {
        SCOPED_TRACE(program.string());
        // Codec 2 needs the encoder; with 0 the raw movie would be the wanted result and no
        // program would be asked.
        fixture.codec = 2;
        fixture.encoder = thumbnailhost::Wide(program.string());
        fixture.messages = 0;
        const std::string base = "raw-" + program.filename().string();
        EXPECT_EQ(fixture.Export(cine, CVThumbnailImageExport::kBmp, base.c_str()), 0);
        EXPECT_EQ(fixture.messages, 1);
        rawFiles.push_back(Out() / (base + ".avi"));
    }
    const std::vector<std::string> raws = MovieLines(rawFiles);
    for (size_t i = 0; i < std::size(programs); ++i) {
        std::istringstream line(raws[i]);
        int width = 0, height = 0, frames = 0;
        line >> width >> height >> frames;
        // The export reports failure, yet the ten frames must still be readable in the raw movie
        // under the name that was asked for.
        EXPECT_EQ(frames, 10) << "the raw movie stays: " << programs[i].string();
    }
}

// A movie converted by the outside encoder into a new file: only a clean run that wrote
// something counts; otherwise no output stays, and a file that is there is never written over.
TEST(ThumbnailExport, EncoderConvertsIntoAFreshFileOnlyAfterACleanRun)
{
    const std::string ffmpeg = Output("command -v ffmpeg");
    if (ffmpeg.empty() || Output("command -v ffprobe").empty())
        GTEST_SKIP() << "ffmpeg missing";
    const fs::path folder = thumbnailhost::Folder() / "convert; $(touch pwned)";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path input = folder / "in movie.avi";
    // One second at 10 frames a second, raw, so that a change of codec in the output can only come
    // from the conversion.
    ASSERT_EQ(testkit::RunTool("ffmpeg -v error -f lavfi -i testsrc=size=64x64:rate=10 -t 1 -c:v rawvideo " +
                               testkit::Quote(input)),
              0);
    const fs::path failing = thumbnailhost::Folder() / "exit-one";
    // The unnamed stream closes at the end of the statement, so the script is complete before its
    // permissions are set and it is run.
    std::ofstream(failing) << "#!/bin/sh\nexit 1\n";
    fs::permissions(failing, fs::perms::owner_all);
    const fs::path taken = folder / "taken.avi";
    std::ofstream(taken) << "mine";
    struct Case {
        std::string program;
        fs::path output;
        CVMovieEncoder::Result result;
    };
    // The first and last rows use the same working encoder. The last fails only because its output
    // is already there.
    const Case cases[] = {
        {ffmpeg.substr(0, ffmpeg.find('\n')), folder / "out.avi", CVMovieEncoder::kReencoded},
        {failing.string(), folder / "failed.avi", CVMovieEncoder::kFailed},
        {"/bin/true", folder / "nothing.avi", CVMovieEncoder::kFailed},
        {(thumbnailhost::Folder() / "no-such-encoder").string(), folder / "missing.avi", CVMovieEncoder::kFailed},
        {ffmpeg.substr(0, ffmpeg.find('\n')), taken, CVMovieEncoder::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " -> " + c.output.string());
        const CVMovieEncoder encoder(thumbnailhost::Wide(c.program));
        // Codec 3 is wmv2, which ffprobe has to name for out.avi after the loop.
        EXPECT_EQ(encoder.Convert(3, 500, thumbnailhost::Wide(input.string()), thumbnailhost::Wide(c.output.string())),
                  c.result);
        if (c.output == taken)
            EXPECT_EQ(thumbnailhost::ReadBytes(taken).size(), 4u) << "the file that was there stays";
        else
            EXPECT_EQ(fs::exists(c.output), c.result == CVMovieEncoder::kReencoded);
    }
    EXPECT_EQ(Output("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 " +
                     testkit::Quote(folder / "out.avi")),
              "wmv2\n");
    EXPECT_FALSE(fs::exists(thumbnailhost::Folder() / "pwned"));

    // Without a program given: the one in the "mpeg" folder beside the viewer library.
    const CString program = CVMovieEncoder::DefaultProgram();
    const std::string standard(program.GetString(), program.GetString() + program.GetLength());
    // The ending "/mpeg/ffmpeg" has 12 characters. On a shorter path the subtraction below would
    // wrap round, so the test stops here first.
    ASSERT_GT(standard.size(), 12u);
    EXPECT_EQ(standard.substr(standard.size() - 12), "/mpeg/ffmpeg");
    // Two steps up from the program is the folder that holds "mpeg", and the viewer library must
    // lie in it.
    EXPECT_TRUE(fs::exists(fs::path(standard).parent_path().parent_path() / "libHalvex.so")) << standard;
}

namespace thumbnailexporttest {

// The movie dialog answered as a user types a bit rate and saves.
int TypeBitRate(CFileDialog& dialog, void* user)
{
    // The hook stands in for the user: it fills the number field and a path and returns OK, so
    // DoModal ends without a window. The text comes through the untyped pointer and is only read.
    dialog.SetNumberText(0, static_cast<const wchar_t*>(user));
    dialog.SetPathName(L"/tmp/typed.avi");
    return IDOK;
}

} // namespace thumbnailexporttest

// The bit rate typed into the movie dialog is the rate the encoder gives the movie.
TEST(ThumbnailExport, TypedBitRateIsTheMoviesRate)
{
    const std::string ffmpeg = Output("command -v ffmpeg");
    if (ffmpeg.empty() || Output("command -v ffprobe").empty())
        GTEST_SKIP() << "ffmpeg missing";
    const fs::path folder = thumbnailhost::Folder() / "typed rate";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Noise, so the encoder cannot stay below the rate, and enough frames for its rate control.
    const fs::path input = folder / "noise.avi";
    ASSERT_EQ(testkit::RunTool("ffmpeg -v error -f lavfi -i "
                               "\"color=c=gray:size=128x128:rate=25,noise=alls=80:allf=t+u,format=bgr24\" "
                               "-t 2 -c:v rawvideo " +
                               testkit::Quote(input)),
              0);
    const CVMovieEncoder encoder(thumbnailhost::Wide(ffmpeg.substr(0, ffmpeg.find('\n'))));
    // Two rates, because a single one could be met by a fixed setting that ignores what was typed.
    for (const wchar_t* typed : {L"500", L"2000"}) {
        const int rate = std::stoi(typed);
        SCOPED_TRACE(rate);
        CVDlgSaveAviWithCodec dialog(L"avi", nullptr, OFN_HIDEREADONLY, L"AVI Files (*.avi)|*.avi||", nullptr);
        SetFileDialogHook(&TypeBitRate, const_cast<wchar_t*>(typed));
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // The hook is shared by all file dialogs, so it is taken out as soon as this one is
        // answered.
        SetFileDialogHook(nullptr, nullptr);
        ASSERT_EQ(dialog.GetCodecQuality(), rate);
        const fs::path output = folder / ("rate" + std::to_string(rate) + ".avi");
        // The dialog's quality goes to Convert unchanged as the bit rate, next to the codec chosen
        // in it.
        ASSERT_EQ(encoder.Convert(dialog.GetCodecFactor(), dialog.GetCodecQuality(),
                                  thumbnailhost::Wide(input.string()), thumbnailhost::Wide(output.string())),
                  CVMovieEncoder::kReencoded);
        const std::string measured = Output("ffprobe -v error -select_streams v:0 -show_entries stream=bit_rate "
                                            "-of csv=p=0 " +
                                            testkit::Quote(output));
        // The encoder's rate control over two seconds lands within this of the asked rate.
        EXPECT_NEAR(std::atof(measured.c_str()) / 1000.0, rate, rate * 0.4) << measured;
    }
}

namespace thumbnailexporttest {

// An image record whose frame count the test sets, as a study's record lists it.
class FramedInstance : public CVDataInstanceInfo {
public:
    using CVDataInstanceInfo::CVDataInstanceInfo;
    // Sets the number of frames without a file behind the record, so the frame mix can be tested
    // on records alone.
    void SetFrames(int frames) { Identity().MakeFrames(frames); }
};

} // namespace thumbnailexporttest

// Views that mix multi-frame and single-frame images are refused before any dialog.
TEST(ThumbnailExport, FrameMixOfAViewIsFoundWhicheverComesFirst)
{
    // A result of 2 lets the view through and 0 refuses it. Images with different numbers of
    // frames, 3 and 5, are no mix as long as both have more than one; an empty view passes with a
    // largest count of 0.
    struct Case {
        std::vector<int> frames;
        int result;
        int largest;
    };
    const Case cases[] = {
        {{1, 1, 1}, 2, 1}, {{3, 5}, 2, 5}, {{1, 4}, 0, 0}, {{4, 1}, 0, 0}, {{}, 2, 0},
    };
    for (const Case& c : cases) {
        thumbnailhost::Host host;
        ASSERT_TRUE(host.Started());
        for (size_t i = 0; i < c.frames.size(); ++i) {
            auto* instance = new FramedInstance(static_cast<int>(i), nullptr, nullptr, 0, 0, host.series, 0);
            instance->Identity().SetParentStudy(&host.study);
            instance->SetFrames(c.frames[i]);
            host.series->AddInstance(instance);
        }
        host.Bind();
        // Both start at -1, so a passing result that leaves them unset is noticed, even for the
        // empty view where 0 is expected.
        int largest = -1, images = -1;
        EXPECT_EQ(CVThumbnailContainer::CheckFrameMix(*host.unit, largest, images), c.result) << c.frames.size();
        // On a refusal the two outputs are not looked at, so nothing is promised about their
        // values then.
        if (c.result == 2) {
            EXPECT_EQ(largest, c.largest);
            EXPECT_EQ(images, static_cast<int>(c.frames.size()));
        }
    }
}

namespace thumbnailexporttest {

// The folder of codec.xml as setting 10013 names it.
class CodecFolderInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        // Only this key fills the output. The others are answered with 1 as well but leave the
        // caller's value as it was.
        if (key == 10013 && out != nullptr)
            *static_cast<CString*>(out) = folder;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 64.0; }
    int IsShiftDelayEnabled() override { return 0; }
    CString folder;
};

constexpr DWORD kDivX = CVAVIFile::FourCC("DIVX");

// A grey picture of the size, as a view's capture gives it.
std::unique_ptr<CVDib> Picture(int width, int height, int bits)
{
    auto dib = std::make_unique<CVDib>(CSize(width, height), bits);
    // Fills each byte of the buffer, row padding included. Equal bytes in all channels give the
    // same grey at 24 and at 32 bits.
    std::fill(dib->GetBMPImage(), dib->GetBMPImage() + dib->GetImageBitSize(), static_cast<BYTE>(160));
    return dib;
}

void WriteCodecXml(const fs::path& folder, const std::string& text)
{
    fs::create_directories(folder);
    // "none" stands for no file at all, while an empty text writes an empty file. The cases need
    // both, because they take different paths to the same codec.
    if (text == "none")
        fs::remove(folder / "codec.xml");
    else
        std::ofstream(folder / "codec.xml") << text;
}

} // namespace thumbnailexporttest

// The compressor for captured frames: the first installed one of the order, unless codec.xml
// forbids compression by the text of its first force_no_compression node.
TEST(ThumbnailExport, CodecXmlDecidesWhetherCapturedFramesAreCompressed)
{
    thumbnailhost::Host host;
    ASSERT_TRUE(host.Started());
    const fs::path folder = thumbnailhost::Folder() / "codec folder; $(touch pwned)";
    fs::create_directories(folder);
    const fs::path frame = folder / "frame.bmp";
    // The codec is chosen for a frame on disk, so a real bitmap of the movie's size, 512 x 512,
    // has to exist before the cases run.
    ASSERT_NE(Picture(512, 512, 32)->Write(thumbnailhost::Wide(frame.string()), corbant::kDibBmp), 0);
    const CString codecFolder = thumbnailhost::Wide(folder.string());
    // A codec of 0 means no compression. "yes" and "y" forbid it in either case and at any depth;
    // a leading blank, an empty node, a text cut off in the middle and an empty file do not. With
    // two nodes the first decides, so "n" before "y" still compresses.
    const struct {
        std::string xml;
        DWORD codec;
    } cases[] = {
        {"none", kDivX},
        {"<codec><force_no_compression>yes</force_no_compression></codec>", 0},
        {"<codec><force_no_compression>Y</force_no_compression></codec>", 0},
        {"<codec><a><force_no_compression>y</force_no_compression></a></codec>", 0},
        {"<codec><force_no_compression>no</force_no_compression></codec>", kDivX},
        {"<codec><force_no_compression> yes</force_no_compression></codec>", kDivX},
        {"<codec><force_no_compression/></codec>", kDivX},
        {"<codec><force_no_compression>n</force_no_compression><force_no_compression>y</force_no_compression></codec>",
         kDivX},
        {"<codec><force_no_compression>yes</force_no", kDivX},
        {"", kDivX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        WriteCodecXml(folder, c.xml);
        EXPECT_EQ(CVAviWriter::ChooseAviCodec(thumbnailhost::Wide(frame.string()), codecFolder), c.codec);
    }
    WriteCodecXml(folder, "none");
    // Without a readable frame the answer is 0 too, although no codec.xml forbids compression
    // here.
    EXPECT_EQ(CVAviWriter::ChooseAviCodec(thumbnailhost::Wide((folder / "no-frame.bmp").string()), codecFolder), 0u)
        << "no frame to ask about";
    // An empty folder name means that there is no codec.xml to ask, which leaves compression on.
    EXPECT_EQ(CVAviWriter::ChooseAviCodec(thumbnailhost::Wide(frame.string()), CString()), kDivX);
    EXPECT_FALSE(fs::exists(thumbnailhost::Folder() / "pwned"));
}

// The pictures of single-frame images as one movie: 512 x 512 on black, compressed unless
// codec.xml forbids it, under the first free name (a movie already there stays as it was), with
// no frame file left behind.
TEST(ThumbnailExport, CapturedPicturesBecomeOneMovieUnderAFreeName)
{
    CVViewerMLSupport::LoadStringTable();
    Fixture fixture;
    ASSERT_TRUE(fixture.host.Started());
    if (Output("command -v ffmpeg").empty() || Output("command -v ffprobe").empty())
        GTEST_SKIP() << "ffmpeg missing";
    CodecFolderInfo info;
    fixture.host.Lookups().SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    const fs::path folder = thumbnailhost::Folder() / "pictures 'q' $(touch pwned)";
    fs::remove_all(folder);
    fs::create_directories(folder);
    info.folder = thumbnailhost::Wide(folder.string());
    // Takes the plain name, so the first movie goes to views_0.avi and the second, finding that
    // taken as well, to views_1.avi.
    std::ofstream(folder / "views.avi") << "mine";
    const CString base = thumbnailhost::Wide((folder / "views").string());
    const struct {
        std::string xml;
        const char* codec;
        const char* name;
        int rate;
    } cases[] = {
        // No rate: the writer's own, each picture held.
        {"none", "mpeg4", "views_0.avi", 0},
        {"<codec><force_no_compression>Yes</force_no_compression></codec>", "rawvideo", "views_1.avi", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        WriteCodecXml(folder, c.xml);
        // Codec 0 asks for no pass through the outside encoder, so the codec read back is the one
        // chosen for the captured frames: mpeg4 for DIVX, or rawvideo when codec.xml forbids it.
        CVAviWriter writer(0, 2000, CVMovieEncoder(CString()));
        // Frames are added with rising numbers and kept as files in the folder until
        // WriteCapturedFrames collects them.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(writer.AddCapturedFrame(*Picture(600, 300, 24), thumbnailhost::Wide(folder.string()), i));
        CString written;
        ASSERT_EQ(writer.WriteCapturedFrames(base, c.rate, -1, written), 2);
        // The writer hands back the name it really used, which callers need because it can differ
        // from the base they gave.
        EXPECT_EQ(written, thumbnailhost::Wide((folder / c.name).string()));
        std::istringstream read(PythonOutput(testkit::Quote(Script()) + " movie " + testkit::Quote(folder / c.name)));
        int width = 0, height = 0, frames = 0, rate = 0, dark = 255, light = 0;
        std::string name;
        read >> width >> height >> frames >> rate >> name >> dark >> light;
        EXPECT_EQ(width, 512);
        EXPECT_EQ(height, 512);
        EXPECT_EQ(name, c.codec);
        EXPECT_EQ(frames, 3);
        // A rate of 0 lets the writer use its own, 20 frames a second; 10 must be kept as asked.
        EXPECT_EQ(rate, c.rate == 0 ? 20 : c.rate);
        EXPECT_LE(dark, 24) << "black above and below the picture";
        // The pictures are grey 160, so their darkest inner pixel stays well over 100 even after
        // lossy coding.
        EXPECT_GT(light, 100);
    }
    EXPECT_EQ(thumbnailhost::ReadBytes(folder / "views.avi").size(), 4u) << "the movie that was there stays";
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos) << entry.path();

    // Nothing kept, or a folder that cannot be written: no movie, nothing left.
    CVAviWriter empty(0, 2000, CVMovieEncoder(CString()));
    CString written;
    // With no frame added the result is -1, and no name is used up by an empty movie.
    EXPECT_EQ(empty.WriteCapturedFrames(base, 20, -1, written), -1);
    CVAviWriter nowhere(0, 2000, CVMovieEncoder(CString()));
    const CString missing = thumbnailhost::Wide((folder / "missing").string());
    // The folder is not created for the caller. The frame is refused, so the writer stays empty
    // and the next call fails as well.
    EXPECT_FALSE(nowhere.AddCapturedFrame(*Picture(64, 64, 24), missing, 0));
    EXPECT_EQ(nowhere.WriteCapturedFrames(missing + L"/views", 20, -1, written), -1);
    // views_2.avi would have been the next free name, so it is the one a stray movie would have
    // taken.
    EXPECT_FALSE(fs::exists(folder / "views_2.avi"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_FALSE(fs::exists(thumbnailhost::Folder() / "pwned"));
}

// A 16-bit image's movie frames take every stored bit as it is: samples above its Bits Stored
// are not cut off (its right half, raised by 4096 over 12 stored bits, is the lighter one).
TEST(ThumbnailExport, SixteenBitMovieFramesTakeAllBitsAsStored)
{
    CVViewerMLSupport::LoadStringTable();
    Fixture fixture;
    ASSERT_TRUE(fixture.host.Started());
    if (Output("command -v ffmpeg").empty())
        GTEST_SKIP() << "ffmpeg missing";
    fs::remove_all(Out());
    // The window of 3000 and 6000 covers about 0 to 6000, so the 4096 between the halves is worth
    // some 174 of 255 grey levels. With the bits above 12 cut off, both halves would look the
    // same.
    CVDataInstanceInfo* cine = fixture.Make("high", 64, 128, "-", "3000\\6000", 2, "100", "high");
    ASSERT_NE(cine, nullptr);
    // Codec 0 is still set, so the export succeeds although this program does not exist: a raw
    // movie does not need it.
    fixture.encoder = thumbnailhost::Wide((thumbnailhost::Folder() / "no-encoder").string());
    ASSERT_EQ(fixture.Export(cine, CVThumbnailImageExport::kAvi, "high"), 1);
    std::istringstream read(PythonOutput(testkit::Quote(Script()) + " halves " + testkit::Quote(Out() / "high.avi")));
    int left = -1, right = -1;
    read >> left >> right;
    EXPECT_GT(left, 20);
    // A margin of 100 lies well under the expected difference and far over what rounding could
    // cause.
    EXPECT_GT(right, left + 100);
}

// The bar's own two steps of a movie: a multi-frame file split into frame files beside it, then
// those frames written as one movie under a free name, the frame files gone after it; a file
// that is no DICOM image keeps nothing.
TEST(ThumbnailExport, BarSplitsAMultiFrameFileAndWritesItsFramesAsOneMovie)
{
    CVViewerMLSupport::LoadStringTable();
    Fixture fixture;
    ASSERT_TRUE(fixture.host.Started());
    if (Output("command -v ffmpeg").empty() || Output("command -v ffprobe").empty())
        GTEST_SKIP() << "ffmpeg missing";
    CodecFolderInfo info;
    fixture.host.Lookups().SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    const fs::path folder = thumbnailhost::Folder() / "split 'q' $(touch pwned)";
    fs::remove_all(folder);
    fs::create_directories(folder);
    info.folder = thumbnailhost::Wide(folder.string());
    WriteCodecXml(folder, "none");
    ASSERT_NE(fixture.Make("split-cine", 300, 600, "-", "1000\\1600", 10, "33.3"), nullptr);
    // The file is moved into the test's own folder because the frame files are written beside it
    // and the folder is searched for leftovers at the end.
    fs::rename(thumbnailhost::Folder() / "split-cine.dcm", folder / "cine.dcm");
    std::ofstream(folder / "cine.avi") << "mine";

    CVThumbnailContainer bar;
    std::vector<CString> frames;
    // Here 0 means success and -1 failure, unlike the step after it, which answers 2 for a written
    // movie.
    ASSERT_EQ(bar.SplitFramesToTempFiles(thumbnailhost::Wide((folder / "cine.dcm").string()), frames), 0);
    ASSERT_EQ(frames.size(), 10u);
    for (const CString& frame : frames)
        EXPECT_TRUE(fs::exists(thumbnailhost::Narrow(frame))) << thumbnailhost::Narrow(frame);
    // Only the base name is passed: the bar itself remembers the frames of the split, so both
    // steps must be called on the same object and in this order.
    EXPECT_EQ(bar.WriteCapturedFramesToAvi(thumbnailhost::Wide((folder / "cine").string())), 2);
    for (const CString& frame : frames)
        EXPECT_FALSE(fs::exists(thumbnailhost::Narrow(frame))) << thumbnailhost::Narrow(frame);
    EXPECT_EQ(thumbnailhost::ReadBytes(folder / "cine.avi").size(), 4u) << "the movie that was there stays";
    std::istringstream read(PythonOutput(testkit::Quote(Script()) + " movie " + testkit::Quote(folder / "cine_0.avi")));
    int width = 0, height = 0, count = 0, rate = 0;
    read >> width >> height >> count >> rate;
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 512);
    EXPECT_EQ(count, 10);
    // The split files carry no time of their own, so the movie runs at the writer's default and
    // not at the 30 frames a second of the source.
    EXPECT_EQ(rate, CVAviWriter::kDefaultRate);
    // Writing the movie used up the frames, so a second call without a new split has nothing to
    // write.
    EXPECT_EQ(bar.WriteCapturedFramesToAvi(thumbnailhost::Wide((folder / "again").string())), -1)
        << "the frames went with the movie";

    std::ofstream(folder / "plain.dcm") << "not an image";
    // The vector still holds the ten names of the first split. A failed split has to empty it, or
    // the caller would go on with files that no longer exist.
    EXPECT_EQ(bar.SplitFramesToTempFiles(thumbnailhost::Wide((folder / "plain.dcm").string()), frames), -1);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(bar.WriteCapturedFramesToAvi(thumbnailhost::Wide((folder / "plain").string())), -1);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos) << entry.path();
    EXPECT_FALSE(fs::exists(thumbnailhost::Folder() / "pwned"));
}
