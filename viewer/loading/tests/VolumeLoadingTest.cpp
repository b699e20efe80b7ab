// Volumes as a 3D unit asks for them: a CT series made with pydicom loads through the worker
// into a volume whose slice order, spacing and voxels are numpy's, reporting its progress once
// per percent, and the same series, now decoded, is built at once with the same values; the
// cases that give candidates to choose from, errors or a repair.
#include "LoaderStudy.h"
#include "VolumeSeries.h"

#include "api/framework/IWindowSystem.h"
#include "api/instance/LVolume.h"
#include "api/host/XmlHelpers.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/vmonitor/VSubSeriesManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using namespace loaderstudy;

// The main frame's side: the loader posts volume and progress documents to it.
class VolumeSink : public CWnd {
public:
    std::vector<IXMLDOMDocumentPtr> documents;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != CVLoaderNotifier::kMsgLoaderNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        std::unique_ptr<IXMLDOMDocumentPtr> posted(reinterpret_cast<IXMLDOMDocumentPtr*>(lParam));
        documents.push_back(*posted);
        return 0;
    }
};

// The window services a modal dialog needs: the sub-series dialog answers as the test says.
class AnsweringWindows : public corbant::IWindowSystem {
public:
    INT_PTR DoModal(CDialog* dialog) override
    {
        auto* choice = dynamic_cast<CVSubSeriesManager*>(dialog);
        if (choice == nullptr)
            return -1;
        ++shown;
        offered = choice->GetCandidates();
        choice->SetSelectedIndices(chosen);
        return answer;
    }
    HWND GetSafeHwnd(CWnd*) override { return nullptr; }
    HCURSOR LoadCursorResource(HINSTANCE, WORD, int) override { return nullptr; }
    void SetCursor(HCURSOR) override {}
    void DestroyCursor(HCURSOR) override {}
    void ShowArrowCursor() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    POINT GetCursorPos() override { return POINT{0, 0}; }
    HINSTANCE GetAppInstance() override { return nullptr; }

    int shown = 0;
    INT_PTR answer = 2;
    std::vector<int> chosen;
    std::vector<SUBSERIES_CANDIDATE> offered;
};

std::string TextAt(const IXMLDOMDocumentPtr& document, const wchar_t* xpath)
{
    CString text;
    GetNodeTextByXPath(document, xpath, text);
    return std::string(CStringA(text));
}

class VolumeLoadingTest : public ::testing::Test {
protected:
    VolumeLoadingTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        SetMachineMemory(16ull << 30, 8ull << 30);
        EXPECT_TRUE(host.StartDicom());
        host.lookups.SetViewer(5012, static_cast<IVDataManager*>(&manager));
        manager.current = &records.study;
        records.series->SetModality(L"CT");
        EXPECT_TRUE(sink.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        LoadingTestApp()->m_pMainWnd = &sink;
        previousWindows = corbant::SetWindowSystem(&windows);
    }
    ~VolumeLoadingTest() override
    {
        loader.reset();
        delete CVLoaderNotifier::GetNotifier();
        AfxPumpPendingMessages();
        corbant::SetWindowSystem(previousWindows);
        LoadingTestApp()->m_pMainWnd = nullptr;
        sink.DestroyWindow();
    }
    // The series of that kind on disc and in the records, headers read as a shown series has them.
    std::vector<std::string> AddSeries(const std::string& kind, const wchar_t* syntax = L"1.2.840.10008.1.2.1")
    {
        folder = host.folder / kind;
        EXPECT_TRUE(volumeseries::MakeSeries(folder, kind));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".dcm")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string uid = testkit::DcmdumpValue(folder / name, "0008,0018");
            CVDataInstanceInfo* instance = records.Add(folder / name, uid, syntax);
            CString caller(L"header");
            CString type;
            void* header = nullptr;
            EXPECT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, caller, type, &header, 0, 0, 1), 3) << name;
            byName[name] = instance;
        }
        return names;
    }
    int Request3D(CLVolume** out, const wchar_t* volumeId = L"VOL1")
    {
        CString caller(L"MPR_1");
        CString id(volumeId);
        void* volume = nullptr;
        const int result = loader->Request3D(records.series, caller, id, &volume, L"", L"");
        *out = static_cast<CLVolume*>(volume);
        return result;
    }
    // Pumps the posted documents until the volume's own arrives (or 60 s pass).
    IXMLDOMDocumentPtr WaitForVolume()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            AfxPumpPendingMessages();
            for (const IXMLDOMDocumentPtr& document : sink.documents) {
                const std::string type = TextAt(document, L"//notification_message_type");
                if (type == "NMT_ORD_VOLUME_LOAD_INFO" || type == "NMT_ORD_VOLUME_ERROR_INFO")
                    return document;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return nullptr;
    }
    std::vector<int> Progress(const char* kind)
    {
        std::vector<int> values;
        for (const IXMLDOMDocumentPtr& document : sink.documents)
            if (TextAt(document, L"//notification_message_type") == kind)
                values.push_back(std::stoi(TextAt(document, L"//current_index")));
        return values;
    }
    static CLVolume* VolumeOf(const IXMLDOMDocumentPtr& document)
    {
        UINT_PTR address = 0;
        CString text;
        GetNodeTextByXPath(document, L"//volume_addr", text);
        return CVLoaderNotifier::ParseAddress(text, &address) ? reinterpret_cast<CLVolume*>(address) : nullptr;
    }
    // numpy's order and spacing, and every slice buffer equal to pydicom's array of its file
    // through its modality transform, which the pixel store applies to every decoded frame.
    void ExpectNumpyStack(const CLVolume& volume)
    {
        std::ifstream expect(folder / "expect.txt");
        double spacing = 0.0;
        expect >> spacing;
        std::vector<std::string> order;
        for (std::string name; expect >> name;)
            order.push_back(name);
        ASSERT_EQ(volume.GetSliceCount(), static_cast<int>(order.size()));
        EXPECT_NEAR(volume.GetSliceSpacing(), spacing, 1e-6);
        EXPECT_EQ(volume.IsUniformSpacing(), 1);
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(order[i]);
            const CLVolume::_SLICE_INFO* slice = volume.GetSlice(static_cast<int>(i));
            EXPECT_EQ(slice->nOrder, byName[order[i]]->GetInstanceNo());
            const std::string pixels = ReadBytes(folder / (order[i] + ".hu"));
            ASSERT_EQ(static_cast<size_t>(volume.GetSliceSize()), pixels.size());
            EXPECT_EQ(std::memcmp(slice->pData, pixels.data(), pixels.size()), 0);
        }
    }
    static std::vector<int> OneToHundred()
    {
        std::vector<int> values;
        for (int i = 1; i <= 100; ++i)
            values.push_back(i);
        return values;
    }

    LoaderTestHost host;
    FakeDataManager manager;
    TestStudy records;
    VolumeSink sink;
    AnsweringWindows windows;
    corbant::IWindowSystem* previousWindows = nullptr;
    fs::path folder;
    std::map<std::string, CVDataInstanceInfo*> byName;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
};

TEST_F(VolumeLoadingTest, AShuffledCtSeriesStacksAsNumpyDoesInBothBuilds)
{
    AddSeries("uniform");
    ASSERT_EQ(loader->StartLoader(), 1);
    CLVolume* immediate = nullptr;
    ASSERT_EQ(Request3D(&immediate), 1);
    EXPECT_EQ(immediate, nullptr);
    const IXMLDOMDocumentPtr document = WaitForVolume();
    ASSERT_TRUE(document);
    EXPECT_EQ(TextAt(document, L"//notification_message_type"), "NMT_ORD_VOLUME_LOAD_INFO");
    EXPECT_EQ(TextAt(document, L"//volume_id"), "VOL1");
    EXPECT_EQ(TextAt(document, L"//caller_id"), "MPR_1");
    std::unique_ptr<CLVolume> worker(VolumeOf(document));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(windows.shown, 0);
    ExpectNumpyStack(*worker);
    EXPECT_EQ(Progress("NMT_ORD_VOLUME_PROGRESS_INFO"), OneToHundred());
    EXPECT_EQ(Progress("NMT_ORD_VOLUME_PROGRESS_INFO2"), OneToHundred());
    EXPECT_DOUBLE_EQ(worker->GetRescaleIntercept(), -1024.0);
    EXPECT_DOUBLE_EQ(worker->GetRescaleSlope(), 1.0);
    EXPECT_DOUBLE_EQ(worker->GetIntercept(), -1024.0);

    // Every frame is decoded now: the volume comes at once, without an order.
    sink.documents.clear();
    CLVolume* built = nullptr;
    ASSERT_EQ(Request3D(&built, L"VOL2"), 1);
    std::unique_ptr<CLVolume> synchronous(built);
    ASSERT_NE(synchronous, nullptr);
    ExpectNumpyStack(*synchronous);
    EXPECT_DOUBLE_EQ(synchronous->GetRescaleSlope(), worker->GetRescaleSlope());
    EXPECT_DOUBLE_EQ(synchronous->GetRescaleIntercept(), worker->GetRescaleIntercept());
    EXPECT_EQ(synchronous->GetModalityLutFlag(), worker->GetModalityLutFlag());
    EXPECT_EQ(synchronous->GetMinValue(), worker->GetMinValue());
    EXPECT_EQ(synchronous->GetMaxValue(), worker->GetMaxValue());
    EXPECT_LT(synchronous->GetMinValue(), synchronous->GetMaxValue());
    AfxPumpPendingMessages();
    EXPECT_TRUE(sink.documents.empty());
}

TEST_F(VolumeLoadingTest, ATiltedGantryStacksAlongItsSliceNormal)
{
    AddSeries("tilted");
    ASSERT_EQ(loader->StartLoader(), 1);
    CLVolume* immediate = nullptr;
    ASSERT_EQ(Request3D(&immediate), 1);
    const IXMLDOMDocumentPtr document = WaitForVolume();
    ASSERT_TRUE(document);
    std::unique_ptr<CLVolume> volume(VolumeOf(document));
    ASSERT_NE(volume, nullptr);
    ExpectNumpyStack(*volume);
}

} // namespace
