// A 3D view of a test unit with the viewer objects the sculpt tools reach: relations to the
// view's viewing parameter, data unit and window, the state group that names the current tool,
// a recording sculpt manager, and a volume object whose surface search a test scripts.
#pragma once

#include <fstream> // before the scout fixture, which needs it

#include "Gorvane/tests/ScoutViewFixture.h"

#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/IVSculptManager.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "base/PtrArray.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "Gorvane/GorvaneEntry.h"
#include "tool3d_demo/SculptRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>

namespace sculpttest {

constexpr int kViewId = 41;

// The viewing parameter: the matrix of the scout fixture, and the zoom, the depth range and
// the reset request.
class SculptParameter : public scoutview::ViewParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id == 45009) {
            *static_cast<int*>(value) = resetFlag;
            *static_cast<int*>(extra) = resetView;
            return 2;
        }
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kViewing3DZoom:
            *static_cast<double*>(value) = zoom;
            return 2;
        case corbant::kViewing3DExtentW:
            static_cast<double*>(value)[0] = depth[0];
            static_cast<double*>(value)[1] = depth[1];
            return 2;
        case corbant::kViewing3DExtentU:
        case corbant::kViewing3DExtentV: {
            const double* extent = CVParamIDGen::FetchID(id) == corbant::kViewing3DExtentU ? extentX : extentY;
            static_cast<double*>(value)[0] = extent[0];
            static_cast<double*>(value)[1] = extent[1];
            return 2;
        }
        default:
            return scoutview::ViewParameter::GetParam(id, value, extra);
        }
    }
    double zoom = 1.0;
    double depth[2] = {-0.25, 0.75};
    // The projected volume along the view's x and y.
    double extentX[2] = {0, 0};
    double extentY[2] = {0, 0};
    int resetFlag = 0;
    int resetView = 0;
};

class SculptRelations : public IVRelationManager {
public:
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? parameter : nullptr; }
    IVData* GetData(int id, int index) override { return id == kViewId && index == 0 ? unit : nullptr; }
    CVWnd* GetWnd(IVRelationEntity*, int index) override { return index == 0 ? window : nullptr; }
    CVParameter* parameter = nullptr;
    CVDataUnit* unit = nullptr;
    CVWnd* window = nullptr;
};

class ToolGroup : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 1 || value == nullptr || extra == nullptr)
            return 0;
        *static_cast<unsigned int*>(value) = 10300;
        *static_cast<unsigned int*>(extra) = tool;
        return 2;
    }
    unsigned int tool = 0;
};

// Keeps every request, and the points of every excavation by themselves.
class RecordingSculpt : public tool3d::SculptRecorder {
public:
    RecordingSculpt()
    {
        onRequest = [this](const Request& r) {
            if (r.kind == "plane") {
                views.push_back(r.view);
                cuts.push_back(r.points);
            }
        };
    }
    std::vector<int> views;
    std::vector<std::vector<CVVect4D>> cuts;
};

// The surface under view points left of `limit`: depth 0.5 of the view, `offset` pixels to the
// right of the asked point.
class SurfaceObject : public CVVolumeObject {
public:
    SurfaceObject(CVDataUnit* unit, const CVMatrix4D* toView) : CVVolumeObject(unit), m_toView(toView) {}
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != 30121)
            return CVVolumeObject::GetParam(id, value, extra);
        auto* p = static_cast<double*>(value);
        if (p[0] >= limit)
            return 0;
        const CVVect4D nvs = m_toView->Inverse() * CVVect4D(p[0] + offset, p[1], 0.5);
        p[0] = nvs.x;
        p[1] = nvs.y;
        p[2] = nvs.z;
        return 1;
    }
    double limit = 0;
    double offset = 0;

private:
    const CVMatrix4D* m_toView;
};

// A data unit with volume data and the scripted volume object.
class SculptUnit : public CVDataUnit {
public:
    explicit SculptUnit(const CVMatrix4D* toView)
    {
        m_pVolumeData = std::make_unique<CVVolumeData>();
        m_pVolumeObject = std::make_unique<SurfaceObject>(this, toView);
    }
    SurfaceObject* Surface() { return static_cast<SurfaceObject*>(GetVolumeObject()); }
};

class SculptView : public scoutview::UnitView {
public:
    SculptView() : UnitView(CString(L"VR"))
    {
        SetStateName(CString(L"VR"));
        SetRelationID(kViewId);
        RECT rect{0, 0, 200, 160};
        CVUIComponent::SetPosition(&rect);
    }
};

// The viewer objects of a test, answered by the library's viewer lookup.
inline std::map<int, void*>& ViewerTable()
{
    static std::map<int, void*> table;
    return table;
}

inline void* ViewerLookup(int id)
{
    const auto found = ViewerTable().find(id);
    return found == ViewerTable().end() ? nullptr : found->second;
}

// The view and the viewer objects its tools reach, installed for one test.
class SculptWorld : public ::testing::Test {
protected:
    SculptWorld() : unit(&parameter.toView)
    {
        ViewerTable() = {{corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations)},
                         {corbant::kViewerStateVariablesManager, &states},
                         {corbant::kViewerSculptManager, static_cast<IVSculptManager*>(&sculpt)}};
        SetViewerObjectInterfaceUI2(&ViewerLookup);
        states.AddStateVariable(&group, CString(L"VR"));
        relations.parameter = &parameter;
        relations.unit = &unit;
    }
    ~SculptWorld() override
    {
        states.RemoveStateVariable(&group);
        SetViewerObjectInterfaceUI2(nullptr);
        ViewerTable().clear();
    }
    static std::map<int, void*>& Table() { return ViewerTable(); }
    // Runs a numpy oracle of this folder on an input that starts with the view's matrix and its
    // front depth; its printed lines.
    std::string RunOracle(const std::string& script, const std::function<void(std::ostream&)>& rest)
    {
        const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / script;
        std::filesystem::create_directories(folder);
        {
            std::ofstream in(folder / "oracle.in");
            in.precision(17);
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k)
                    in << parameter.toView.m[r][k] << ' ';
            in << parameter.depth[0] << ' ';
            rest(in);
            in << '\n';
        }
        std::string text;
        EXPECT_EQ(testkit::RunPython(std::string(PELIDOR_SCULPT_TESTS) + "/" + script + " " +
                                         testkit::Quote(folder / "oracle.in"),
                                     &text),
                  0)
            << text;
        return text;
    }

    SculptRelations relations;
    SculptParameter parameter;
    SculptUnit unit;
    ToolGroup group;
    CVStateVariablesManager states;
    RecordingSculpt sculpt;
    SculptView view;
};

} // namespace sculpttest
