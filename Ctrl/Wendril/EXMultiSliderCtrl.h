// A horizontal slider over a real range with any number of grips: optional start and end grips,
// selection grips the user drags, and indicators he cannot; boxed value labels above the channel.
// It keeps its own range and grips and paints itself from its theme; without one it stores and
// answers values and paints nothing of its own.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "ui/SliderCtrl.h"

#include <memory>
#include <vector>

class CEXMultiSliderCtrlTheme;
class CRGrip;
class ITheme;

struct SGripInfo {
    int nID = -1;       // -2 start, -1 end, 0... the index of a selection grip
    double dValue = 0.0;
    int x = 0;          // the grip's point in client coordinates
    int y = 0;
};

// Posted to the parent with the slider in wParam and the current grip (or null) in lParam.
constexpr UINT WM_EXMULTISLIDER_MOVED = 3026;
constexpr UINT WM_EXMULTISLIDER_DONE = 3027;
// Sent to the slider: SetPos (wParam as an unsigned value, high word of lParam the index,
// low word the redraw flag).
constexpr UINT WM_EXMULTISLIDER_SETPOS = 4025;

class WENDRIL_EXPORT CEXMultiSliderCtrl : public CSliderCtrl {
public:
    using LabelFunction = CString (*)(SGripInfo grip);

    CEXMultiSliderCtrl();
    ~CEXMultiSliderCtrl() override;

    void SetTheme(CEXMultiSliderCtrlTheme* theme, BOOL redraw);
    void SetTheme(ITheme* theme);
    void Init();
    void SetBkColor(COLORREF color, BOOL redraw);
    COLORREF GetBkColor() const { return m_crBk; }
    void FitGripPosToValue(BOOL snap, BOOL redraw);
    BOOL IsGripPosFittedToValue() const { return m_bSnap; }
    void SetDecimal(int decimals) { m_nDecimals = decimals > 4 ? 4 : decimals; }
    int GetDecimal() const { return m_nDecimals; }
    void SetPrefix(const CString& prefix) { m_strPrefix = prefix; }
    CString GetPrefix() const { return m_strPrefix; }
    void SetSuffix(const CString& suffix) { m_strSuffix = suffix; }
    CString GetSuffix() const { return m_strSuffix; }
    void TickDrawing(BOOL on) { m_bLabels = on; }
    BOOL IsTickDrawing() const { return m_bLabels; }
    void SetPreventCrossing(BOOL on) { m_bPreventCrossing = on; }
    BOOL GetPreventCrossing() const { return m_bPreventCrossing; }
    void EnableGripStart(BOOL on) { m_bStartEnabled = on; }
    void EnableGripEnd(BOOL on) { m_bEndEnabled = on; }
    void SetFunctionToMakeTickText(LabelFunction function) { m_pfnLabel = function; }

    void SetRange(double min, double max, BOOL redraw);
    void SetRangeMin(double min, BOOL redraw);
    void SetRangeMax(double max, BOOL redraw);
    void GetRange(double& min, double& max) const;
    double GetRangeMin() const { return m_dMin; }
    double GetRangeMax() const { return m_dMax; }

    int AddStartGrip(double value);
    int AddEndGrip(double value);
    int AddSelGrip(double value);
    int AddIndicator(double value);
    int SetValueOfStartGrip(double value, BOOL redraw);
    int SetValueOfEndGrip(double value, BOOL redraw);
    int SetValueOfSelGrip(int index, double value, BOOL redraw);
    int SetValueOfIndicator(int index, double value, BOOL redraw);
    int GetValueOfStartGrip(double& value) const;
    int GetValueOfEndGrip(double& value) const;
    int GetValueOfSelGrip(int index, double& value) const;
    int GetValueOfIndicator(int index, double& value) const;
    double GetValue(SGripInfo& grip) const { return grip.dValue; }
    int GetCountOfSelGrip() const { return static_cast<int>(m_selGrips.size()); }
    int DelStartGrip(BOOL redraw);
    int DelEndGrip(BOOL redraw);
    int DelSelGrip(int index, BOOL redraw);
    int DelIndicator(int index, BOOL redraw);
    int DelSelGrip(BOOL redraw);
    int DelIndicators(BOOL redraw);
    int EmptyGrip(BOOL redraw);

    int SetCurGrip(int id);
    int GetCurGrip() const { return m_pCurGrip ? m_pCurGrip->nID : -3; }
    int SetPos(double value, int index, BOOL redraw);
    int GetPos(double& value, int index) const;
    int MoveFirst();
    int MoveLast();
    int MovePrev(double step);
    int MoveNext(double step);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void MoveCurGrip(double value);
    void MoveCurGrip(CPoint point);
    void CalculateGripPositions();
    void DrawSlider(CDC* dc);

private:
    struct Range {
        double lo, hi;
    };
    struct LabelColors {
        COLORREF text, fill, border;
    };
    Range MovableRange(const SGripInfo* grip) const;
    void StoreMovableRange();
    SGripInfo* SelGrip(int index) const;
    SGripInfo* GripForPos(int index) const;
    bool InRange(double value) const;
    double Clamped(double value) const;
    void PlaceGrip(SGripInfo& grip) const;
    bool HasChannel() const;
    CRect ChannelRect() const;
    double PointToValue(CPoint point) const;
    void RedrawNow();
    void Changed(BOOL redraw);
    void ForgetIfCurrent(const SGripInfo* grip);
    void OnButtonDown(CPoint point);
    bool PickGrip(CRGrip* image, SGripInfo* grip, int id, CPoint point);
    void PostToParent(UINT message);
    void DrawGrip(CDC* dc, CRGrip* image, const SGripInfo& grip, const CRect& client);
    struct Label {
        CString text;
        CRect box;
        LabelColors colors;
    };
    void DrawLabels(CDC* dc, const CRect& client);
    Label PlaceLabel(CDC* dc, const SGripInfo& grip, const CRect& client, const LabelColors& colors) const;
    void DrawLabel(CDC* dc, const Label& label) const;
    CString LabelText(const SGripInfo& grip) const;

    COLORREF m_crBk = 0x00856F6C;
    CEXMultiSliderCtrlTheme* m_pTheme = nullptr;
    BOOL m_bSnap = 1;
    int m_nDecimals = 0;
    std::unique_ptr<SGripInfo> m_pStartGrip;
    std::unique_ptr<SGripInfo> m_pEndGrip;
    std::vector<std::unique_ptr<SGripInfo>> m_selGrips;
    std::vector<std::unique_ptr<SGripInfo>> m_indicators;
    SGripInfo* m_pCurGrip = nullptr;
    double m_dMin = 0.0;
    double m_dMax = 10.0;
    double m_dMovableLo = 0.0;
    double m_dMovableHi = 10.0;
    BOOL m_bPreventCrossing = 1;
    BOOL m_bLabels = 0;
    CString m_strPrefix;
    CString m_strSuffix;
    LabelFunction m_pfnLabel = nullptr;
    BOOL m_bStartEnabled = 1;
    BOOL m_bEndEnabled = 1;
};
