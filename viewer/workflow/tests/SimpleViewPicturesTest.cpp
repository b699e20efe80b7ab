// The simple-view dialog over a CT study with a related exam, its images made by numpy through
// dump2dcm: each image chosen by the series step, the image slider and the exam chooser shows in
// the preview as dcmj2pnm renders the file at its stored window, within two grey levels. The
// loader stands in with the frames as it leaves them (pixels and the file's window).
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLoader.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "api/framework/VDib.h"
#include "api/study/VDataStudyInfo.h"
#include "Ostrel/LData.h"
#include "testkit/TestKit.h"
#include "testkit/ui/Pump.h"
#include "ui/UiThread.h"
#include "ui/WinMessages.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/viewmodel/VSimpleView.h"
#include "viewer/viewmodel/VSimpleViewContainer.h"
#include "viewer/workflow/VDlgSimpleView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace simpleviewpicturestest {

namespace fs = std::filesystem;

// Side of the square test images in pixels. The 64s in the script's grid and in its Rows and
// Columns lines must change with it, because Rendered and Shown return nothing for any other size.
constexpr int kSize = 64;

// Each image: its key (study, series, image), its stored window and its pattern's seed.
struct Image {
    // Study, series and image joined by dots, both counted from zero: "A.1.0" is the first image
    // of the second series of study A. It names the files in Folder(), and with "1." in front it
    // is the SOP instance UID in the worklist XML.
    const char* key;
    int centre;
    int width;
    // Changes the wave's frequency, phase and offset in the script and ends the UID inside the
    // file, so no two images may share a seed.
    int seed;
};
// The test visits the images in this order, and the first one's window is also the wrong window
// the others are held against. Each window must therefore differ clearly from 40/400.
const Image kImages[] = {{"A.0.0", 40, 400, 1}, {"A.0.1", 60, 300, 2}, {"A.1.0", 300, 1200, 3}, {"R.0.0", -600, 1600, 4}};

// Stored values are the pattern plus 1024, clipped to 12 bits, which the rescale intercept of
// -1024 undoes. Seed 1 has the offset 150 - 300 = -150, so its values lie between -550 and 250 and
// are stored as 474 to 1274. The doubled backslash reaches Python as written and becomes the
// single one that separates DICOM values.
const char* const kMakeImages = R"PY(
import sys, numpy as np
folder, key, seed, centre, width = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
y, x = np.mgrid[0:64, 0:64] / 64.0
hu = 400 * np.sin(2 * np.pi * (x * (0.5 + 0.2 * seed) + 0.1 * seed)) * np.cos(2 * np.pi * y * 0.7) + 150 * seed - 300
np.clip(np.round(hu + 1024), 0, 4095).astype('<u2').tofile(f'{folder}/{key}.raw')
open(f'{folder}/{key}.txt', 'w').write(f"""(0002,0002) UI =CTImageStorage
(0002,0003) UI [1.2.826.0.1.3680043.9.7003.{seed}]
(0002,0010) UI =LittleEndianExplicit
(0008,0016) UI =CTImageStorage
(0008,0018) UI [1.2.826.0.1.3680043.9.7003.{seed}]
(0008,0060) CS [CT]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US 64
(0028,0011) US 64
(0028,0030) DS [0.5\\0.5]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [{centre}]
(0028,1051) DS [{width}]
(0028,1052) DS [-1024]
(0028,1053) DS [1]
(7fe0,0010) OW ={folder}/{key}.raw
""")
)PY";

const fs::path& Folder()
{
    // The lambda runs once, on the first call, and later calls reuse the files. It checks with
    // EXPECT because ASSERT needs a function returning void; a tool that fails here shows up again
    // when the missing file is opened.
    static const fs::path folder = [] {
        const fs::path made = fs::path(PELIDOR_TEST_TMP) / "simple_view_pictures";
        fs::create_directories(made);
        const fs::path script = made / "make.py";
        // The unnamed stream closes at the end of this statement, so the whole script is on disk
        // before Python starts.
        std::ofstream(script) << kMakeImages;
        for (const Image& image : kImages) {
            // The arguments follow the order of sys.argv in the script: the seed comes before
            // centre and width, unlike in Image.
            EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(made) + " " +
                                       image.key + " " + std::to_string(image.seed) + " " +
                                       std::to_string(image.centre) + " " + std::to_string(image.width)),
                      0);
            // Must follow the script's run: the dump text names the .raw file by its path, and
            // dump2dcm reads the pixels from there.
            EXPECT_EQ(testkit::RunTool("dump2dcm " + testkit::Quote(made / (std::string(image.key) + ".txt")) + " " +
                                       testkit::Quote(made / (std::string(image.key) + ".dcm"))),
                      0);
        }
        return made;
    }();
    return folder;
}

// dcmj2pnm's 8-bit picture of an image at its stored window, or at another one; empty on failure.
std::vector<unsigned char> Rendered(const Image& image, const Image* windowOf = nullptr)
{
    // The suffix keeps a rendering at another image's window from overwriting the one at the
    // image's own window.
    const fs::path out = Folder() / (std::string(image.key) + (windowOf != nullptr ? "_other" : "") + ".pgm");
    // "+Wi 1" takes the first window stored in the file, "+Ww" an explicit centre and width. For
    // the second image with windowOf at the first, the option is "+Ww 40 400".
    const std::string window = windowOf == nullptr ? std::string("+Wi 1")
                                                   : "+Ww " + std::to_string(windowOf->centre) + " " +
                                                         std::to_string(windowOf->width);
    if (testkit::RunTool("dcmj2pnm " + window + " " + testkit::Quote(Folder() / (std::string(image.key) + ".dcm")) +
                         " " + testkit::Quote(out)) != 0)
        return {};
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maximum = 0;
    in >> magic >> w >> h >> maximum;
    // Reading the maximum stops before the single whitespace that ends the PGM header. Left in
    // place, it would count as the first pixel and shift the picture by one byte.
    in.get();
    std::vector<unsigned char> grey(static_cast<size_t>(w) * static_cast<size_t>(h));
    in.read(reinterpret_cast<char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    // The stream has failed if fewer bytes than width times height were there, so a truncated
    // picture also comes back empty.
    return magic == "P5" && in && w == kSize && h == kSize ? grey : std::vector<unsigned char>{};
}

// The frames as the loader leaves them: the file's pixels, rescale and window, by SOP instance UID.
class Loader : public IVLoader {
public:
    // Finds the frame's store through the SOP instance UID of its parent image. The caller gets a
    // pointer to a store this loader goes on owning; for an unknown image the answer is 0 and the
    // result is left untouched.
    int Request(int, void* target, CString&, CString&, void** result, int, int, int) override
    {
        auto* frame = static_cast<CVDataFrameInfo*>(target);
        const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        // A missing instance is mapped to end(), so the one test below covers both it and an
        // unknown UID.
        const auto found = instance != nullptr ? m_images.find(configtest::Narrow(instance->GetSOPInstanceUID()))
                                               : m_images.end();
        if (found == m_images.end() || result == nullptr)
            return 0;
        // Counts answered requests only; the test compares the sum at its end.
        ++requests;
        *result = &found->second->store;
        return 1;
    }
    // There is nothing to give back, as the stores stay in m_images for the loader's lifetime.
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }

    // The file's header read as the loader keeps it (the store's value range comes from it).
    bool Add(const Image& image, CDcmApp& app)
    {
        // Held lives on the heap because Request hands out the address of its store and the frame
        // data points into its pixels. Neither may move when the map takes it over.
        auto held = std::make_unique<Held>();
        auto header = std::make_unique<CDcmObject>();
        const fs::path file = Folder() / (std::string(image.key) + ".dcm");
        // A header that cannot be opened or read ends here, before the map has an entry for the
        // image.
        if (header->Open(CString(file.wstring().c_str())) != DCM_SUCCESS || header->ReadFile(app) != DCM_SUCCESS)
            return false;
        held->store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
        // The pixels come from the script's raw file, 64 * 64 * 2 = 8192 bytes, and not from the
        // DICOM file.
        std::ifstream in(Folder() / (std::string(image.key) + ".raw"), std::ios::binary);
        held->pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        auto data = std::make_unique<CLData>();
        data->m_bMemoryManaged = 0;
        // Borrowed from held->pixels: the vector must not be resized once this pointer is taken.
        data->m_pPixels = held->pixels.data();
        data->m_nPixelLength = static_cast<DWORD>(held->pixels.size());
        data->m_nColumns = kSize;
        data->m_nRows = kSize;
        data->m_nSamplesPerPixel = 1;
        data->m_nBitsAllocated = 16;
        data->m_nBitsStored = 12;
        data->m_nHighBit = 11;
        data->m_strPhotometric = L"MONOCHROME2";
        data->m_dColumnSpacing = data->m_dRowSpacing = 0.5;
        // Slope and intercept repeat the file's values, so a stored 1064 stands for 40, the first
        // image's window centre.
        data->m_dRescaleSlope = 1.0;
        data->m_dRescaleIntercept = -1024.0;
        data->m_nWindowCenter = image.centre;
        data->m_nWindowWidth = image.width;
        data->m_nState = 6;
        data->m_nLoadFlags = 0x22;
        held->store.AddFrameData(std::move(data), 1);
        // The key must equal the sop_instance_uid that MakeStudy writes, such as "1.A.0.1". It is
        // not the UID inside the file, which ends in the seed.
        m_images[std::string("1.") + image.key] = std::move(held);
        return true;
    }
    int requests = 0;

private:
    // Members are destroyed in reverse order, so the store goes before the pixels its frame points
    // into.
    struct Held {
        std::vector<unsigned char> pixels;
        CLImage store;
    };
    std::map<std::string, std::unique_ptr<Held>> m_images;
};

// A study from worklist XML: its series of images, each with one frame.
std::unique_ptr<CVDataStudyInfo> MakeStudy(const std::string& key, const std::string& date, int series, int images)
{
    // The UIDs nest: study 1.A, series 1.A.0, image 1.A.0.1. They count from zero, while series_no
    // and image_no count from one. The texts go into the XML unescaped, so keys must be free of
    // markup characters.
    const std::string text = "<study><study_key>" + key + "</study_key><study_instance_uid>1." + key +
                             "</study_instance_uid><patient_id>P1</patient_id><patient_name>SIMPLE^VIEW</patient_name>"
                             "<study_dttm>" + date + "</study_dttm></study>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(CString(text.c_str()));
    auto study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 0);
    for (int s = 0; s < series; ++s) {
        std::string node = "<series><series_instance_uid>1." + key + "." + std::to_string(s) +
                           "</series_instance_uid><series_no>" + std::to_string(s + 1) +
                           "</series_no><modality>CT</modality>";
        // Every series gets the same number of images, so study A also has 1.A.1.1, which kImages
        // lacks and the loader would answer with 0.
        for (int i = 0; i < images; ++i)
            node += "<instance><sop_instance_uid>1." + key + "." + std::to_string(s) + "." + std::to_string(i) +
                    "</sop_instance_uid><image_no>" + std::to_string(i + 1) +
                    "</image_no><frame_info>1</frame_info>"
                    "</instance>";
        node += "</series>";
        IXMLDOMDocumentPtr series_ = CreateEmptyXMLDocument(FALSE);
        series_->loadXML(CString(node.c_str()));
        study->CreateSeries(series_->GetdocumentElement(), 0, 0, 0, 0);
    }
    return study;
}

// The preview's picture at zoom 1 (fitted to the image's own size), top row first.
std::vector<unsigned char> Shown(CVDlgSimpleView& dialog)
{
    CVSimpleViewContainer* preview = dialog.GetPreview();
    CVParameter* set = preview != nullptr ? preview->RelationSet() : nullptr;
    if (set == nullptr)
        return {};
    RECT whole = {0, 0, kSize, kSize};
    set->SetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kFit, 0), &whole, nullptr);
    const CVDib* dib = preview->GetView()->GetDisplayImage()->GetDib();
    // A DIB's height is negative when its rows run from the top, hence the absolute value.
    if (dib == nullptr || dib->GetDimensions().cx != kSize || std::abs(static_cast<int>(dib->GetDimensions().cy)) != kSize)
        return {};
    std::vector<unsigned char> out(static_cast<size_t>(kSize) * kSize);
    // The rows are copied in reverse, y = 0 from row 63, to match the order of a PGM. Source rows
    // are Bpl() bytes apart, which may be more than 64, so each is copied on its own.
    for (int y = 0; y < kSize; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * kSize,
                    dib->GetBMPImage() + static_cast<size_t>(kSize - 1 - y) * dib->Bpl(), kSize);
    return out;
}

int LargestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    // Two bytes differ by 255 at most, so 256 marks a missing or wrongly sized picture and breaks
    // the limit of two grey levels.
    if (a.size() != b.size() || a.empty())
        return 256;
    int largest = 0;
    for (size_t n = 0; n < a.size(); ++n)
        largest = std::max(largest, std::abs(static_cast<int>(a[n]) - static_cast<int>(b[n])));
    return largest;
}

} // namespace simpleviewpicturestest

using namespace simpleviewpicturestest;

TEST(SimpleViewPictures, EachChosenImageIsDcmj2pnmsAtItsStoredWindow)
{
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    // The member order matters: DcmInit runs before the CDcmApp is constructed. Declared ahead of
    // the loader and the dialog, the toolkit is destroyed after both, and DcmExit runs only if the
    // start succeeded.
    struct Toolkit {
        const bool started = CDcmApp::DcmInit() == DCM_SUCCESS;
        CDcmApp app;
        ~Toolkit()
        {
            app.Release();
            if (started)
                CDcmApp::DcmExit();
        }
    } toolkit;
    CDcmApp& app = toolkit.app;
    ASSERT_TRUE(toolkit.started);
    ASSERT_EQ(app.Register(L"SIMPLE_PICTURES"), DCM_SUCCESS);
    CVRelationManager relations;
    Loader loader;
    lookups.Set(corbant::kGlobalDcmApp, &app);
    lookups.Set(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
    lookups.Set(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
    for (const Image& image : kImages)
        ASSERT_TRUE(loader.Add(image, app)) << image.key;
    auto study = MakeStudy("A", "20240301", 2, 2);
    auto related = MakeStudy("R", "20230101", 1, 1);
    ASSERT_EQ(study->AddRelatedExam(related.get(), 0), 2);
    CVDlgSimpleView dialog(0);
    ASSERT_TRUE(dialog.CreateAt(POINT{20, 20}, nullptr));
    dialog.SetStudy(study.get(), 0, 0);
    // An ASSERT in here leaves only the lambda, so the test goes on to the next image.
    const auto expect = [&](const Image& image, const char* how) {
        const std::vector<unsigned char> rendered = Rendered(image);
        ASSERT_FALSE(rendered.empty()) << image.key;
        const std::vector<unsigned char> shown = Shown(dialog);
        EXPECT_LE(LargestDifference(shown, rendered), 2) << how << ": " << image.key;
        // Nor at the first image's window: each image comes at its own.
        if (&image != &kImages[0]) {
            // The same pixels at 40/400 must be visibly different, which shows that the match
            // above depends on the window.
            EXPECT_GT(LargestDifference(shown, Rendered(image, &kImages[0])), 2) << how << ": " << image.key;
        }
    };
    expect(kImages[0], "the first image");
    // The image's step button, then the series' (each moves its slider, which reports back).
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgSimpleView::kImageNext, BN_CLICKED), 0);
    // The new index arrives through window messages, so the test has to pump them before it looks
    // at the picture.
    ASSERT_TRUE(testkit::PumpUntil([&] { return dialog.GetImageIndex() == 1; }, std::chrono::seconds(30)));
    expect(kImages[1], "the image step");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgSimpleView::kSeriesNext, BN_CLICKED), 0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return dialog.GetSeriesIndex() == 1; }, std::chrono::seconds(30)));
    // The image index stood at 1 before this step. Expecting A.1.0 checks that a new series starts
    // at its first image.
    expect(kImages[2], "the series step");
    // The related exam from the exam chooser: "Exam(Original)" stands first (the related exam
    // is older).
    dialog.GetExamList().SetCurSel(1);
    // SetCurSel sends no selection notice to the parent, so the handler is called directly.
    dialog.OnExamSelChange();
    ASSERT_EQ(dialog.GetShownStudy(), related.get());
    expect(kImages[3], "the related exam");
    // One request for each of the four images shown: fitting the preview again in Shown must not
    // ask the loader a second time.
    EXPECT_EQ(loader.requests, 4);
    related.release(); // the study owns its related exams
    dialog.DestroyWindow();
}
