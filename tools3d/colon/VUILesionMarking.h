// Lesion marks in the colon views: a click on the wall (Ctrl, or the marking action 12913) adds
// a mark at the wall point under the mouse with the camera it was seen from, a mark is dragged
// to another wall point, and Delete or its menu removes one or all. The colon unit holds the
// marks; this component shows those visible in its view (colon, MPR or volume rendering) as
// circles with their labels and sends every change back. Adding or moving a mark moves the
// three MPR planes' centre to it.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CVView;
class CVVect4D;
class IVParameter;

class GORVANE_EXPORT CVUILesionMarking : public CVUIComponent {
public:
    static constexpr unsigned int kDelete = 45100;
    static constexpr unsigned int kDeleteAll = 45101;

    // One mark as shown.
    struct Shown {
        int markingId;
        CString label;
        CPoint position;
    };

    CVUILesionMarking();
    ~CVUILesionMarking() override = default;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The command of the mark's menu; 2 (0 without a parameter object).
    int SelectPopupMenu(unsigned int command);

    std::vector<Shown> GetShown();
    int GetHit() const { return m_hit; }

private:
    int UpdateData(unsigned int id);
    int SetParamMarkingInfo(int index);
    int IsVisiblePoint(const CVVect4D& point);
    CPoint VP2IP(const CVVect4D& point);
    bool IP2VP(CPoint point, CVVect4D& out);
    void ChangeObliqueCenter(const CVVect4D& point);
    int DeleteMark(int markingId);
    int MouseElsewhere(unsigned int flags);
    void OpenMenu();
    CVView* RootView();
    IVParameter* Params();
    bool IsColonView();
    bool InBatch();

    std::vector<Shown> m_shown;
    std::recursive_mutex m_lock;
    int m_hit = 0;
    int m_hitIndex = -1;
    int m_popupIndex = -1;
    int m_currentId = -1;
    CPoint m_last{0, 0};
    CPoint m_rightPress{0, 0};
    int m_toolActive = 0;
    int m_enabledMarks = 0;
    COLORREF m_normal = RGB(0, 255, 0);
    COLORREF m_current = RGB(255, 0, 0);
};
