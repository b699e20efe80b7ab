// A 3D function unit, "MPR", "VR", "MIP", "Endo" or "Colon": the object the viewer shell
// places into a window pane to show the pane's series as a volume. It answers value 5511 so
// that the pane asks the loader for the volume and shows its progress; a series whose images
// do not stack into a volume is not asked for and the view says why. It owns its view, its
// camera parameter and, for the renderings, the ray caster.
#pragma once

#include "api/render2d/VFunctionUnit.h"
#include "base/CString.h"

#include <memory>

class CV3DUnitCaster;
class CV3DUnitRawImage;
class CV3DUnitParam;
class CV3DUnitSignal;
class CV3DUnitView;
class CVDataUnit;

class CV3DUnit : public CVFunctionUnit {
public:
    CV3DUnit(const CString& name, CVDisplay* display);
    ~CV3DUnit() override;

    int GetValue(std::uint64_t id, void* value, void* extra) override;
    int SetValue(std::uint64_t id, void* value, void* extra) override;
    int SetRelation(int relationKey, int reserved) override;
    int Start() override;
    int Stop() override;
    int ResetFU() override;
    int ReloadFU() override;
    int RefreshFU() override;
    int IsNeedBookmarkForVolumeData() override { return 0; }

    CV3DUnitView* Get3DView() const { return m_view.get(); }

private:
    CVDataUnit* DataUnit() const;
    // Reads the shown series' geometry once per series; true when it makes a volume.
    bool CheckSeries();

    CString m_name;
    int m_relationKey = -1;
    CVDataUnit* m_checkedData = nullptr;
    std::unique_ptr<CV3DUnitParam> m_camera;
    std::unique_ptr<CV3DUnitCaster> m_caster;
    std::unique_ptr<CV3DUnitView> m_view;
    std::unique_ptr<CV3DUnitSignal> m_signal;
    std::unique_ptr<CV3DUnitRawImage> m_raw;
};
