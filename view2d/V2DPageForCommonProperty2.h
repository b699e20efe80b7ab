// The "Common2" page of the 2D settings sheet: the mouse buttons, the wheel, automatic scrolling,
// cine play and cross-linking of 2D views. Only the five wheel, shift, zoom-rate, pan and cine
// mode lists are kept without the viewer's option store ("OPTION").
#pragma once

#include "Wendril/EXMultiSliderCtrl.h"
#include "Wendril/EXPropertyPage.h"
#include "view2d/V2DSettingsPageKit.h"

#include <map>

class CV2DPageForCommonProperty2 : public CEXPropertyPage {
    DECLARE_DYNCREATE(CV2DPageForCommonProperty2)
public:
    enum {
        kTemplate = 30222,
        kRightPan = 4017,
        kRightZoom = 4018,
        kRightWindowing = 4019,
        kRightWindowing2 = 4023,
        kVertical = 30293,
        kHorizontal = 30294,
        kTwoButtonFirst = 30359,
        kLoop = 4008,
        kWheel = 30279,
        kShift = 30274,
        kZoomRate = 30275,
        kPanWheel = 30284,
        kDragging = 4020,
        kCine = 4021,
        kAutoSpeed = 30265,
        kCineSpeed = 30264,
        kCineMode = 30277,
        kApplyAll = 4022
    };
    // The page's further buttons, its labels and its frames.
    enum {
        kOppositePanZoom = 30363,
        kTwoButtonZoom = 30360,
        kTwoButtonWindowing = 30361,
        kTwoButtonAutoscroll = 30362,
        kSyncByClick = 30351,
        kUseDotLine = 30354,
        kLockSyncOtherExam = 30353,
        kVerticalLabel = 30332,
        kHorizontalLabel = 30333,
        kWheelLabel = 30278,
        kShiftLabel = 30280,
        kZoomRateLabel = 30330,
        kZoomRateKeyLabel = 30331,
        kPanWheelLabel = 30342,
        kSlowLabel = 30334,
        kFastLabel = 30335,
        kCineSpeedLabel = 30273,
        kFpsLabel = 30337,
        kCineModeLabel = 30276,
        kRightButtonFrame = 30336,
        kTwoButtonFrame = 30339,
        kCrosslinkFrame = 30352,
        kScrollFrame = 30329,
        kTitleBarFrame = 30338
    };

    CV2DPageForCommonProperty2();
    explicit CV2DPageForCommonProperty2(const CString& caption);

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    // The settings by property id: list and radio values are indices.
    std::map<UINT, int> m_values;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void PrepareControls();
    void PrepareSlider(CEXMultiSliderCtrl& slider, int id, CEXResMngr* resources, double low, double high);
    void FillLists();
    void LoadSettings(CVProperties* properties);
    void EnableDirections(BOOL enable);
    void EnableAutoSpeed(BOOL enable);
    bool HasOptionStore() const;
    int SliderValue(const CEXMultiSliderCtrl& slider, int fallback) const;

    CString m_strCaption;
    v2dsettings::CThemedControls m_controls;
    std::map<int, CEXComboBox*> m_lists;
    CEXMultiSliderCtrl m_autoSpeed;
    CEXMultiSliderCtrl m_cineSpeed;
};
