// The volume of interest on the "VR" and "MIP" views: the VOI outline and its two button rows
// over the cell, the orientation preset row below, their drags, and the slab the projection is clipped to. The VOI's values are
// the crop parameter of the data unit shown, reached through the view's camera parameter; its
// changes come back here and make the cell render again.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/Rect.h"

#include <functional>
#include <memory>

class CDC;
class CV3DUnitParam;
class CV3DUnitView;
class CVParameter;
class CVUIOperationVOI;
class CVUIOrientationPreset;
class CVUIOrientationVOI;
class CVUIVOI3D;
class CVVolumeData;
class CV3DUnitVOIBatch;
struct SLAB_CLIP;

class CV3DUnitVOI : public IVObserver {
public:
    // What the view does on a change of the VOI: render its cell again.
    using Changed = std::function<void()>;
    // Null for units without a VOI.
    static std::unique_ptr<CV3DUnitVOI> Install(CV3DUnitView* view, const CString& unitName, CV3DUnitParam* camera,
                                                Changed changed);
    ~CV3DUnitVOI() override;
    CV3DUnitVOI(const CV3DUnitVOI&) = delete;
    CV3DUnitVOI& operator=(const CV3DUnitVOI&) = delete;

    int Update(CVSubject* subject, std::uint64_t packedId) override;
    bool IsOn();
    // The half-spaces in patient millimetres the VOI keeps; false while it is off.
    bool Clip(CVVolumeData* volume, SLAB_CLIP& clip);
    void Place(const CRect& cell);
    void Draw(CDC* dc);
    // 2 when the VOI or one of its rows took the event. A right click on a VOI row opens the
    // VOI's properties.
    int OfferPress(unsigned int flags, POINT* point);
    int OfferMove(unsigned int flags, POINT* point);
    int OfferRelease(unsigned int flags, POINT* point);
    int OfferWheel(unsigned int flags, short delta, CPoint point);
    // Ctrl+B switches batch making of the VOI; 2 when taken.
    int OfferKey(unsigned int key, unsigned int flags);
    // The compass scout of the batch image being filed, over its picture.
    void DrawBatchScout(CDC* dc);

private:
    CV3DUnitVOI(CV3DUnitView* view, CV3DUnitParam* camera, Changed changed);
    CVParameter* Crop();
    // "VOI Properties" over the view: the mode, the slab's thickness and the step the wheel and
    // the arrows move it by, applied after OK.
    void OpenProperties();

    CV3DUnitView* m_view;
    CV3DUnitParam* m_camera;
    Changed m_changed;
    CVUIVOI3D* m_voi = nullptr;             // owned by the view as a component
    CVUIOperationVOI* m_operations = nullptr;
    CVUIOrientationVOI* m_orientations = nullptr;
    CVUIOrientationPreset* m_presets = nullptr; // shown with the VOI off too
    // Which took the press: 1 the VOI, 2 a VOI row, 3 the preset row, 4 a VOI row's right button.
    int m_taken = 0;
    std::unique_ptr<CV3DUnitVOIBatch> m_batch;
};

namespace units3d {
// The toolbox's "VOI" button: the VOI of the shown units' views switched on, or off again.
void ToggleVOI(unsigned units);
} // namespace units3d
