// The 2D renderer over a real data unit: overlay planes burnt in as dcmj2pnm and pydicom show
// them, the viewed mark and shown flags, the error image of an encapsulated PDF, the series'
// default filter and the decoded pixels asked for by parameter changes.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VSubject.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSystemInfo.h"
#include "Ostrel/LData.h"
#include "api/framework/Param2DIds.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/V2DRenderer.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "api/framework/WindowingParamIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace renderer_data_test {

namespace fs = std::filesystem;

// The UID DICOM assigns to Encapsulated PDF Storage. The other class UID used below, ending in
// 1.1.4, is MR Image Storage and serves as the ordinary image case.
constexpr const wchar_t* kPdfClass = L"1.2.840.10008.5.1.4.1.1.104.1";

// An instance record with frames of its own and, when given, a pixel store.
class Instance : public CVDataInstanceInfo {
public:
    // The store may be null. Tests that do so supply pixels through ViewParam::raw alone, or never
    // render at all.
    Instance(CVDataSeriesInfo* series, int frames, std::shared_ptr<CLImage> store, const CString& sopClass)
    {
        m_record.m_pParentSeries = series;
        m_record.m_strSOPClassUID = sopClass;
        m_record.m_strInstanceKey = L"INSTANCE";
        m_record.m_nFrameCount = frames;
        // Frame records get a zero-based index and a one-based number: three frames give (0, 1),
        // (1, 2) and (2, 3). Each record points back to this instance, so the instance must
        // outlive whatever holds its frames.
        for (int i = 0; i < frames; ++i)
            m_record.m_frames.push_back(std::make_unique<CVDataFrameInfo>(this, i, i + 1));
        m_record.m_pImage = std::move(store);
    }
    // Stores a plain pointer. A caller whose study dies before the instance has to set it back to
    // null.
    void SetStudy(CVDataStudyInfo* study) { m_record.m_pParentStudy = study; }
};

class Study : public CVDataStudyInfo {
public:
    void AddState(CDcmObject* state) { PresentationStates().AddGSPS(state); }
};

// A data unit of one row per frame record given.
class Unit : public CVDataUnit {
public:
    // Each frame lands in a row of its own, so the row number equals the image index the renderer
    // asks for. The frames are borrowed; only the rows belong to the unit.
    explicit Unit(const std::vector<CVDataFrameInfo*>& frames)
    {
        std::vector<std::unique_ptr<Row>> rows;
        for (CVDataFrameInfo* frame : frames)
            rows.push_back(std::make_unique<Row>(Row{frame}));
        SetRows(std::move(rows));
    }
    // Folds every frame of the instance into row 0.
    void FoldInto(CVDataInstanceInfo* instance)
    {
        // SetRows replaces what the constructor built. An instance of three frames ends up as a
        // single row with three entries, which is the layout the multi-frame tests need.
        auto row = std::make_unique<Row>();
        for (int i = 0; i < instance->GetFrameCount(); ++i)
            row->push_back(instance->GetFrameInfo(i));
        std::vector<std::unique_ptr<Row>> rows;
        rows.push_back(std::move(row));
        SetRows(std::move(rows));
    }
};

// Stands in for the parameter of one image. An id it knows is answered with 2 and the value
// written through the pointer; any other id gives -1 and leaves the caller's value untouched.
class ImageParam : public CVParameter {
public:
    std::unique_ptr<CV2DParamWindowing> windowing = std::make_unique<CV2DParamWindowing>();
    RECT area = {0, 0, 0, 0};
    int error = 0, overlayKind = 0, multiFrame = 0, filterType = 0, filterStrength = 0;

    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DDisplayArea: *static_cast<RECT*>(value) = area; return 2;
        case corbant::kImage2DReady: *static_cast<int*>(value) = error; return 2;
        case corbant::kImage2DStateOverlay: *static_cast<int*>(value) = overlayKind; return 2;
        case corbant::kView2DFrameMode: *static_cast<int*>(value) = multiFrame; return 2;
        case corbant::kImage2DFilterType: *static_cast<int*>(value) = filterType; return 2;
        case corbant::kImage2DFilterStrength: *static_cast<int*>(value) = filterStrength; return 2;
        // The window ids go on with their arguments unchanged, so the grey values come from a real
        // CV2DParamWindowing rather than from a table made up here.
        case corbant::kWindowTableSize: case corbant::kWindowTableAddress:
        case corbant::kWindowPresentationShape: return windowing->GetParam(id, value, extra);
        default: return -1;
        }
    }
    // The tests queue a duplicate and never the fixture's own object, so changing image afterwards
    // doesn't affect an entry already queued. A field added to this class must be copied here as
    // well, or the renderer will see its default.
    IVParameter* Duplicate() override
    {
        auto* copy = new ImageParam;
        copy->area = area;
        copy->error = error;
        copy->overlayKind = overlayKind;
        copy->multiFrame = multiFrame;
        copy->filterType = filterType;
        copy->filterStrength = filterStrength;
        // Replaces the default windowing the new object was built with by a duplicate of this one,
        // so that the two parameters don't share a windowing object.
        copy->windowing.reset(static_cast<CV2DParamWindowing*>(windowing->Duplicate()));
        return copy;
    }
};

// The view parameter: the raw image, the frame, slab and overlay values, and every write kept.
class ViewParam : public CVParameter {
public:
    // The parts of a composed parameter id, taken apart when the write arrives, together with the
    // value read as an int.
    struct Write {
        unsigned int id;
        int index;
        int viewId;
        int value;
    };
    // Borrows its pixel pointer from the fixture's samples vector. If that vector is reassigned,
    // raw has to be set again before the next render.
    _RAW_IMAGE_INFO raw;
    int overlaysShown = 1, frame = 0, multiFrame = 0, slab = 0;
    // Guards writes, which the renderer may append to from its own thread while a test reads them.
    // The plain values above are not covered, so tests set them before queueing an entry.
    std::mutex lock;
    std::vector<Write> writes;

    int GetParam(std::uint64_t id, void* value, void*) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DPixelsLock: *static_cast<_RAW_IMAGE_INFO*>(value) = raw; return 2;
        case corbant::kView2DFirstImage: *static_cast<int*>(value) = 0; return 2;
        case corbant::kView2DShowOverlay: *static_cast<int*>(value) = overlaysShown; return 2;
        case corbant::kImage2DFrameIndex: *static_cast<int*>(value) = frame; return 2;
        case corbant::kView2DFrameMode: *static_cast<int*>(value) = multiFrame; return 2;
        case corbant::kView2DThickness: *static_cast<int*>(value) = slab; return 2;
        default: return -1;
        }
    }
    int SetParam(std::uint64_t id, void* value, void*) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        // There is nothing to free, as raw only points at the samples. The release is acknowledged
        // but not recorded, which keeps writes down to the calls the tests count.
        if (param == corbant::kImage2DPixelsRelease)
            return 2;
        std::lock_guard<std::mutex> guard(lock);
        // A write without a value is kept as -1, so it still counts in Writes() and the null
        // pointer is never followed.
        writes.push_back({param, CVParamIDGen::FetchParamIndex(id), CVParamIDGen::FetchViewID(id),
                          value != nullptr ? *static_cast<int*>(value) : -1});
        return 2;
    }
    // Returns a copy in the order of arrival, which lets a test inspect the result after the lock
    // is released.
    std::vector<Write> Writes(unsigned int param)
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Write> found;
        for (const Write& write : writes)
            if (write.id == param)
                found.push_back(write);
        return found;
    }
};

// Collects the bitmaps it is given instead of drawing them. The number collected is how the tests
// tell that a render has finished.
class View : public CVView {
public:
    std::mutex lock;
    std::vector<CVDib> dibs;
    int redraws = 0;
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int SetDibInfo(int, const _DISPLAY_INFO& info) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // A null bitmap is recorded too, as an empty CVDib. Count() therefore rises for an emptied
        // pane just as it does for a picture, and a waiting test wakes up in both cases.
        dibs.push_back(info.dib != nullptr ? CVDib(*info.dib) : CVDib());
        return 2;
    }
    int ReDrawView(int) override
    {
        ++redraws;
        return 2;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return dibs.size();
    }
};

// Gives the same objects for whatever view and index is asked. Tests point data at another unit to
// change what the renderer works on; none of the pointers is owned.
struct Relations : IVRelationManager {
    CVParameter* viewParam = nullptr;
    CVView* view = nullptr;
    IVData* data = nullptr;
    CVParameter* GetParamSet(int, int) override { return viewParam; }
    IVData* GetData(int, int) override { return data; }
    CVView* GetView(int, int) override { return view; }
};

// Only shiftDelay varies between tests; the other answers are constants.
class SystemInfo : public IXSystemInfo {
public:
    int shiftDelay = 0;
    int GetInfo(UINT, void*, void*) override { return 1; }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return shiftDelay; }
};

// Keeps the frame records asked for.
class Loader : public IVLoader {
public:
    // Targets in the order requested. Tests compare them by address with the frame records, so
    // both the choice of frames and their order are checked.
    std::vector<void*> frames;
    int Request(int, void* target, CString&, CString&, void**, int, int, int) override
    {
        frames.push_back(target);
        return 1;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }
};

// The subject handed to CV2DRenderer::Update. It has nothing of its own but the type; what changed
// is told by the id passed beside it.
class ParamSubject : public CVSubject {
public:
    ParamSubject() { m_subjectType = 12; }
};

// A file that can't be opened gives an empty vector and no error. The size assertions on the plane
// and box data catch that before they are indexed.
std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A binary PGM, top row first.
std::vector<unsigned char> ReadPgm(const fs::path& path, int& width, int& height)
{
    std::ifstream pgm(path, std::ios::binary);
    std::string magic;
    int top = 0;
    pgm >> magic >> width >> height >> top;
    // Takes the single whitespace character that ends the header. Left in the stream, it would
    // become the first pixel and shift the whole image by one.
    pgm.get();
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height);
    pgm.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

class RendererData : public ::testing::Test {
protected:
    // The sides differ on purpose of the checks: with a square image, swapped width and height
    // could go unnoticed.
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    void SetUp() override
    {
        // The renderer posts its pictures to the UI thread, so the test's thread has to take that
        // role before any renderer starts. A failed assertion in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(MakeUiThread());
        ASSERT_TRUE(session.Started());
        relations.viewParam = &viewParam;
        relations.view = &view;
        session.Lookups().SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        session.Lookups().SetViewer(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
        session.Lookups().SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
    }

    // The overlay image made by pydicom, its pixel store and a data unit of it.
    void MakeOverlayImage(bool withState = false)
    {
        dir = fs::path(PELIDOR_TEST_TMP) / "renderer_overlay";
        fs::create_directories(dir);
        std::string output;
        // The script writes the image, its samples and its overlay plane. The last two arguments
        // are passed only when a presentation state is wanted, and its own overlay then goes to
        // state.raw.
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "make_overlay.py") +
                                       " " + testkit::Quote(dir / "ov.dcm") + " " + testkit::Quote(dir / "ov.raw") + " " +
                                       testkit::Quote(dir / "plane.raw") + " " + std::to_string(kWidth) + " " +
                                       std::to_string(kHeight) +
                                       (withState ? " " + testkit::Quote(dir / "state.dcm") + " " +
                                                        testkit::Quote(dir / "state.raw")
                                                  : std::string()),
                                   &output),
                  0)
            << output;
        auto object = Read(dir / "ov.dcm");
        ASSERT_NE(object, nullptr);
        const std::vector<unsigned char> bytes = ReadBytes(dir / "ov.raw");
        // Reads the bytes as 16-bit samples: 40 x 30 pixels make 1200 samples, or 2400 bytes. The
        // values are copied, so the byte buffer may go out of scope.
        samples.assign(reinterpret_cast<const unsigned short*>(bytes.data()),
                       reinterpret_cast<const unsigned short*>(bytes.data()) + kWidth * kHeight);
        // One byte per pixel in top-down order, nonzero where the overlay is set.
        plane = ReadBytes(dir / "plane.raw");
        store = std::make_shared<CLImage>();
        // The header takes over the parsed object, from which the overlay planes can be read;
        // object is null from here on.
        store->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(object)));
        auto record = std::make_unique<CLData>(L"CVDataInstanceInfo");
        record->m_nColumns = kWidth;
        record->m_nRows = kHeight;
        record->m_nSamplesPerPixel = 1;
        record->m_nBitsAllocated = 16;
        record->m_nBitsStored = 12;
        store->AddFrameData(std::move(record), 0);
        instance = std::make_unique<Instance>(&series, 1, store, L"1.2.840.10008.5.1.4.1.1.4");
        unit = std::make_unique<Unit>(std::vector<CVDataFrameInfo*>{instance->GetFrameInfo(0)});
        relations.data = unit.get();
        // Set after samples has been filled, because filling the vector may move its storage.
        viewParam.raw = {2, samples.data(), kWidth, kHeight};
        image.area = {0, 0, kWidth, kHeight};
        // Tests that aren't about overlays set this to 0 after the call.
        image.overlayKind = 3;
        CXGSPSInfo gsps;
        // The same window as the "+Ww 500 1000" given to dcmj2pnm, centre first and then width.
        // The two must agree, or the pixel comparison means nothing.
        gsps.m_nWindowCenter = 500;
        gsps.m_nWindowWidth = 1000;
        image.windowing->PrepareGSPSProcessing(&gsps, nullptr, 0, 999, 0, 0);
    }

    // Gives null if the application object is absent or if opening or parsing fails. The
    // conditions are evaluated left to right, so the app is dereferenced only once it is known to
    // exist, and the file is parsed only once it has been opened.
    static std::unique_ptr<CDcmObject> Read(const fs::path& file)
    {
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        auto object = std::make_unique<CDcmObject>();
        if (app == nullptr || object->Open(CString(file.wstring().c_str())) != DCM_SUCCESS ||
            object->ReadFile(*app) != DCM_SUCCESS)
            return nullptr;
        return object;
    }

    // Renders the image at index and waits for the view; false when nothing reached it.
    // Renders one entry and waits (at most the bound) for its bitmap to reach the view.
    bool RenderOnce(CV2DRenderer& renderer, int index = 0, std::chrono::milliseconds bound = std::chrono::seconds(60))
    {
        // Taken before the entry is queued. Counted afterwards, a picture that had already arrived
        // would be included and the wait would run to its bound.
        const size_t before = view.Count();
        _THREAD_QUEUE entry;
        entry.index = index;
        entry.level = 2;
        entry.object = image.Duplicate();
        renderer.InsertQueue(entry);
        // The queued UI work must run inside the condition, since the bitmap reaches the view
        // through work posted to this very thread. Merely sleeping would never see it arrive.
        testkit::WaitUntil(
            [&] {
                RunQueuedUiWork();
                return view.Count() != before;
            },
            bound);
        // The engine is idle again once its queue is empty; what it posted last runs here.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        RunQueuedUiWork();
        return view.Count() > before;
    }

    // The bitmap's top-down grey value at (x, y).
    int Pixel(int x, int y)
    {
        const CVDib& dib = view.dibs.back();
        // The bitmap stores its bottom row first, so y is turned round: y = 0 reads row 29 and y =
        // 29 reads row 0. Bpl() is used as the row length because bitmap rows may be padded beyond
        // the width.
        return dib.GetBMPImage()[static_cast<size_t>(kHeight - 1 - y) * dib.Bpl() + x];
    }

    // Declared first, so it is built before the other members and destroyed after them; the
    // objects registered with its lookups are members below.
    DcmTestSession session{L"RENDER2D_TEST"};
    Relations relations;
    Loader loader;
    SystemInfo system;
    ImageParam image;
    ViewParam viewParam;
    View view;
    CVDataSeriesInfo series;
    fs::path dir;
    std::vector<unsigned short> samples;
    std::vector<unsigned char> plane;
    std::shared_ptr<CLImage> store;
    // The unit's rows point at this instance's frame records. Members are destroyed in reverse
    // order, so the unit goes first.
    std::unique_ptr<Instance> instance;
    std::unique_ptr<Unit> unit;
};

TEST_F(RendererData, OverlayPlanesAreBurntInAsDcmj2pnmAndPydicomShowThem)
{
    MakeOverlayImage();
    std::string output;
    // "+O 0" shows all overlay planes and "-O" in the next call shows none, giving one reference
    // image for each setting of overlaysShown.
    ASSERT_EQ(testkit::RunTool("dcmj2pnm +O 0 +Ww 500 1000 " + testkit::Quote(dir / "ov.dcm") + " " +
                                   testkit::Quote(dir / "on.pgm"),
                               &output),
              0)
        << output;
    ASSERT_EQ(testkit::RunTool("dcmj2pnm -O +Ww 500 1000 " + testkit::Quote(dir / "ov.dcm") + " " +
                                   testkit::Quote(dir / "off.pgm"),
                               &output),
              0)
        << output;
    int w = 0, h = 0;
    const std::vector<unsigned char> shown = ReadPgm(dir / "on.pgm", w, h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    const std::vector<unsigned char> hidden = ReadPgm(dir / "off.pgm", w, h);
    ASSERT_EQ(plane.size(), static_cast<size_t>(kWidth * kHeight));

    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    const struct {
        int overlaysShown;
        const std::vector<unsigned char>* theirs;
    } cases[] = {{1, &shown}, {0, &hidden}};
    for (const auto& c : cases) {
        // Has to be set before the entry is queued, as the renderer asks for it while rendering.
        viewParam.overlaysShown = c.overlaysShown;
        ASSERT_TRUE(RenderOnce(renderer));
        ASSERT_EQ(view.dibs.back().GetDimensions(), CSize(kWidth, kHeight));
        int worst = 0, burnt = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * kWidth + x;
                worst = std::max(worst, std::abs(Pixel(x, y) - (*c.theirs)[i]));
                if (plane[i] != 0 && Pixel(x, y) == 255)
                    ++burnt;
            }
        // One grey level of difference is allowed for rounding. By DICOM's linear window formula a
        // sample of 500 maps to ((500 - 499.5) / 999 + 0.5) x 255, about 127.6, which is 127 when
        // truncated and 128 when rounded.
        EXPECT_LE(worst, 1) << "overlays shown " << c.overlaysShown;
        int set = 0;
        for (unsigned char bit : plane)
            set += bit != 0;
        // With an empty plane the comparison of burnt and set would hold as 0 == 0 and prove
        // nothing.
        ASSERT_GT(set, 0);
        if (c.overlaysShown != 0) {
            EXPECT_EQ(burnt, set);  // every pixel of pydicom's plane is white
        }
    }
    renderer.Stop();
}

TEST_F(RendererData, ThePlanesOfTheActivePresentationStateJoinTheImagesOwn)
{
    MakeOverlayImage(true);
    std::unique_ptr<CDcmObject> state = Read(dir / "state.dcm");
    ASSERT_NE(state, nullptr);
    const std::vector<unsigned char> box = ReadBytes(dir / "state.raw");
    ASSERT_EQ(box.size(), plane.size());
    Study study;
    // The study is given a plain pointer, so the unique_ptr above must keep the state alive until
    // rendering is over.
    study.AddState(state.get());
    instance->SetStudy(&study);
    ASSERT_EQ(instance->ViewState().PutGSPSLink(0, -1), 2);
    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    // The linked state comes first, so the two later rounds also show that its plane disappears
    // again once it is no longer active.
    for (unsigned int active : {1U, 0U, 2U}) {
        SCOPED_TRACE(active);
        instance->ViewState().SetActiveGSPSIndex(active); // 1-based; 2 names no linked state
        ASSERT_TRUE(RenderOnce(renderer));
        int wrong = 0, boxWhite = 0, boxCount = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * kWidth + x;
                // The image's own plane must stay white in all three rounds, whichever state is
                // active.
                if (plane[i] != 0 && Pixel(x, y) != 255)
                    ++wrong;
                // Pixels in both planes are left out, because the image's own overlay makes them
                // white anyway. Only the rest of the box can tell whether the state's plane was
                // drawn.
                if (box[i] != 0 && plane[i] == 0) {
                    ++boxCount;
                    boxWhite += Pixel(x, y) == 255;
                }
            }
        EXPECT_EQ(wrong, 0);
        ASSERT_GT(boxCount, 0);
        // All or nothing: with the state active each counted pixel is white, otherwise none is.
        // The image samples under the box must therefore not render as 255 by themselves.
        EXPECT_EQ(boxWhite, active == 1 ? boxCount : 0);
    }
    renderer.Stop();
    // The instance belongs to the fixture and outlives the local study, so the link is cut before
    // the study is destroyed.
    instance->SetStudy(nullptr);
}

TEST_F(RendererData, AShownImageIsMarkedViewedAndTheShiftDelayHearsOfIt)
{
    MakeOverlayImage();
    image.overlayKind = 0;
    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    // The starting point: without it, the check after rendering could pass on a frame that was
    // marked all along.
    ASSERT_EQ(instance->GetFrameInfo(0)->IsViewed(), 0);
    ASSERT_TRUE(RenderOnce(renderer));
    EXPECT_EQ(instance->GetFrameInfo(0)->IsViewed(), 1);
    EXPECT_EQ(viewParam.Writes(10017).size(), 1U);
    EXPECT_TRUE(viewParam.Writes(10016).empty());
    system.shiftDelay = 1;
    ASSERT_TRUE(RenderOnce(renderer));
    // The writes were not cleared since the first render, which left none for this id, so the one
    // found here comes from the second.
    ASSERT_EQ(viewParam.Writes(10016).size(), 1U);
    EXPECT_EQ(viewParam.Writes(10016)[0].value, 1);

    // An image index the data unit has no instance for renders nothing.
    const size_t before = view.Count();
    // The unit has a single row, so index 5 lies outside it. Success here means waiting out the
    // whole bound, hence one second in place of the default sixty.
    EXPECT_FALSE(RenderOnce(renderer, 5, std::chrono::seconds(1)));  // what comes, comes in milliseconds
    EXPECT_EQ(view.Count(), before);
    renderer.Stop();
}

TEST_F(RendererData, AStopDropsTheDrawingPostedBeforeIt)
{
    MakeOverlayImage();
    image.overlayKind = 0;
    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    const size_t before = view.Count();
    _THREAD_QUEUE entry;
    entry.index = 0;
    entry.level = 2;
    entry.object = image.Duplicate();
    renderer.InsertQueue(entry);
    // The picture is posted to this thread; the view may go once the renderer has stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    renderer.Stop();
    // This is the step that would deliver the picture if Stop() had left it in the queue; without
    // it the count would stay the same in any case.
    RunQueuedUiWork();
    EXPECT_EQ(view.Count(), before);
    // Started again, it draws.
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    EXPECT_TRUE(RenderOnce(renderer));
    renderer.Stop();
}

TEST_F(RendererData, AMultiFrameImageMarksTheFrameShown)
{
    Instance frames(&series, 3, nullptr, L"1.2.840.10008.5.1.4.1.1.4");
    Unit folded({frames.GetFrameInfo(0)});
    folded.FoldInto(&frames);
    relations.data = &folded;
    // A plain 4 x 4 image is enough, since only the viewed marks are checked. The vector is
    // refilled before raw takes its address.
    samples.assign(16, 100);
    viewParam.raw = {2, samples.data(), 4, 4};
    image.area = {0, 0, 4, 4};
    // Rendering takes the multi-frame mode from the queued image parameter; the view parameter's
    // own multiFrame is still 0 here. Update(), tested further down, works from the view parameter
    // instead.
    image.multiFrame = 1;
    viewParam.frame = 2;
    CV2DRenderer renderer(0, 1);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    ASSERT_TRUE(RenderOnce(renderer));
    // Both frames sit in row 0, so this shows that the mark follows the view's zero-based frame
    // value of 2 and not simply the first entry of the row.
    EXPECT_EQ(frames.GetFrameInfo(0)->IsViewed(), 0);
    EXPECT_EQ(frames.GetFrameInfo(2)->IsViewed(), 1);
    renderer.Stop();
}

TEST_F(RendererData, AnErrorImageOfAnEncapsulatedPdfTellsTheViewParameter)
{
    // The same error image is rendered for both classes, so the class alone decides whether the
    // view parameter is written to.
    for (const CString& sopClass : {CString(kPdfClass), CString(L"1.2.840.10008.5.1.4.1.1.4")}) {
        Instance record(&series, 1, nullptr, sopClass);
        Unit one({record.GetFrameInfo(0)});
        relations.data = &one;
        viewParam.writes.clear();
        image.error = 1;
        CV2DRenderer renderer(0, 1);
        ASSERT_EQ(renderer.Start(), 2);
        renderer.StartNewSequence(0, 0, 1);
        _THREAD_QUEUE entry;
        entry.index = 0;
        // Queued by hand because RenderOnce leaves subIndex alone. The 3 has to come back as the
        // view id of the write checked below.
        entry.subIndex = 3;
        entry.level = 2;
        entry.object = image.Duplicate();
        const size_t before = view.Count();
        renderer.InsertQueue(entry);
        testkit::WaitUntil([&] {
            RunQueuedUiWork();
            return view.Count() != before;
        });
        ASSERT_GT(view.Count(), before);
        EXPECT_EQ(view.dibs.back().GetBitCount(), -1);  // the pane is emptied
        const auto marks = viewParam.Writes(10414);
        if (sopClass == kPdfClass) {
            ASSERT_EQ(marks.size(), 1U);
            EXPECT_EQ(marks[0].viewId, 3);
        } else {
            EXPECT_TRUE(marks.empty());
        }
        renderer.Stop();
    }
}

TEST_F(RendererData, TheSeriesDefaultFilterStandsInForAnUnsetOne)
{
    MakeOverlayImage();
    image.overlayKind = 0;
    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    // The told column says whether the series' values should be written to the view parameter. In
    // the first case the image's strength is 0 and the series has type 1 and strength 2, so 31028
    // receives 1 and 31029 receives 2.
    const struct {
        int type, strength, imageStrength;
        bool told;
    } cases[] = {
        {1, 2, 0, true},    // a default filter of strength 2
        {1, 0, 0, false},   // none set
        {1, 4, 0, false},   // outside 1 to 3
        {1, 2, 1, false},   // the image has a filter of its own
    };
    for (const auto& c : cases) {
        series.State().SetFilterType(c.type);
        series.State().SetFilterStrength(c.strength);
        // The image's type is 1 in every case, so it is the strength of 0 that marks its filter as
        // unset.
        image.filterType = 1;
        image.filterStrength = c.imageStrength;
        // Cleared for each case, so that the counts below belong to one render only.
        viewParam.writes.clear();
        ASSERT_TRUE(RenderOnce(renderer));
        const auto types = viewParam.Writes(31028);
        const auto strengths = viewParam.Writes(31029);
        if (c.told) {
            ASSERT_EQ(types.size(), 1U);
            ASSERT_EQ(strengths.size(), 1U);
            EXPECT_EQ(types[0].value, c.type);
            EXPECT_EQ(strengths[0].value, c.strength);
        } else {
            EXPECT_TRUE(types.empty());
            EXPECT_TRUE(strengths.empty());
        }
    }
    renderer.Stop();
}

TEST_F(RendererData, ParameterChangesAskTheDataUnitForThePixelsShown)
{
    Instance record(&series, 3, nullptr, L"1.2.840.10008.5.1.4.1.1.4");
    // Owns the instances whose frames fill rows. Both have to live as long as the unit built from
    // them.
    std::vector<std::unique_ptr<Instance>> others;
    std::vector<CVDataFrameInfo*> rows;
    for (int i = 0; i < 6; ++i) {
        others.push_back(std::make_unique<Instance>(&series, 1, nullptr, L"1.2.840.10008.5.1.4.1.1.4"));
        rows.push_back(others.back()->GetFrameInfo(0));
    }
    Unit plain(rows);
    Unit folded({record.GetFrameInfo(0)});
    folded.FoldInto(&record);
    ImageParam child;
    ParamSubject subject;
    // Never started: Update() makes its requests on the calling thread before it returns, so the
    // loader can be checked straight after each call without waiting.
    CV2DRenderer renderer(0, 1);
    for (unsigned int id : {0U, 1U, 2U, 10002U, 10005U, 10021U, 10485U, 31060U, 31061U}) {
        SCOPED_TRACE(id);
        // The image itself.
        relations.data = &plain;
        // Both values are reset because the previous id's round ended in multi-frame mode.
        viewParam.slab = 0;
        viewParam.multiFrame = 0;
        loader.frames.clear();
        EXPECT_EQ(renderer.Update(&subject, CVParamIDGen::GenID(CString(), 0, id, 1)), 2);
        EXPECT_EQ(loader.frames, (std::vector<void*>{rows[1]}));
        // A slab of three: images index x 2 + 0, 1, 2.
        viewParam.slab = 3;
        // For index 1 the slab begins at 1 x 2 = 2 and takes rows 2, 3 and 4. Index 0 would take
        // 0, 1 and 2, so neighbouring slabs share an image. Six rows leave room for this.
        loader.frames.clear();
        renderer.Update(&subject, CVParamIDGen::GenID(CString(), 0, id, 1));
        EXPECT_EQ(loader.frames, (std::vector<void*>{rows[2], rows[3], rows[4]}));
        // The current frame of a multi-frame image.
        relations.data = &folded;
        viewParam.slab = 0;
        viewParam.multiFrame = 1;
        viewParam.frame = 2;
        loader.frames.clear();
        // The index is 0 because the folded unit has just one row; the view's frame value of 2
        // picks the entry within it.
        renderer.Update(&subject, CVParamIDGen::GenID(CString(), 0, id, 0));
        EXPECT_EQ(loader.frames, (std::vector<void*>{record.GetFrameInfo(2)}));
    }
    // Other ids ask for nothing.
    relations.data = &plain;
    // The slab is still 0 from the last round, so the settings match the single-image case above.
    // The 0 returned and the empty list thus come from the id alone.
    viewParam.multiFrame = 0;
    loader.frames.clear();
    EXPECT_EQ(renderer.Update(&subject, CVParamIDGen::GenID(CString(), 0, 10003, 1)), 0);
    EXPECT_TRUE(loader.frames.empty());
}

} // namespace renderer_data_test
