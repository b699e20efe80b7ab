// The "SimpleView" browser beside the reading layout: one image of a study at a time, the study
// or one of its related exams, a series and an image chosen with combo boxes, two sliders, step
// buttons and the wheel; the scout lines of the image read in the main view drawn on it; its
// window rectangle kept in the user profile ("VIEWER"/"SIMPLEVIEW").
#pragma once

#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CVDataStudyInfo;
class CVDataUnit;
class CVSimpleViewContainer;
class CXButtonBmp;
class CXTooltipWnd;

class HALVEX_EXPORT CVDlgSimpleView : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6070;
    static constexpr UINT kExamList = 6109;
    static constexpr UINT kSeriesList = 6114;
    static constexpr UINT kSeriesSlider = 6110;
    static constexpr UINT kImageSlider = 6111;
    static constexpr UINT kSeriesBack = 7419;
    static constexpr UINT kSeriesNext = 7420;
    static constexpr UINT kImageBack = 7417;
    static constexpr UINT kImageNext = 7418;
    static constexpr UINT kPicture = 7116;
    static constexpr UINT kPositionStore = 1513;
    static constexpr UINT kPositionRead = 1514;

    explicit CVDlgSimpleView(int key);
    ~CVDlgSimpleView() override;

    // The window at the point under the parent, on top and shown; false when it could not be
    // made. The stored position, when one lies on a monitor, takes its place.
    bool CreateAt(POINT point, CWnd* parent);
    int IsShown() const;
    void Hide();
    void Close();
    int GetKey() const { return m_key; }
    // Whether the screen point lies on the window, borders included.
    bool Contains(POINT point) const;
    CVSimpleViewContainer* GetPreview() const { return m_preview.get(); }

    // Series and image from 0; 2.
    int SetStudy(CVDataStudyInfo* study, int seriesIndex, int imageIndex);
    void ClearScoutLines();
    // The unit whose planes the preview's scout lines show (none clears them); 2.
    virtual int SetDataUnit(CVDataUnit* unit);
    // The highlighted plane of that unit: a value and a text; 2.
    virtual int SetDataUnitEx(int value, const CString& text);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnExamSelChange();
    void OnSeriesSelChange();
    int OnSliderNotify(CEXMultiSliderCtrl* slider, const SGripInfo* grip);
    void OnMouseWheel(int delta);
    int ShowCurrentImage(bool reset);
    int UpdateSeriesInfo(int seriesIndex);

    CVDataStudyInfo* GetShownStudy() const { return m_shown; }
    int GetSeriesIndex() const { return m_series; }
    int GetImageIndex() const { return m_image; }
    int GetOriginalEntry() const { return m_originalEntry; }
    CEXComboBox& GetExamList() { return m_exams; }
    CEXComboBox& GetSeriesList() { return m_seriesList; }
    // The profile request of the position: read (empty value) or store (the rectangle).
    static IXMLDOMNodePtr PositionRequest(const RECT* rect);
    // The rectangle of a stored "left, right, top, bottom" text; false for none or bad text.
    static bool ParsePosition(const CString& text, RECT& rect);
    // The stored rectangle when the profile holds one that lies on a monitor.
    static bool StoredPosition(RECT& rect);
    // Sends the window's rectangle (unscaled) unless it is the remembered one; true when sent.
    static bool StorePosition(CWnd& window, CRect& remembered);

private:
    void ApplyThemes();
    void MakeToolButtons(float ratio);
    void InitControls();
    void FillSeriesList();
    void FillExamList();
    void LoadPosition();
    void SavePosition();
    void OnOptionButton(UINT id);
    void OnSize(int width, int height);
    void LayPreview();
    CVDataStudyInfo* StudyOfEntry(int entry) const;

    int m_key;
    std::unique_ptr<CVSimpleViewContainer> m_preview;
    CVDataStudyInfo* m_original = nullptr;
    CVDataStudyInfo* m_shown = nullptr;
    int m_series = 0;
    int m_image = 0;
    int m_imageCount = 0;
    int m_examEntry = 0;
    int m_originalEntry = -1;
    CRect m_remembered;
    bool m_storedOnMonitor = false;
    CEXComboBox m_exams;
    CEXComboBox m_seriesList;
    CEXMultiSliderCtrl m_seriesSlider;
    CEXMultiSliderCtrl m_imageSlider;
    std::vector<std::unique_ptr<CXButtonBmp>> m_options;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
};
