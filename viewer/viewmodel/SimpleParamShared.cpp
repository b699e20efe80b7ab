/*
 * Leads from an image parameter to its set and the set's view, and hands display records over
 * there. RootSet is the first step: ViewOf, ViewRect and CellOf go through it, and ShowRecord
 * joins ViewOf with CellOf to find the view and the cell in it. A missing set or view is
 * tolerated, and a record is then dropped without drawing. ParamLock is the scoped lock, keeping
 * its own flag of whether it holds the parameter.
 */
#include "viewer/viewmodel/SimpleParamShared.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "viewer/viewmodel/SimpleViewIds.h"

#include <cstring>

namespace simpleview {

// Null only when the root exists but is no CVParameter, so callers test the result.
CVParameter* RootSet(CVParameter& param)
{
    CVComposite* root = param.GetRoot();
    return root != nullptr ? dynamic_cast<CVParameter*>(root) : &param;
}

CVView* ViewOf(CVParameter& param)
{
    CVParameter* set = RootSet(param);
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return set != nullptr && relations != nullptr ? relations->GetView(set, 0) : nullptr;
}

RECT ViewRect(CVParameter& param, const wchar_t* unit)
{
    RECT rect = {0, 0, 0, 0};
    if (CVParameter* set = RootSet(param))
        set->GetParam(CVParamIDGen::GenID(CString(unit), kViewRect, param.GetComponentID()), &rect, nullptr);
    return rect;
}

// With component 5 and start index 4 the cell is 1; without a set the start stays 0 and the
// component index itself is the cell.
int CellOf(CVParameter& param)
{
    int start = 0;
    if (CVParameter* set = RootSet(param))
        set->GetParam(CVParamIDGen::GenID(CString(L"2D"), kStartIndex, -1), &start, nullptr);
    return param.GetComponentID() - start;
}

void ShowRecord(CVParameter& param, const _DISPLAY_INFO& record)
{
    if (CVView* view = ViewOf(param)) {
        view->SetDibInfo(CellOf(param), record);
        view->ReDrawView(-1);
    }
}

_DISPLAY_INFO MakeRecord(CVDib* dib, int panX, int panY, double zoom)
{
    _DISPLAY_INFO record;
    record.dib = dib;
    if (dib != nullptr) {
        const CSize size = dib->GetDimensions();
        record.width = size.cx;
        // A bitmap's height may be negative, which only tells its row order, so -512 is recorded
        // as 512.
        record.height = size.cy < 0 ? -size.cy : size.cy;
    }
    record.panX = panX;
    record.panY = panY;
    record.zoom = zoom;
    record.spacingX = 1.0;
    record.spacingY = 1.0;
    return record;
}

bool GetGeometry(const FrameGeometry& geometry, unsigned int id, void* value)
{
    // A null value turns the call into a question whether the id is answered; nothing is written.
    if (value == nullptr)
        return id == kImagePosition || id == kDirections || id == kPixelSpacing;
    switch (id) {
    case kImagePosition:
        *static_cast<CVVect4D*>(value) = geometry.position;
        return true;
    case kDirections:
        // The caller's buffer must have room for two vectors here, and for two doubles at the
        // spacing id.
        static_cast<CVVect4D*>(value)[0] = geometry.directions[0];
        static_cast<CVVect4D*>(value)[1] = geometry.directions[1];
        return true;
    case kPixelSpacing:
        std::memcpy(value, geometry.spacing, sizeof geometry.spacing);
        return true;
    default:
        return false;
    }
}

ParamLock::ParamLock(CVParameter& param) : m_param(param)
{
    m_param.LockParam();
}

ParamLock::~ParamLock()
{
    Release();
}

void ParamLock::Release()
{
    // The flag lets the destructor follow an early Release without unlocking twice.
    if (m_held)
        m_param.UnlockParam();
    m_held = false;
}

void ParamLock::Take()
{
    if (!m_held)
        m_param.LockParam();
    m_held = true;
}

} // namespace simpleview
