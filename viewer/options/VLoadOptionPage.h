// The loading page of the viewer's options: per network type and modality whether frames load
// progressively and at which shares of their bytes, per type whether the network is fast, the
// connection time-out and the pipelined download. It edits a private copy of
// General/Load_Setting and hands it back on OK or with "Set as Default".
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "Ylvane/XPropertyPage.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CStringArray;

class HALVEX_EXPORT CVLoadOptionPage : public CXPropertyPage {
    DECLARE_DYNCREATE(CVLoadOptionPage)
public:
    static constexpr UINT kTemplateId = 6352;
    static constexpr UINT kTypeList = 7244, kHighSpeed = 7251, kModalityList = 7246, kProgressive = 7248;
    static constexpr UINT kConfig = 7370, kLevels = 7249, kSetDefault = 7273, kTimeout = 7309, kPipelined = 7284;
    // The labels and group frames.
    static constexpr UINT kTypeLabel = 7274, kModalityLabel = 7275, kLevelsLabel = 7277;
    static constexpr UINT kProgressiveGroup = 7276, kParameterGroup = 1032;
    static constexpr int kSteps = 5;
    // Steps 1 to 5.
    static constexpr UINT kSliders[kSteps] = {7261, 7255, 7253, 7257, 7259};
    static constexpr UINT kEdits[kSteps] = {7263, 7265, 7267, 7269, 7271};
    static constexpr UINT kHomeText = 1460, kOfficeText = 1461;

    CVLoadOptionPage();
    explicit CVLoadOptionPage(int);
    ~CVLoadOptionPage() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void InitLoadSetting(int refreshOnly);
    void UpdateLoadControls();
    void StoreLoadControls();
    void AddModality(const CString& name);
    void DeleteModality(const CString& name);
    void ApplyModalityList(const CStringArray& names);
    LRESULT OnGripMoved(CEXMultiSliderCtrl* slider);
    void OnSetAsDefault();

    // The percentage a table piece gives: "0.5" 50, "0.125" 12; -1 for a piece that is no
    // share from 0 to 1.
    static int PieceToPercent(const CString& piece);
    // The steps of a stored table in percent; empty when it is no table of one to five shares.
    static std::vector<int> TableToPercents(const CString& table);

    IXMLDOMNodePtr GetWorkingCopy() const { return m_working; }
    int m_nTimeout = 30;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BindControls();
    void ApplyThemes();
    CString TypeNameOfEntry(int index) const;
    IXMLDOMNodePtr TypeElement(int index) const;
    static IXMLDOMNodePtr ChildByName(IXMLDOMNodePtr parent, const CString& name);
    void ShowModality(IXMLDOMNodePtr type, IXMLDOMNodePtr modality);
    void ShowTable(const std::vector<int>& percents);
    void SetStep(int step, int percent, bool enabled);
    void EnableSteps();
    void OnLevelChosen();
    void OnEditChanged(int step);
    int SliderPercent(int step) const;
    void RunModalityDialog();
    void ReleaseWorkingCopy();
    int StepOfSlider(const CWnd* slider) const;

    IXMLDOMNodePtr m_working;
    int m_nShownType = -1;
    int m_nShownModality = -1;
    float m_ratio = 1.0F;
    CEXComboBox m_types;
    CEXComboBox m_modalities;
    CEXComboBox m_levels;
    CEXMultiSliderCtrl m_sliders[kSteps];
    CEXEdit m_edits[kSteps];
    CEXButton m_buttons[2];
    // Slider window to edit window, as the grips move.
    std::vector<std::pair<HWND, HWND>> m_pairs;
    bool m_bFilling = false;
};
