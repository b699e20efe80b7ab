// The older horizontal multi-slider: an optional start grip, an optional end grip and any
// number of selection grips on one value range, drawn from its theme. A drag keeps the grip
// inside the range its neighbours leave it and tells the parent by sending 3026 while it moves
// and 3027 when it ends (first parameter 0, second the grip's record).
#pragma once

#include "Pandrel/PandrelExport.h"
#include "ui/SliderCtrl.h"

#include <memory>
#include <vector>

namespace pandrel {

class COMultiSlider_Theme;
class CRGrip;

constexpr UINT WM_OMULTISLIDER_MOVED = 3026;
constexpr UINT WM_OMULTISLIDER_DONE = 3027;

class PANDREL_EXPORT COMultiSlider : public CSliderCtrl {
public:
    struct SGripInfo {
        double dValue = 0.0;
        int x = 0;
        int y = 0;
    };

    COMultiSlider();
    ~COMultiSlider() override;

    int SetTheme(COMultiSlider_Theme* theme, BOOL redraw);
    COMultiSlider_Theme* GetTheme() const { return m_pTheme; }
    void SetRange(double min, double max, BOOL redraw);
    void SetRangeMin(double min, BOOL redraw);
    void SetRangeMax(double max, BOOL redraw);
    void GetRange(double& min, double& max) const;
    double GetRangeMin() const { return m_dMin; }
    double GetRangeMax() const { return m_dMax; }

    int AddStartGrip(double value);
    int AddEndGrip(double value);
    int AddSelGrip(double value);
    int SetValueOfStartGrip(double value, BOOL redraw);
    int SetValueOfEndGrip(double value, BOOL redraw);
    int SetValueOfSelGrip(int index, double value, BOOL redraw);
    int GetValueOfStartGrip(double& value) const;
    int GetValueOfEndGrip(double& value) const;
    int GetValueOfSelGrip(int index, double& value) const;
    int DelStartGrip(BOOL redraw);
    int DelEndGrip(BOOL redraw);
    int DelSelGrip(int index, BOOL redraw);
    int DelSelGrip(BOOL redraw);
    int EmptyGrip(BOOL redraw);
    int GetCountOfSelGrip() const { return static_cast<int>(m_selGrips.size()); }
    // Index -1: the current grip; 0 and up: that selection grip.
    int GetPos(double& value, int index) const;
    int SetPos(double value, int index, BOOL redraw);
    double GetValue(const SGripInfo& grip) const { return grip.dValue; }
    void SetPreventCrossing(int flag) { m_nCrossing = flag; }
    int GetPreventCrossing() const { return m_nCrossing; }
    CRect GetChannelRect() const;

    // The grip the last press hit (null when none), and its moving range.
    const SGripInfo* GetCurrentGrip() const { return m_pCurGrip; }
    void GetMovingRange(double& min, double& max) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnButtonDown(CPoint point);
    void OnDrag(CPoint point);
    void OnSize();
    void Paint(CDC* dc);

private:
    bool InRange(double value) const;
    // The grip's point for its value; at the channel's left when the range or channel has no
    // width, or without a theme.
    void PlaceGrip(SGripInfo& grip) const;
    double PointToValue(CPoint point) const;
    void Redraw(BOOL redraw);
    SGripInfo* PosGrip(int index) const;
    bool HitGrip(CRGrip* image, SGripInfo* grip, CPoint point);
    void StoreMovingRange();
    void SendToParent(UINT message);
    void ForgetIfCurrent(const SGripInfo* grip);

    COMultiSlider_Theme* m_pTheme = nullptr;
    std::unique_ptr<SGripInfo> m_startGrip;
    std::unique_ptr<SGripInfo> m_endGrip;
    std::vector<std::unique_ptr<SGripInfo>> m_selGrips;
    SGripInfo* m_pCurGrip = nullptr;
    double m_dMin = 0.0;
    double m_dMax = 10.0;
    double m_dMovingMin = 0.0;
    double m_dMovingMax = 10.0;
    int m_nCrossing = 1;
};

} // namespace pandrel
