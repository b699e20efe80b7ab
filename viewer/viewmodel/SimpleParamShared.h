// What the two simple-view image parameters share: their set, its view, the display record
// and the answers to the geometry ids.
#pragma once

#include "api/render2d/VView.h"
#include "viewer/viewmodel/SimpleImageSlot.h"

#include <cstdint>

class CVDib;
class CVParameter;

namespace simpleview {

// The set the parameter belongs to (its root); the parameter itself when it stands alone.
CVParameter* RootSet(CVParameter& param);
// The view related to the parameter's set.
CVView* ViewOf(CVParameter& param);
// The rectangle the set holds for the view (10104), asked with that unit name.
RECT ViewRect(CVParameter& param, const wchar_t* unit);
// The cell the parameter shows in: its index minus the set's start index.
int CellOf(CVParameter& param);
// Hands the record to the view and redraws it.
void ShowRecord(CVParameter& param, const _DISPLAY_INFO& record);
_DISPLAY_INFO MakeRecord(CVDib* dib, int panX, int panY, double zoom);
// The geometry ids (10408, 10409, 10800); true when answered.
bool GetGeometry(const FrameGeometry& geometry, unsigned int id, void* value);

// The parameter's lock for a scope; Release gives it up early.
class ParamLock {
public:
    explicit ParamLock(CVParameter& param);
    ~ParamLock();
    ParamLock(const ParamLock&) = delete;
    ParamLock& operator=(const ParamLock&) = delete;
    void Release();
    void Take();

private:
    CVParameter& m_param;
    bool m_held = true;
};

} // namespace simpleview
