// The "Image Fusion View": a base image and a second image blended in a fusion view with one
// blend slider, four tool buttons, and the simple view's stored window position.
#pragma once

#include "Wendril/EXDialog.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CEXButton;
class CVDataStudyInfo;
class CVSimpleViewContainer2;
class CXButtonBmp;
class CXTooltipWnd;

class HALVEX_EXPORT CVDlgImageFusionSimpleView : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6502;
    static constexpr UINT kPicture = 7116;
    static constexpr UINT kBlendSlider = 7558;
    static constexpr UINT kSaveButton = 6800;

    explicit CVDlgImageFusionSimpleView(int key);
    ~CVDlgImageFusionSimpleView() override;

    bool CreateAt(POINT point, CWnd* parent);
    int IsShown() const;
    void Hide();
    void Close();
    int GetKey() const { return m_key; }
    int IsOpen() const { return m_open; }
    bool Contains(POINT point) const;
    // The picture area on the screen; empty without a fusion container.
    CRect GetViewRect() const;
    CVSimpleViewContainer2* GetPreview() const { return m_preview.get(); }

    // step 0 for the base image, 1 for the image blended over it; 2.
    int SetStudy(CVDataStudyInfo* study, int seriesIndex, const CString& key, int step);
    int OnBlendNotify(CEXMultiSliderCtrl* slider, const SGripInfo* grip);
    int GetBlendPosition() const { return m_blend; }
    int GetStep() const { return m_step; }
    CVDataStudyInfo* GetBaseStudy() const { return m_baseStudy; }
    CEXMultiSliderCtrl& GetBlendSlider() { return m_slider; }
    // "Save": the fused picture saved into the base image's study; the container's answer.
    int OnSave();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EnableButton(UINT id, BOOL enable);
    void MakeSaveButton();
    void LayPreview();
    void OnOptionButton(UINT id);

    int m_key;
    std::unique_ptr<CVSimpleViewContainer2> m_preview;
    CVDataStudyInfo* m_study = nullptr;
    CVDataStudyInfo* m_baseStudy = nullptr;
    int m_series = -1;
    CString m_instanceKey;
    int m_imageCount = 0;
    int m_step = 0;
    int m_blend = 1;
    int m_open = 1;
    CRect m_remembered;
    CEXMultiSliderCtrl m_slider;
    std::vector<std::unique_ptr<CXButtonBmp>> m_buttons;
    // "Save" as a push button of its own where the tool registry keeps no picture of it.
    std::unique_ptr<CEXButton> m_saveButton;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
};
