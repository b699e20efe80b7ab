// A 2D cell with the DICOM overlay over a study read from files made with dump2dcm: the view's
// parameters, relations, property sets and layout manager as the viewer hands them over, and a
// memory bitmap to draw into.
#pragma once

#include "Ambrel/DcmObject.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DUIDisplayDICOM.h"
#include "api/render2d/VView.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "api/config/Layout4Demographic.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/WindowingParamIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace overlay_fixture {

namespace fs = std::filesystem;

// Hands out the header the instance's store holds, as the loader does once it read it.
class HeaderLoader : public IVLoader {
public:
    // The target arrives untyped and is cast to an instance without a check, so this loader
    // answers only requests made for a CVDataInstanceInfo.
    int Request(int, void* target, CString&, CString&, void** result, int, int, int) override
    {
        auto* instance = static_cast<CVDataInstanceInfo*>(target);
        CDcmObject* header = instance->GetImageData()->GetDcmObject();
        // The image data is held just long enough to reach the header. The pointer goes out after
        // the release, so it stays usable only as long as the instance's store keeps the header.
        instance->ReleaseImageData();
        *result = header;
        return header != nullptr ? corbant::kLoaderHeaderDelivered : 0;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
};

// View parameters by (id, index); ints unless the id holds another type.
class CellParams : public CVParameter {
public:
    // An entry under index -1 answers for every index of its parameter that has no entry of its
    // own.
    std::map<std::pair<unsigned int, int>, int> ints;
    double zoom = 1.0;
    CString freeText;
    int slab[2] = {0, 0};

    // Answers 2 with the value written, or -1 with the value untouched. The id alone decides the
    // type written through the untyped pointer: a double for the zoom, a CString for the filter
    // text, two ints for the slab range, and one int for whatever the map holds.
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        const int index = CVParamIDGen::FetchParamIndex(id);
        switch (param) {
        case corbant::kImage2DZoom: *static_cast<double*>(value) = zoom; return 2;
        case corbant::kImage2DFilterText: *static_cast<CString*>(value) = freeText; return 2;
        case corbant::kView2DSlabRange:
            static_cast<int*>(value)[0] = slab[0];
            static_cast<int*>(value)[1] = slab[1];
            return 2;
        // These ids are refused before the map is searched, so an entry for one of them in ints
        // has no effect.
        case corbant::kWindowDescription: case corbant::kWindowLUTFunction: case corbant::kWindowLUTStrength:
        case corbant::kImage2DMeasuredRate: return -1;
        default: break;
        }
        // The exact index is tried first, then -1. With only {kWindowWidth, 0} stored, a request
        // for index 0 gets its value, while one for index 1 finds neither {id, 1} nor {id, -1} and
        // gets -1.
        auto it = ints.find({param, index});
        if (it == ints.end())
            it = ints.find({param, -1});
        if (it == ints.end())
            return -1;
        *static_cast<int*>(value) = it->second;
        return 2;
    }
    // Only the packed id is kept and the value is dropped, so a later GetParam still answers what
    // the test stored.
    int SetParam(std::uint64_t id, void*, void*) override
    {
        changed.push_back(id);
        return 2;
    }
    // Full packed ids, index included, in the order of the calls. DrawCell does not clear them, so
    // they add up over several draws.
    std::vector<std::uint64_t> changed;
};

// Every pane shares one parameter set and one data object, both borrowed. The overloads that take
// an entity answer null beyond index 0, so the entity appears to hold a single image set.
class CellRelations : public IVRelationManager {
public:
    CVParameter* params = nullptr;
    IVData* data = nullptr;
    CVParameter* GetParamSet(int, int) override { return params; }
    IVData* GetData(int, int) override { return data; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? params : nullptr; }
    IVData* GetData(IVRelationEntity*, int index) override { return index == 0 ? data : nullptr; }
};

// The set is built under the name _2D but is handed out by PropertySets under the name 2D.
class Properties2D : public CVProperties {
public:
    Properties2D() : CVProperties(L"_2D") { Init(); }
};

// Knows the one set Build stores in twoD; any other name gets null.
class PropertySets : public IVPropertyManager {
public:
    CVProperties* twoD = nullptr;
    CVProperties* GetProperties(CString name) override { return name == L"2D" ? twoD : nullptr; }
};

// The fields are switches a test may turn between Build and DrawCell. Build sets mainStudy to the
// study's own UID, so a test that needs a cell outside the main study has to change it after
// Build.
class MainLayout : public IVLayoutManager {
public:
    CString mainStudy;
    int message = 0;
    int cine = 0;
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
    CString GetMainStudyUID(void*) override { return mainStudy; }
    int IsMessageShown() override { return message; }
    CString GetMessageText() override { return L"Layout message"; }
    int IsCinePlaying(CVView*) override { return cine; }
};

// Only the comment length limit can be varied; the other answers are constants.
class SiteProfile : public IXInfoFromServer {
public:
    int limit = 0;
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int GetCommentLengthLimit() override { return limit; }
};

// The study record as the study list fills it: the patient and the study UID.
class ListedStudy : public CVDataStudyInfo {
public:
    ListedStudy()
    {
        Record().SetStudyUID(L"1.2.826.0.1.3680043.10.1437.9");
        Record().SetPatientID(L"P123");
        Record().SetPatientName(L"OVERLAY PATIENT");
    }
};

// One row per instance of the series.
class SeriesUnit : public CVDataUnit {
public:
    // Row i refers to frame 0 of instance i, so row and instance indices agree and an instance
    // with several frames would still get one row. The series must already hold its instances,
    // because the rows are built once here.
    SeriesUnit(CVDataStudyInfo* study, CVDataSeriesInfo* series)
    {
        m_pStudy = study;
        m_pSeries = series;
        std::vector<std::unique_ptr<Row>> rows;
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            rows.push_back(std::make_unique<Row>(Row{series->GetInstanceInfo(i)->GetFrameInfo(0)}));
        SetRows(std::move(rows));
    }
};

class CellView : public CVView {
public:
    CellView() : CVView(0)
    {
        m_stateName = L"2D";
        m_fuName = L"2D";
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

// What DrawTextW was asked to draw.
struct DrawnText {
    std::wstring text;
    CRect rect;
    UINT format;
};

// Notes each call and then passes it on to the real drawing, so a test can look up a text and
// afterwards count the pixels inside the rectangle it was given.
class RecordingOverlay : public CV2DUIDisplayDICOM {
public:
    std::vector<DrawnText> drawn;
    void DrawTextW(CDC* dc, CString text, CRect rect, UINT format, COLORREF colour, COLORREF shadow) override
    {
        drawn.push_back({std::wstring(text.GetString()), rect, format});
        CV2DUIDisplayDICOM::DrawTextW(dc, text, rect, format, colour, shadow);
    }
    // Matches the whole text and returns the first hit, or null. The pointer leads into drawn and
    // dies when a further text is recorded or the next DrawCell clears the list.
    const DrawnText* Find(const std::wstring& text) const
    {
        for (const DrawnText& d : drawn)
            if (d.text == text)
                return &d;
        return nullptr;
    }
};

// The attributes of one CT image; extra lines are added or replace none.
inline std::vector<std::string> CtLines(int number, const std::string& orientation)
{
    // The number goes into the instance UID, the instance number and the z position, so number 2
    // gives a UID ending in .9.2 and the position 0\0\2. The study and series UIDs are the same
    // for all numbers, which keeps the files in one series. The orientation is inserted as given,
    // so it must already have its values separated by backslashes.
    return {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]",
            "(0008,0018) UI [1.2.826.0.1.3680043.10.1437.9." + std::to_string(number) + "]",
            "(0008,0020) DA [20240301]",
            "(0008,0060) CS [CT]",
            "(0010,0010) PN [OVERLAY^PATIENT]",
            "(0010,0020) LO [P123]",
            "(0010,0040) CS [F]",
            "(0020,000d) UI [1.2.826.0.1.3680043.10.1437.9]",
            "(0020,000e) UI [1.2.826.0.1.3680043.10.1437.9.1]",
            "(0020,0011) IS [3]",
            "(0020,0013) IS [" + std::to_string(number) + "]",
            "(0020,0032) DS [0\\0\\" + std::to_string(number) + "]",
            "(0020,0037) DS [" + orientation + "]",
            "(0020,4000) LT [A comment of twenty-five]",
            "(0028,0010) US 64",
            "(0028,0011) US 64",
            "(0028,0030) DS [0.5\\0.5]"};
}

// Build has to run before DrawCell, since overlay is null until then, and once per test: a second
// call would add another series to the study and another overlay to the view.
class Overlay : public ::testing::Test {
protected:
    // A series of one image per orientation, a cell of width x height around the overlay.
    void Build(const std::string& name, const std::vector<std::string>& orientations, int width = 400,
               int height = 300)
    {
        // A failed ASSERT leaves only Build, not the test that called it, so the test carries on
        // with whatever was set up so far.
        ASSERT_TRUE(session.Started());
        const fs::path folder = fs::path(PELIDOR_TEST_TMP) / ("overlay_" + name);
        // Files of an earlier run are cleared first. The folder comes from the name, so two tests
        // with the same name would share it and remove each other's files.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<CString> paths;
        for (size_t i = 0; i < orientations.size(); ++i) {
            const fs::path file = folder / ("IMG" + std::to_string(i + 1));
            ASSERT_TRUE(testkit::MakeDicom(file, CtLines(static_cast<int>(i + 1), orientations[i])));
            files.push_back(file);
            paths.push_back(CString(file.wstring().c_str()));
        }
        series = new CVDataSeriesInfo(paths.data(), static_cast<int>(paths.size()), &study);
        study.AddSeries(series, 0);
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            CDcmObject* header = instance->GetImageData()->GetDcmObject();
            instance->ReleaseImageData();
            // The headers are parsed before the unit is built and before the study UID is read
            // below. The study's own attributes come from the first instance alone.
            ASSERT_EQ(instance->ParseDICOMDIRInfo(header), 2);
            if (i == 0)
                study.ParseStudyDICOMDIRInfo(header);
        }
        unit = std::make_unique<SeriesUnit>(&study, series);
        relations.params = &params;
        relations.data = unit.get();
        sets.twoD = &properties;
        // Read after the study was parsed, so the cell counts as showing the main study by
        // default.
        layout.mainStudy = study.GetStudyUID();
        // All three are stored for index 0 only. Width 400 around centre 40 spans the values from
        // -160 to 240.
        params.ints[{corbant::kWindowWidth, 0}] = 400;
        params.ints[{corbant::kWindowCentre, 0}] = 40;
        params.ints[{corbant::kImage2DProgress, 0}] = 100;
        auto& lookups = session.Lookups();
        // The lookups get bare addresses of fixture members. They are registered before the
        // overlay is created and joins the view, so whatever it asks for from then on is found.
        lookups.SetViewer(corbant::kViewerLoader, &loader);
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        lookups.SetViewer(corbant::kViewerPropertyManager, &sets);
        lookups.SetViewer(corbant::kViewerLayoutManager, &layout);
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, &site);
        overlay = new RecordingOverlay();
        view.AddComponent(overlay);
        RECT cell{0, 0, width, height};
        view.SetPosition(&cell);
        // The parameters hide the members of the same name, hence the this pointer; DrawCell and
        // CountColour use the members.
        this->width = width;
        this->height = height;
    }

    // Draws the cell on black; the answer of Draw.
    int DrawCell()
    {
        // Without this, Find could return a text of an earlier draw.
        overlay->drawn.clear();
        CDC screen;
        // The screen DC is only borrowed. It is detached again at the end because it must go back
        // through ReleaseDC, while the CDC destructor would delete it.
        screen.Attach(::GetDC(nullptr));
        // The old memory DC goes first, as GDI does not delete a bitmap that is still selected
        // into a DC. That order lets DrawCell run repeatedly.
        memory.DeleteDC();
        memory.CreateCompatibleDC(&screen);
        bitmap.DeleteObject();
        // The bitmap is made compatible with the screen, not with the memory DC: a new memory DC
        // holds a monochrome bitmap, and a bitmap made to match it would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        // It stays selected after the return, so that CountColour can read the pixels through
        // memory.
        memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
        const int result = overlay->Draw(&memory);
        ::ReleaseDC(nullptr, screen.Detach());
        return result;
    }

    // Pixels of the colour inside the rectangle, within the spread that smoothed glyph edges
    // leave (each channel within a quarter of the colour's own).
    int CountColour(const CRect& rect, COLORREF colour)
    {
        const auto near = [colour](COLORREF pixel) {
            for (int shift : {0, 8, 16}) {
                const int want = static_cast<int>((colour >> shift) & 0xFF);
                const int got = static_cast<int>((pixel >> shift) & 0xFF);
                // For yellow, RGB(255, 255, 0), red and green may differ by 63, so 192 and above
                // passes, and blue by the minimum of 8. A half-blended (128, 128, 0) is not
                // counted.
                if (std::abs(want - got) > std::max(8, want / 4))
                    return false;
            }
            return true;
        };
        int found = 0;
        // The rectangle is cut to the bitmap because GetPixel answers CLR_INVALID outside it,
        // whose low three bytes are all 0xFF and would be counted as white.
        for (int y = std::max(0, static_cast<int>(rect.top)); y < std::min(height, static_cast<int>(rect.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(rect.left)); x < std::min(width, static_cast<int>(rect.right)); ++x)
                found += near(memory.GetPixel(x, y)) ? 1 : 0;
        return found;
    }

    // Declared first, so it is constructed before all other members and destroyed after them.
    DcmTestSession session{L"OVERLAY_TEST"};
    HeaderLoader loader;
    CellParams params;
    CellRelations relations;
    Properties2D properties;
    PropertySets sets;
    MainLayout layout;
    SiteProfile site;
    ListedStudy study;
    CVDataSeriesInfo* series = nullptr;
    std::unique_ptr<SeriesUnit> unit;
    CellView view;
    RecordingOverlay* overlay = nullptr;
    std::vector<fs::path> files;
    CDC memory;
    CBitmap bitmap;
    int width = 0;
    int height = 0;
};

} // namespace overlay_fixture
