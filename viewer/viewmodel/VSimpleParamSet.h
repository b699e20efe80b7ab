// The parameter set of one simple-view window: its image parameters as components in index
// order, the view's layout, the first cell's component index and the view rectangle.
#pragma once

#include "api/framework/VMultiParam.h"
#include "ui/Size.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"

#include <cstdint>

class HALVEX_EXPORT CVSimpleParamSet : public CVMultiParam {
public:
    CVSimpleParamSet();
    ~CVSimpleParamSet() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int kind) override;

    // The view point of an image point of the component at index; (0, 0) without one.
    int ImageToView(POINT& point, int x, int y, int index);
    int ImageToViewAspect(POINT& point, const double* imagePoint, int index);

    CSize GetLayout() const { return CSize(m_columns, m_rows); }
    int GetStartIndex() const { return m_start; }
    RECT GetViewRect() const { return m_viewRect; }

protected:
    // Appends one image parameter with the next index.
    virtual void CreateParam();
    virtual int GetMarkFlag(CVParameter& param);
    virtual void SetMarkFlag(CVParameter& param, int mark);
    virtual int ResetImage(CVParameter& param, int kind, int redraw);

private:
    // The component at the id's parameter index, null when there is none.
    CVParameter* ComponentOf(std::uint64_t id);
    int SyncAll(void* value, void* extra);
    int PassOn(std::uint64_t id, void* value, void* extra);

    int m_rows = 2;
    int m_columns = 2;
    int m_start = 0;
    RECT m_viewRect = {0, 0, 0, 0};
};
