// A view whose parameter set holds a real path parameter and a viewing stand-in, related to a
// CT-like volume, and a layout manager that can show a "VR" unit with a view of its own.
#pragma once

#include "ParamFixture.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VParamPath.h"

#include <vector>

// Answers the viewing matrix and its depth extent as a viewing parameter does.
class ViewingStub : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case 10051: *static_cast<CVMatrix4D*>(value) = viewing; return 2;
        case 32007: *static_cast<CVPoint2D<double>*>(value) = wMinMax; return 2;
        default: return 0;
        }
    }
    int SetParam(std::uint64_t, void*, void*) override { return 0; }

    CVMatrix4D viewing;
    CVPoint2D<double> wMinMax{};
};

// The fly-through view and the "VR" unit's view each have their own parameter set.
class PathRelationManager : public ParamRelation {
public:
    CVParameter* GetParamSet(IVRelationEntity* entity, int index) override
    {
        if (index != 0 || entity == nullptr)
            return nullptr;
        return entity == vrView ? vrParams : parameter;
    }
    IVRelationEntity* vrView = nullptr;
    CVParameter* vrParams = nullptr;
};

class PathLayoutManager : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
    CVFunctionUnit* GetActiveFU(CString name) override
    {
        asked.push_back(name);
        return name == CString(L"VR") ? vr : nullptr;
    }
    CVFunctionUnit* vr = nullptr;
    std::vector<CString> asked;
};

class PathScene {
public:
    PathScene() : volume(64, 64, 40), vrUnit(nullptr), endoUnit(nullptr)
    {
        path = new CVParamPath(volume.unit.get());
        viewing = new ViewingStub;
        root.AddComponent(path);
        root.AddComponent(viewing);
        vrViewing = new ViewingStub;
        vrRoot.AddComponent(vrViewing);
        relations.data = volume.unit.get();
        relations.root = &view;
        relations.parameter = &root;
        relations.vrView = &vrView;
        relations.vrParams = &vrRoot;
        volume.lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        volume.lookups.SetViewer(corbant::kViewerLayoutManager, &layout);
        vrUnit.SetFUName(CString(L"VR"));
        vrUnit.AddView(&vrView);
        endoUnit.SetFUName(CString(L"Endo"));
    }

    // The path's points given in GCS, stored as the path parameter keeps them (NVS).
    void SelectGCSPath(const std::vector<CVVect4D>& gcs)
    {
        const CVMatrix4D toNvs = volume.Volume()->GetCoordinateConverter()->GetMatrixNVStoGCS().Inverse();
        _PATH_INFO info;
        for (const CVVect4D& p : gcs) {
            const CVVect4D n = toNvs * p;
            info.curve.AddPoint(n.x, n.y, n.z);
        }
        ASSERT_EQ(2, root.SetParam(Id(11002), &info, nullptr));
    }
    static std::uint64_t Id(unsigned int id, int index = 0) { return CVParamIDGen::GenID(CString(), 0, id, index); }
    int SampleCountTold()
    {
        int count = -1;
        root.GetParam(Id(11051), &count, nullptr);
        return count;
    }

    VolumeRelation volume;
    PathRelationManager relations;
    PathLayoutManager layout;
    SizedTestView view;
    SizedTestView vrView;
    CVParameter root;
    CVParameter vrRoot;
    CVParamPath* path = nullptr;
    ViewingStub* viewing = nullptr;
    ViewingStub* vrViewing = nullptr;
    CVFunctionUnit vrUnit;
    CVFunctionUnit endoUnit;
};
