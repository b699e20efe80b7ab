// A relation of one root parameter with a CT-like data unit whose volume has the given size,
// and a view of the given size, as the 3D parameters find them through the relation manager.
#pragma once

#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/tests/SliceStudy.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <memory>

class SizedTestView : public CVView {
public:
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
};

class ParamRelation : public IVRelationManager {
public:
    IVData* GetData(int relation, int index) override { return relation == 1 && index == 0 ? data : nullptr; }
    int GetFirstRelationID(IVRelationEntity* entity) override
    {
        return entity != nullptr && dynamic_cast<void*>(entity) == root ? 1 : -1;
    }
    CVView* GetView(int relation, int index) override { return relation == 1 && index == 0 ? view : nullptr; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? parameter : nullptr; }
    IVData* GetData(IVRelationEntity*, int index) override { return index == 0 ? data : nullptr; }
    CVView* GetView(IVRelationEntity*, int index) override { return index == 0 ? view : nullptr; }

    void* root = nullptr;
    IVData* data = nullptr;
    CVView* view = nullptr;
    CVParameter* parameter = nullptr;
};

// The volume of slices slices of x by y voxels, 0.7 mm pixels and 1 mm slices unless told.
class VolumeRelation {
public:
    VolumeRelation(int x, int y, int slices, double pixel = 0.7, double interval = 1.0)
        : study(SliceStudy::OneSeries(slices)),
          unit(std::make_unique<CVDataUnit>(study.get(), CString(L"9.9"), CString(), 1, 1, -1))
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        relations.data = unit.get();
        InstallTestSamples(unit->GetVolumeData(), samples, x, y, slices);
        unit->GetVolumeData()->SetVolumeGeometry(pixel, interval, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
    }
    void Relate(void* root, int width = 0, int height = 0)
    {
        relations.root = root;
        if (width > 0) {
            RECT rect{0, 0, width, height};
            view.SetPosition(&rect, 0);
            relations.view = &view;
        }
    }
    CVVolumeData* Volume() { return unit->GetVolumeData(); }

    ScopedLookups lookups;
    ParamRelation relations;
    std::unique_ptr<SliceStudy> study;
    std::unique_ptr<CVDataUnit> unit;
    SizedTestView view;
    std::vector<short> samples;
};
