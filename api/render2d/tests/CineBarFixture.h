// A cine bar on a real view window: the view's services, a monitor of a chosen ratio, the cine
// properties, a capture set that records what it is given and a layout manager that records its
// commands, and a study whose first instance holds a DICOM header.
#pragma once

#include "ViewFixture.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "api/config/VProperties.h"
#include "api/framework/VDisplay.h"
#include "api/render3d/VVolumeData.h"
#include "api/framework/tests/FakeMonitors.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/framework/VDib.h"
#include "api/render2d/VWndCineControl.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/tests/SliceStudy.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cine_fixture {

// Handling a message can post another one, so the queue is pumped three times. Use PumpUntil when
// a test waits for something that takes longer.
inline void Pump()
{
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
}

// Pumps until the condition holds; false after 60 s.
inline bool PumpUntil(const std::function<bool()>& done)
{
    // A steady clock keeps the limit right when the system time is changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the first pump, so one that already holds returns at once
    // with no message handled.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        AfxPumpPendingMessages();
    }
    return true;
}

// Answers integer properties from the map, except for one id that is written as a float. An id
// without an entry answers 0 and leaves the output untouched, so a test sets just the properties
// it needs.
class Props : public CVProperties {
public:
    std::map<UINT, int> ints;
    float messageSeconds = 1.0f;
    int GetProperty(UINT id, void* out, void*) override
    {
        // The caller must pass a float for this id; an entry for it in ints would be ignored.
        if (id == 12038) {
            *static_cast<float*>(out) = messageSeconds;
            return 2;
        }
        const auto it = ints.find(id);
        if (it == ints.end())
            return 0;
        *static_cast<int*>(out) = it->second;
        return 2;
    }
};

class PropertyManager : public IVPropertyManager {
public:
    Props props;
    CVProperties* GetProperties(CString) override { return &props; }
};

// One frame as the capture set received it. The info and pixels are copies, so a test can still
// read them after the caller has reused or freed its buffers.
struct AddedFrame {
    CString label;
    int count;
    int number;
    int rate;
    // Holds the restart argument of a plain frame, or the identity of a tagged one.
    int flag;
    bool tagged;
    _FRAME_INFO info;
    std::vector<unsigned char> pixels;
    // Whether the source header still held the element when the frame was added.
    bool hasOrientation;
    bool hasPosition;
};

class RecordingSet : public IXCaptureSet {
public:
    std::vector<AddedFrame> frames;
    CString GetName() override { return L"9"; }
    int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
    int AddCaptureFrame(CString name, CDcmObject* source, void*, _FRAME_INFO* frame, unsigned char* pixels, int, int,
                        int total, int index, int rate, int restart) override
    {
        return Keep(name, source, frame, pixels, total, index, rate, restart, false);
    }
    int AddTaggedCaptureFrame(CString name, CDcmObject* source, void*, _FRAME_INFO* frame, unsigned char* pixels, int,
                              int, int total, int index, const CaptureTag*, int identity) override
    {
        // A tagged frame comes without a rate, so 0 is stored.
        return Keep(name, source, frame, pixels, total, index, 0, identity, true);
    }

private:
    int Keep(CString name, CDcmObject* source, _FRAME_INFO* frame, unsigned char* pixels, int total, int index,
             int rate, int flag, bool tagged)
    {
        // The size to copy follows from the frame's own description: 3 rows of 4 grey pixels at 16
        // bits make 24 bytes. The caller's buffer must hold at least that many.
        const size_t bytes = static_cast<size_t>(frame->nRows) * frame->nColumns * frame->nSamplesPerPixel *
                             (frame->nBitsAllocated > 8 ? 2 : 1);
        CString value;
        frames.push_back(AddedFrame{name, total, index, rate, flag, tagged, *frame,
                                    std::vector<unsigned char>(pixels, pixels + bytes),
                                    source->GetValue(0x00200037, value) == DCM_SUCCESS,
                                    source->GetValue(0x00200032, value) == DCM_SUCCESS});
        return 1;
    }
};

class Captures : public IXCaptureManager {
public:
    RecordingSet set;
    bool IsAcceptableFunction(const CString&) override { return true; }
    // The key "9" equals the study UID that StudyData writes into its header; another key gets no
    // set.
    IXCaptureSet* GetCaptureSet(CString key) override { return key == L"9" ? &set : nullptr; }
};

class Display : public CVDisplay {
public:
    int Destroy() override { return 1; }
};

class Layout : public IVLayoutManager {
public:
    std::vector<UINT> commands;
    std::vector<int> kinds;
    CVDisplay* pane = nullptr;
    int DoCommand(UINT id, void* p1, void*, void*) override
    {
        commands.push_back(id);
        // A non-null first argument is read as a pointer to int. Storing 0 for null keeps kinds
        // and commands the same length.
        kinds.push_back(p1 != nullptr ? *static_cast<int*>(p1) : 0);
        return 1;
    }
    CVDisplay* FindPaneOf(CVView*) override { return pane; }
};

// A view that shows a picture and names its unit. Given the frame whose picture it holds (a
// test hands pictures over late, as a renderer does), it shows that frame only and fills its
// captures with the frame's number.
class CineView : public view_fixture::PlainView {
public:
    CSize pictureSize{64, 48};
    int pictureBits = 32;
    int captures = 0;
    std::shared_ptr<const int> shownFrame;
    void SetUnitName(const CString& name) { m_fuName = name; }
    // Without a shown frame the view claims to show any index asked for.
    bool IsShowingImage(int index) override { return shownFrame == nullptr || *shownFrame == index; }
    int GetCaptureImage(WORD, CVDib* dib) override
    {
        // Counted before the fill, so successive pictures differ: byte i of the first capture is i
        // * 7 + 1, of the second i * 7 + 2, cut to one byte. With a shown frame each byte is that
        // frame's number instead, which tells a test whose picture was taken.
        ++captures;
        *dib = CVDib(pictureSize, pictureBits);
        if (unsigned char* bits = dib->GetBMPImage())
            for (int i = 0; i < dib->GetImageBitSize(); ++i)
                bits[i] = static_cast<unsigned char>(shownFrame != nullptr ? *shownFrame : i * 7 + captures);
        return 2;
    }
};

// A unit of one CT instance whose header holds orientation and position.
class StudyData {
public:
    // Members are initialised in the order they are declared, so the toolkit is started before app
    // is constructed.
    bool started = CDcmApp::DcmInit() == DCM_SUCCESS;
    CDcmApp app;
    // Must stay above unit, which is built from this pointer.
    std::unique_ptr<SliceStudy> study = SliceStudy::OneSeries(1);
    CVDataUnit unit{study.get(), CString(L"9.9"), CString(), 3, 1, -1};

    explicit StudyData(const std::filesystem::path& folder) : folder_(folder)
    {
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "header.dcm";
        const bool made = testkit::MakeDicom(
            file, {"(0008,0016) UI =CTImageStorage", "(0008,0018) UI [9.9.0]", "(0008,0060) CS [CT]",
                   "(0020,000d) UI [9]", "(0020,0037) DS [1\\0\\0\\0\\1\\0]", "(0020,0032) DS [0\\0\\0]"});
        EXPECT_TRUE(made);
        EXPECT_TRUE(started);
        // The counter gives each StudyData in the process its own registration name.
        static int registered = 0;
        EXPECT_EQ(app.Register(CString(L"PELIDOR_CINE_") + CString(std::to_wstring(++registered).c_str())), DCM_SUCCESS);
        auto header = std::make_unique<CDcmObject>();
        EXPECT_EQ(header->Open(CString(file.wstring().c_str())), DCM_SUCCESS);
        EXPECT_EQ(header->ReadFile(app), DCM_SUCCESS);
        CVDataInstanceInfo* instance = unit.GetInstanceInfo(0u);
        // Ownership of the header passes to the image data. GetImageData is paired with
        // ReleaseImageData once the header is in place.
        instance->GetImageData()->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
        instance->ReleaseImageData();
    }
    ~StudyData()
    {
        app.Release();
        // With an error code remove_all reports a failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    StudyData(const StudyData&) = delete;
    StudyData& operator=(const StudyData&) = delete;

private:
    std::filesystem::path folder_;
};

// A view window of a monitor at the ratio, with a cine bar made for the view.
struct CineBed {
    view_fixture::Services services;
    MonitorManager monitors;
    PropertyManager properties;
    Captures captures;
    Layout layout;
    CVFunctionUnit unit{nullptr};
    CineView view;
    CWnd parent;
    CVWnd window;
    std::unique_ptr<CVWndCineControl> bar;

    explicit CineBed(int ratio = 100, int width = 640, int height = 480)
    {
        // The services are filled before any window is created, so a lookup made during creation
        // already finds them.
        monitors.monitors.push_back(Monitor(ratio));
        services.monitors = &monitors;
        services.properties = &properties;
        services.captures = &captures;
        services.layout = &layout;
        services.params.unit = &unit;
        services.relations.view = &view;
        services.relations.windows.push_back(&window);
        view.SetUnitName(L"2D");
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                        nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, width, height), &parent, 77);
        // Window and view are given the same full rectangle, so positions agree between the two.
        window.SetPositionInfo(CRect(0, 0, width, height), CRect(0, 0, width, height));
        CRect area(0, 0, width, height);
        view.SetPosition(&area, 0);
        Pump();
    }
    ~CineBed()
    {
        // Windows go from the inside out: the bar is a child of window, and window a child of
        // parent. A test may have made no bar or destroyed its window already, hence both checks.
        if (bar && ::IsWindow(bar->GetSafeHwnd()))
            bar->DestroyWindow();
        bar.reset();
        window.DestroyWindow();
        parent.DestroyWindow();
    }
    CineBed(const CineBed&) = delete;
    CineBed& operator=(const CineBed&) = delete;

    CVWndCineControl& MakeBar(int mode, int frames, int width = 640)
    {
        // A second call deletes the earlier bar, so a reference returned before is then no longer
        // valid.
        bar = std::make_unique<CVWndCineControl>(&view, mode, frames);
        bar->Create(nullptr, L"Cine Control", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, 24), &window,
                    CVWndCineControl::kControlId);
        // Messages posted during creation are handled before the test sees the bar.
        Pump();
        return *bar;
    }
};

} // namespace cine_fixture
