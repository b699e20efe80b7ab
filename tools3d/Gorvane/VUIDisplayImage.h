// The picture a 3D view's renderer made for its cell: taken from the view parameter when the
// function unit announces it, drawn centred on black and moved by the renderer's offset.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VDib.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>

class CVParameter;
class CVView;

class GORVANE_EXPORT CVUIDisplayImage : public CVUIComponent {
public:
    explicit CVUIDisplayImage(int fuIndex = -1);
    ~CVUIDisplayImage() override;

    int Draw(CDC* dc) override;
    int Reset() override { return 1; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetFUIndex() const { return m_fuIndex; }
    void ResetDIB();
    // Whether a notice of (view id, parameter index) concerns this cell: (v + q) mod k == p mod k.
    static bool IsOwnCell(int viewId, int componentId, int paramIndex, int cells);
    CPoint GetImageOffset();
    CSize GetImageSize();

private:
    CVView* RootView();
    // The picture the announcement names; false when it was not this cell's.
    int TakeNewImage(CVParameter* parameter, const CString& name, int index, bool ownCell);
    bool IsToolOwner(CVParameter* parameter, const CString& name);
    void ReadOffset(CVParameter* parameter, const CString& name, int index);

    int m_fuIndex;
    CVDib m_dib;
    CPoint m_offset{0, 0};
    std::mutex m_lock;
};
