// The layout manager's tests: two offscreen screens side by side (1024 x 768 at 0, 1280 x 1024
// at 1024), a viewer frame window on each, fake virtual monitors, thumbnail bars and toolbox
// containers that record what reaches them, and the host of the viewer tests.
#pragma once

#include "api/host/IVLoader.h"
#include "api/host/IVMammoController.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "base/StringList.h"

#include <gtest/gtest.h>

class CVHP;
class CVHPManager;

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace layouttest {

// A loader that counts how often loading was stopped and started again.
class CountingLoader : public IVLoader {
public:
    // Requests load nothing: both answer 0 and leave the pointers they are given untouched.
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 0; }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    // Answers the new count, so the first call gives 1. Tests compare starts with stops after an
    // action; equal counts mean that loading was not left stopped by a missing start.
    int StartLoading() override { return ++starts; }
    int StopLoading() override { return ++stops; }
    int starts = 0;
    int stops = 0;
};

using namespace viewertesthost;

// A mammography controller that writes down every call with its arguments; the quadrant
// question answers from the list given, then 0.
class RecordingMammoController : public IVMammoController {
public:
    void ShowQuadrant(int dir, int code) override { Note("ShowQuadrant", {dir, code}); }
    void ShowStep(int flag, int code) override { Note("ShowStep", {flag, code}); }
    // The module handle is left out of the note: id 5, cad 1 and code 3 read "ShowModuleQuadrant 5
    // 1 3".
    void ShowModuleQuadrant(HMODULE, UINT id, int cad, int code) override
    {
        Note("ShowModuleQuadrant", {static_cast<int>(id), cad, code});
    }
    void ShowModuleStep(HMODULE, UINT id, int cad, int dir, int code) override
    {
        Note("ShowModuleStep", {static_cast<int>(id), cad, dir, code});
    }
    void ShowCADStep(int flag, int code) override { Note("ShowCADStep", {flag, code}); }
    void OnSequenceWrapped() override { Note("OnSequenceWrapped", {}); }
    void ResetSequence() override { Note("ResetSequence", {}); }
    void BeginLayoutChange() override { Note("BeginLayoutChange", {}); }
    void EndLayoutChange() override { Note("EndLayoutChange", {}); }
    int IsQuadrantStepDone(int code, int dir) override
    {
        // Noted in this method's own parameter order, code before dir, whereas ShowQuadrant notes
        // dir before code.
        Note("IsQuadrantStepDone", {code, dir});
        if (quadrantAnswers.empty())
            return 0;
        const int answer = quadrantAnswers.front();
        quadrantAnswers.erase(quadrantAnswers.begin());
        return answer;
    }
    // The three cell questions are answered without a note, so they do not turn up in a test's
    // list of expected calls.
    int GetCellMonitorOffset(void*, int, int) override { return 0; }
    CString GetCellProperty(void*, int) override { return CString(); }
    void GetCellRect(void*, int, int, int rect[4]) override
    {
        // Every cell gets the same square from 0, 0 to 100, 100, whatever cell is asked for.
        rect[0] = rect[1] = 0;
        rect[2] = rect[3] = 100;
    }
    void BeginProtocolApply() override { Note("BeginProtocolApply", {}); }
    void EndPreset() override { Note("EndPreset", {}); }
    // The calls so far, forgotten.
    std::vector<std::string> Take()
    {
        // The swap leaves calls empty, so two calls of Take in a row give the calls since the last
        // look and then nothing.
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    std::vector<int> quadrantAnswers;

private:
    // Writes the name and then each number after a space: {1, -2} for ShowStep gives "ShowStep 1
    // -2", and an empty list gives the bare name.
    void Note(const char* name, std::initializer_list<int> arguments)
    {
        std::string call = name;
        for (int argument : arguments)
            call += " " + std::to_string(argument);
        calls.push_back(call);
    }
};

// A thumbnail bar without a window. Calls are kept in order in the lists, counted, or held as the
// last value; the getters answer from fields that a test sets beforehand.
class ThumbnailFake : public CVThumbnailContainer {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return current; }
    CString GetCurrentStudyUID() override { return currentUID; }
    int GetThumbnailMode() override { return mode; }
    // Writes the field that GetThumbnailMode reads, so code that sets the mode and asks again sees
    // its own value.
    void SetThumbnailMode(int value) override { mode = value; }
    // Answers a fixed 7 for any study and keeps just the uid; the numbers and the key list are
    // dropped.
    int OpenThumbnail(CString uid, int, int, CStringList*) override
    {
        opened.push_back(uid);
        return 7;
    }
    void SelectStudyTab(int tab) override { tabs.push_back(tab); }
    void RedrawIfChanged(int series, int instance) override { redraws.push_back({series, instance}); }
    void SaveSeriesAsAvi(void*) override { ++movies; }
    void CloseThumbnails() override { ++closed; }
    void UpdateStudyTab(CString uid, int) override { tabStudies.push_back(uid); }
    void SetTNPos(int position) override { tnPos = position; }
    void ShowContainer(int show) override { shown = show; }
    void ClearThumbnails() override { ++cleared; }
    void ApplyStudyThumbnails(CString key, int value) override { applied.push_back({key, value}); }
    // Shares the marks list with UpdateSeriesThumbnail, so the order of the two kinds of call is
    // kept; the -1 in the image place tells them apart.
    void UpdateSeriesThumbnailAndRedraw(CString study, CString series, int first, int here) override
    {
        marks.push_back({study, series, first, here, -1});
    }
    void UpdateSeriesThumbnail(CString study, CString series, int first, int here, int image, int) override
    {
        marks.push_back({study, series, first, here, image});
    }
    void UpdateDimensionThumbnail(CString study, CString key, int index, int first, int here) override
    {
        // The index moves to the end of the record, although it comes before first and here in the
        // parameters.
        special.push_back({'D', study, key, first, here, index});
    }
    void UpdateMammoSeriesThumbnail(CString study, CString series, int first, int here, unsigned int view) override
    {
        special.push_back({'S', study, series, first, here, static_cast<int>(view)});
    }
    void UpdateMammoInstanceThumbnail(CString study, CString series, int first, int here, int image, int,
                                      unsigned int view) override
    {
        // Packs two numbers into one: view 3 with image 12 gives 312. They can be told apart as
        // long as the image number stays below 100.
        special.push_back({'I', study, series, first, here, static_cast<int>(view) * 100 + image});
    }
    struct Special {
        char kind;  // D dimension, S mammography series, I mammography instance
        CString study;
        CString key;
        int first;
        int here;
        int value;  // dimension index, view type, or view type * 100 + first image
    };
    std::vector<Special> special;
    struct Mark {
        CString study;
        CString series;
        int first;
        int here;
        int image;  // -1 in series mode
    };
    std::vector<Mark> marks;
    std::vector<std::pair<CString, int>> applied;
    int cleared = 0;
    std::vector<CString> tabStudies;
    // Starts at -1, as shown does, so that a call with 0 can be told from no call at all.
    int tnPos = -1;
    int shown = -1;
    // Not owned: tests point it at a record that lives elsewhere, such as one found in the data
    // manager.
    CVDataStudyInfo* current = nullptr;
    CString currentUID;
    int mode = 0;
    std::vector<CString> opened;
    std::vector<int> tabs;
    std::vector<std::pair<int, int>> redraws;
    int movies = 0;
    int closed = 0;
};

// A toolbox container that keeps what it is told. Position, type and state hold just the last
// call's value, with -1 for no call yet, while the combo box selections are kept in order.
class ToolboxFake : public CVToolboxContainer {
public:
    void SelectComboItemByIndex(int index) override { byIndex.push_back(index); }
    void SelectComboItemByData(int data, int step) override { byData.push_back({data, step}); }
    int SetToolboxPos(int position) override
    {
        pos = position;
        return 2;
    }
    int SetToolboxType(int value) override
    {
        type = value;
        return 2;
    }
    void ShowToolbox(int show) override { shown = show; }
    // Keeps the code alone; the other two numbers are dropped.
    int UpdateState(int code, int, int) override
    {
        state = code;
        return 2;
    }
    int pos = -1;
    int type = -1;
    int shown = -1;
    int state = -1;
    std::vector<int> byIndex;
    std::vector<std::pair<int, int>> byData;
};

// A viewer frame whose thumbnail bar and toolbox are members, so the pointers it hands out stay
// good as long as the frame does. Most overrides record instead of acting, and cinePlaying and
// hasBar are set by a test to steer the answers.
class FrameFake : public CVViewerFrm {
public:
    FrameFake() : CVViewerFrm(0) {}
    CVThumbnailContainer* GetThumbnailContainer() const override
    {
        // The method is const but has to hand out a bar that can be changed, hence the cast. With
        // hasBar false the frame answers null, which stands for a frame without a bar.
        return hasBar ? const_cast<ThumbnailFake*>(&bar) : nullptr;
    }
    // Stays 1 whatever SetToolboxCount was told; that call is recorded in toolboxCount. Index 0 is
    // thus the one index that gives a container, and others give null.
    int GetToolboxCount() const override { return 1; }
    CVToolboxContainer* GetToolboxContainer(int index) override { return index == 0 ? &toolbox : nullptr; }
    // Four different numbers, so that a mixed-up edge would show in a test.
    void GetMonitorArea(CRect* rect) override { *rect = CRect(1, 2, 3, 4); }
    void UncheckMonitorToolbarSync() override { ++unchecked; }
    void ToggleBar(int which) override { panels.push_back(which); }
    void ToggleFullScreen() override { ++fullScreens; }
    void ShowThumbnailWindow(int show) override { thumbnailShown.push_back(show); }
    void CheckAutoHide() override { ++autoHides; }
    bool IsCinePlaying() override { return cinePlaying; }
    void SuspendCine(int hold) override { cineHolds.push_back(hold); }
    void SetToolboxCount(int count) override { toolboxCount = count; }
    void SetToolbarMode(int mode) override { toolbarMode = mode; }
    int GetToolbarMode() const { return toolbarMode; }
    int RecalcLayout(int, int, int) override
    {
        ++layouts;
        return 1;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // This one message is recorded with both parameters and answered with 0 without reaching
        // the real frame; the others go on to the base class.
        if (message != 10435)
            return CVViewerFrm::WindowProc(message, wParam, lParam);
        updates.push_back({wParam, lParam});
        return 0;
    }
    std::vector<std::pair<WPARAM, LPARAM>> updates;
    int toolboxCount = -1;
    int toolbarMode = 0;
    int layouts = 0;
    ThumbnailFake bar;
    ToolboxFake toolbox;
    bool hasBar = true;
    int unchecked = 0;
    std::vector<int> panels;
    int fullScreens = 0;
    std::vector<int> thumbnailShown;
    int autoHides = 0;
    bool cinePlaying = false;
    std::vector<int> cineHolds;
};

// A view that draws and handles nothing: what the layout manager looks up by.
class PlainView : public CVView {
public:
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

// The single pane of a virtual monitor fake. What it is told is recorded, what it is asked comes
// from its fields; window and viewWindow are plain handles and pointers that it does not release.
class PaneFake : public CVWindowPane {
public:
    HWND GetViewWindow() override { return window; }
    int SetValue(UINT id, void*, void*) override
    {
        // The two pointers are dropped, so a test can check which commands came and in which order
        // but not their arguments.
        commands.push_back(id);
        return 1;
    }
    // Copies the rectangle, so the record stays good after the caller's own is gone. The pointer
    // must not be null.
    void MoveTo(const RECT* rect, int flag) override { moves.push_back({*rect, flag}); }
    void Show(int show) override { shows.push_back(show); }
    void SetExpanded(int value) override { expanded = value; }
    CString GetFUName() override { return fuName; }
    int GetLoadingProgress() override { return progress; }
    CVWnd* GetWnd() override { return viewWindow; }
    HWND window = nullptr;
    CVWnd* viewWindow = nullptr;
    std::vector<UINT> commands;
    std::vector<std::pair<RECT, int>> moves;
    std::vector<int> shows;
    int expanded = -1;
    // The same name under which FindFUByName of the virtual monitor fake gives unit2D.
    CString fuName = L"2D";
    int progress = -1;
};

// Records every command; answers the queries it is told to.
class VirtualMonitorFake : public CVVirtualMonitor {
public:
    // One recorded command. The pointers are for comparing; what they point to may be gone by the
    // time a test looks, so the numbers behind them are copied on arrival.
    struct Command {
        UINT id;
        void* first;
        void* second;
        int firstValue;
        int secondValue;  // -1 for none
        // The pair's second number of the commands that pass a pair (8214), read when they
        // arrive: the pair need not outlive the call.
        int firstPairSecond;
    };
    // The position goes to the base class, the monitor into its info. A log, if given, is not
    // owned and has to outlive this object, because the destructor still writes to it.
    VirtualMonitorFake(int position, int monitor, std::vector<std::string>* log = nullptr)
        : CVVirtualMonitor(position), m_log(log)
    {
        GetInfo().SetMonitors({monitor});
    }
    // With a log, the entries show which virtual monitors were destroyed and in what order, next
    // to whatever else the test writes there.
    ~VirtualMonitorFake() override
    {
        if (m_log != nullptr)
            m_log->push_back("delete " + std::to_string(GetMonitorWnd()));
    }
    int SetValue(UINT id, void* first, void* second) override
    {
        // The pointers are read as int just for ids from 8000 on, so those commands must pass ints
        // or null; for lower ids the pointers are kept unread. A 8214 with the pair 3, 4 gives
        // firstValue 3 and firstPairSecond 4. Without a first pointer the value is 0, without a
        // second it is -1.
        commands.push_back({id, first, second, first != nullptr && id >= 8000 ? *static_cast<int*>(first) : 0,
                            second != nullptr && id >= 8000 ? *static_cast<int*>(second) : -1,
                            first != nullptr && id == 8214 ? static_cast<int*>(first)[1] : 0});
        return 1;
    }
    int GetValue(UINT id, void* first, void*) override
    {
        // Answers the one query named by answerId with 2 and the stored number. For any other id,
        // or without a place to write to, it gives 0 and leaves the caller's value alone.
        if (id == answerId && first != nullptr) {
            *static_cast<int*>(first) = answer;
            return 2;
        }
        return 0;
    }
    void SetCurrentTool(int a, int, int) override { tools.push_back(a); }
    void SetActive(int active) override { look = active; }
    int RedrawToolbars() override { return ++toolbarRedraws; }
    void RebuildPanes() override { ++rebuilds; }
    int ChangeData() override
    {
        ++dataChanges;
        return 0;
    }
    int dataChanges = 0;
    // Keeps the entries the test gave instead of building panes from the layout records.
    int Create(CWnd*) override { return 1; }
    void RecalcLayout(int) override {}
    void MovePanes(const RECT*) override {}
    int StartFUs(int) override { return ++starts; }
    int Destroy() override { return ++destroyed; }
    int HitTest(int x, int y, int monitor) override
    {
        // Left and top belong to the rectangle, right and bottom do not: with a right edge of 100,
        // x 99 hits and x 100 misses. The rectangle starts empty, so nothing hits until a test
        // sets it.
        return monitor == GetFirstMonitor() && x >= hit.left && x < hit.right && y >= hit.top && y < hit.bottom;
    }
    // There is a single pane at index 0, given out even while GetPaneCount says 0.
    CVWindowPane* GetPane(int index) override { return index == 0 ? &pane : nullptr; }
    CVWindowPane* FindPaneOf(int id) override { return id == pane.GetPaneID() ? &pane : nullptr; }
    CStringList* GetKeptKeys() override { return keptKeys.GetCount() > 0 ? &keptKeys : nullptr; }
    // Differs from GetKeptKeys for an empty list: with ownsKeyList set it gives the empty list
    // instead of null, so a caller can add keys to it.
    CStringList* GetKeptKeyList() override { return keptKeys.GetCount() > 0 || ownsKeyList ? &keptKeys : nullptr; }
    int IsDataKept() override { return keptState; }
    void SaveFUPS(CString prefix) override { saved.push_back(prefix); }
    int LoadPS(CString study, CStringList* keys, int) override
    {
        restored.push_back(study);
        // Tells a missing list from an empty one: -1 for null, 0 for a list without keys.
        restoredKeys = static_cast<int>(keys != nullptr ? keys->GetCount() : -1);
        return 1;
    }
    int SetDataByStudyKey(CString study, CString series, CString first, CString second, int, int) override
    {
        loads.push_back(study + L"/" + series);
        // Stores the keys without opening data, so that a later GetImageSetKeys answers as if the
        // load had worked.
        SetImageSetKeys(study, series, first, second);
        return 1;
    }
    // Takes the keys as the layout manager passes them, without opening any data.
    int SetDataFromLayoutPS(CString study, CString series, CString dimension, CString sequence, int) override
    {
        // The sequence goes third and the dimension fourth, the reverse of this method's own
        // parameters.
        SetImageSetKeys(study, series, sequence, dimension);
        return 1;
    }
    void GetFirstImageIndex(int& first, int& second) override
    {
        first = firstImage;
        second = 0;
    }
    CVFunctionUnit* FindFUByName(CString name) override
    {
        // Compares without regard to case and knows two names, "Mammo" and "2D". Both units are
        // null until a test sets them, so even a known name gives null by default.
        if (name.CompareNoCase(L"Mammo") == 0)
            return unitMammo;
        return name.CompareNoCase(L"2D") == 0 ? unit2D : nullptr;
    }
    void DeleteLayoutPS() override { ++layoutPSDeleted; }
    int SetDataByDimension(CString study, CString dimension, CString first, CString second, int image) override
    {
        // Notes the image and then lets the real method run, unlike SetDataByStudyKey, which
        // replaces the real one.
        dimensionImages.push_back(image);
        return CVVirtualMonitor::SetDataByDimension(study, dimension, first, second, image);
    }
    std::vector<int> dimensionImages;
    void SetImageDataToFU(int index) override { imagesToFU.push_back(index); }
    std::vector<int> imagesToFU;
    int IsDimensionMode() override { return dimension; }
    int SetDataWithCellLayoutEx(CString study, CString series, CString first, CString second) override
    {
        // Noted before the real method runs, so the entry is there whatever that method answers.
        cellLoads.push_back(study + L"/" + series);
        return CVVirtualMonitor::SetDataWithCellLayoutEx(study, series, first, second);
    }
    std::vector<CString> cellLoads;
    void ShowToolbars(int show) override { toolbarShows.push_back(show); }
    void EnableToolbars(int enable) override { toolbarEnables.push_back(enable); }
    // An exact comparison, case included, unlike FindFUByName: "2d" finds no pane named "2D".
    CVWindowPane* FindPaneByFUName(CString name) override { return name == pane.fuName ? &pane : nullptr; }
    CVDataUnit* GetDataUnit() override { return dataUnit; }
    // The pane counts once it has a window or when countPane is set, so a test can have a pane
    // counted without making a window.
    int GetPaneCount() override { return pane.window != nullptr || countPane ? 1 : 0; }
    CVFunctionUnit* FindFUByEntity(void* candidate) override
    {
        // The null check matters because entity starts as null: without it, a null candidate would
        // match and give unit2D.
        return candidate != nullptr && candidate == entity ? unit2D : nullptr;
    }
    int SetCombinedData(CString, CString modality, int, int span) override
    {
        combined.push_back({modality, span});
        return 1;
    }
    int GetSyncInfo(int type, double* value, int*) override
    {
        // Holds one type at a time. After SetSyncInfo with type 3 and 1.5, asking for type 3
        // writes 1.5 and gives 2; any other type gives 0 and leaves the value as it was.
        if (type != syncType)
            return 0;
        *value = syncValue;
        return 2;
    }
    void SetSyncInfo(int type, int, double first, double) override
    {
        syncType = type;
        syncValue = first;
    }
    // How many commands with this id have come since the list was last cleared.
    UINT Count(UINT id) const
    {
        UINT count = 0;
        for (const Command& command : commands)
            count += command.id == id ? 1 : 0;
        return count;
    }

    std::vector<Command> commands;
    std::vector<int> tools;
    int look = -1;
    int toolbarRedraws = 0;
    int rebuilds = 0;
    int starts = 0;
    int destroyed = 0;
    UINT answerId = 0;
    int answer = 0;
    RECT hit{0, 0, 0, 0};
    PaneFake pane;
    CStringList keptKeys;
    int keptState = 0;
    int firstImage = 0;
    std::vector<CString> saved;
    std::vector<CString> restored;
    int restoredKeys = -1;
    std::vector<CString> loads;
    CVFunctionUnit* unit2D = nullptr;
    CVFunctionUnit* unitMammo = nullptr;
    CVDataUnit* dataUnit = nullptr;
    bool countPane = false;
    int dimension = 0;
    bool ownsKeyList = false;
    int layoutPSDeleted = 0;
    std::vector<int> toolbarShows;
    std::vector<int> toolbarEnables;
    std::vector<std::pair<CString, int>> combined;
    void* entity = nullptr;
    int syncType = -1;
    double syncValue = 0.0;

private:
    // Null when no log was asked for; never deleted here.
    std::vector<std::string>* m_log;
};

// The common fixture. A test first calls MakeFrames, then adds virtual monitors by AddMonitor or
// lets the layout manager create them. The managers are made anew in SetUp, while the lists of
// frames and monitors are not cleared there.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // One frame window per screen, the first count monitors in use.
    void MakeFrames(bool windows = true, int count = 2);
    VirtualMonitorFake* AddMonitor(int monitor);
    int Active() const { return layout->GetActiveIndex(); }

    ScopedHost host;
    std::unique_ptr<SettingManagerFake> settings;
    StudyListFake studyList;
    MonitorManagerFake monitors;
    CaptureManagerFake captures;
    // Owns the monitor objects; monitors holds plain pointers to them, so an entry must leave that
    // list before its object is destroyed.
    std::vector<std::unique_ptr<MonitorFake>> monitorObjects;
    std::unique_ptr<CVLayoutManager> layout;
    std::unique_ptr<CVDataManager> data;
    // Plain pointers in screen order, owned by the layout manager.
    std::vector<FrameFake*> frames;
};

// A virtual monitor that is still loading or has finished, with data shown or not, noting how
// data reaches it.
class LoadingMonitorFake : public VirtualMonitorFake {
public:
    using VirtualMonitorFake::VirtualMonitorFake;
    int IsLoadingFinished() override { return finished; }
    // Replaces the answer from the dataUnit field, which therefore has no effect on this class;
    // shown alone decides.
    CVDataUnit* GetDataUnit() override { return shown ? &unit : nullptr; }
    int SetDataWithCellLayoutEx(CString study, CString series, CString first, CString second) override
    {
        // The first word of an entry names the way the data came: "cell", "ps" or "reload". The
        // entry is made before the call goes on, so steps that follow from it come later in the
        // list.
        calls.push_back(L"cell " + study + L"/" + series);
        return VirtualMonitorFake::SetDataWithCellLayoutEx(study, series, first, second);
    }
    int SetDataWithLayoutPS(CString study, CString series, CString first, CString second) override
    {
        calls.push_back(L"ps " + study + L"/" + series);
        return VirtualMonitorFake::SetDataWithLayoutPS(study, series, first, second);
    }
    int SetDataFromLayoutPS(CString study, CString series, CString first, CString second, int index) override
    {
        calls.push_back(L"reload " + study + L"/" + series);
        return VirtualMonitorFake::SetDataFromLayoutPS(study, series, first, second, index);
    }
    void SetLoadingStatus(int status) override
    {
        CString text;
        // A status of 2002 is noted as "status 2002", in the same list as the data calls, so a
        // test can check their order.
        text.Format(L"status %d", status);
        calls.push_back(text);
        VirtualMonitorFake::SetLoadingStatus(status);
    }
    int StopFUs(int) override
    {
        // Noted and not passed on: no function unit is stopped.
        calls.push_back(L"stop");
        return 0;
    }
    // The starting state is a monitor that has finished loading and shows data; a test changes
    // these two for the other cases.
    int finished = 1;
    bool shown = true;
    CVDataUnit unit;
    std::vector<CString> calls;
};

// A protocol of that key with one screen of the layout "1 X 1".
std::unique_ptr<CVHP> OneScreenProtocol(int key);
// The protocol put into the manager and listed as the server lists it, once per modality
// text, as a site protocol for that many monitors (one screen each).
void ListProtocol(CVHPManager& manager, std::unique_ptr<CVHP> protocol, const std::vector<CString>& modalities,
                  int monitors);

// The record of a study with the given series modalities.
CVDataStudyInfo* MakeStudy(const CString& uid, const CString& group, const std::vector<CString>& modalities,
                           const CString& date = L"", const CString& patient = L"P1");

} // namespace layouttest
