// The page of the ECG report: a drawing page with the report's display settings, lists of its
// grids, waves and diagnosis texts, a width that follows long or fast recordings, ten-second
// rows, formatted header dates and times, and an overlay mode that draws the waves alone.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "gdi/Tolvask_Page.h"

#include "base/Bstr.h"

#include <vector>

class Tolvask_Object;
class VyxREDocument;
class VyxREPage_Setting;

class DRASKEN_EXPORT VyxREPage : public Tolvask_Page {
    DECLARE_DYNCREATE(VyxREPage)

public:
    explicit VyxREPage(unsigned id = 0, Tolvask_Document* document = nullptr);
    VyxREPage(unsigned id, Gdiplus::Unit unit, float width, float height, Tolvask_Document* document = nullptr);
    ~VyxREPage() override;

    // The report document's settings while the page belongs to one; its own copy until then.
    __VYX_RE_DISPLAY_INFO* GetDisplayInfo();
    void SetDisplayInfo(const __VYX_RE_DISPLAY_INFO& info) { m_DisplayInfo = info; }

    int GetDiagnosisDispCount() const { return m_nDiagnosisDispCount; }
    void SetDiagnosisDispCount(int count) { m_nDiagnosisDispCount = count; }
    int GetDiagnosisStartIndex() const { return m_nDiagnosisStartIndex; }
    void SetDiagnosisStartIndex(int index) { m_nDiagnosisStartIndex = index; }
    int IsMergedDiagnosis() const { return m_bMergedDiagnosis; }
    void SetMergedDiagnosis(int merged) { m_bMergedDiagnosis = merged; }
    int IsScale_12d5() const { return m_bScale12d5; }
    int IsScale_50() const { return m_bScale50; }
    void SetScale_12d5(int on) { m_bScale12d5 = on; }
    void SetScale_50(int on) { m_bScale50 = on; }
    int IsTenSecondMode() const { return m_bTenSecond; }
    void EnableTenSecondMode(int on) { m_bTenSecond = on; }
    float GetFullWaveSeconds() const { return m_fFullWaveLength; }
    void SetFullWaveSeconds(float seconds) { m_fFullWaveLength = seconds; }
    VYX_ECG_SEPARATOR_STYLE GetSepStyle() const { return m_nSepStyle; }
    void SetSepStyle(VYX_ECG_SEPARATOR_STYLE style) { m_nSepStyle = style; }
    VYX_ECG_GAIN_STYLE GetGainStyle() const { return m_nGainStyle; }
    void SetGainStyle(VYX_ECG_GAIN_STYLE style) { m_nGainStyle = style; }
    VYX_ECG_GAIN_DISPLAY GetGainDisplay() const { return m_nGainDisplay; }
    void SetGainDisplay(VYX_ECG_GAIN_DISPLAY display) { m_nGainDisplay = display; }
    void EnableOverlayMode(int enable, Gdiplus::Color color)
    {
        m_bOverlay = enable;
        m_nOverlayColor = color.GetValue();
    }
    int IsOverlayMode() const { return m_bOverlay; }

    // The room the whole recording takes at the speed, in the unit.
    float GetFullWaveLength(VYX_ECG_SPEED speed, Gdiplus::Unit unit, int zoom, int pixelsPerMM);
    void RefreshDiagnosis(Tolvask_DataSource* source, int startIndex);
    void RefreshWaveObj();
    CString GetDateString(const _bstr_t& value);
    CString GetTimeString(const _bstr_t& value);

    const std::vector<Tolvask_Object*>& GetGridObjects() const { return m_Grids; }
    const std::vector<Tolvask_Object*>& GetWaveObjects() const { return m_Waves; }
    const std::vector<Tolvask_Object*>& GetDiagnosisObjects() const { return m_Diagnoses; }
    const std::vector<Tolvask_Object*>& GetGeneratedRows() const { return m_Rows; }

    CString GetClassNameW() const override;
    int Copy(Tolvask_Page* source) override;
    int GetValueOffset(unsigned valueId) override;
    int ReadFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    // Builds the layout of a stock design; nothing on a plain report page.
    virtual void InitPage(int layoutType, int extraPage);

protected:
    static void RemoveREObject(std::vector<Tolvask_Object*>& list, Tolvask_Object* object);
    void OnAddObject(Tolvask_Object* object) override;
    void OnRemoveObject(Tolvask_Object* object) override;
    void OnRemoveObjectAll() override;
    void OnDrawBackground(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int zoom,
                          float pixelsPerMM) override;
    void OnDrawObject(Tolvask_Object* object, Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float dx, float dy,
                      int zoom) override;
    void OnGDIPage_UpdateScale(float& scaleX, float& scaleY) override;
    void OnGDIOage_RefreshData(Tolvask_DataSource* source) override;

private:
    static int IsDiagnosisValue(unsigned valueId);

    __VYX_RE_DISPLAY_INFO m_DisplayInfo;
    int m_nDiagnosisDispCount = 10;
    int m_nDiagnosisStartIndex = 0;
    int m_bScale12d5 = 0;
    int m_bScale50 = 1;
    int m_bTenSecond = 0;
    float m_fFullWaveLength = 0;
    std::vector<Tolvask_Object*> m_Grids;
    std::vector<Tolvask_Object*> m_Waves;
    std::vector<Tolvask_Object*> m_Diagnoses;
    std::vector<Tolvask_Object*> m_Rows;
    int m_bOverlay = 0;
    Gdiplus::ARGB m_nOverlayColor = 0xFF000000;
    VYX_ECG_SEPARATOR_STYLE m_nSepStyle = VYX_ECG_SEPARATOR_GAP;
    VYX_ECG_GAIN_STYLE m_nGainStyle = VYX_ECG_GAIN_STYLE_SPLIT;
    VYX_ECG_GAIN_DISPLAY m_nGainDisplay = VYX_ECG_GAIN_DISPLAY_BOTH;
    int m_bMergedDiagnosis = 1;

public:
    // The user's colours, widths, label style and face pushed into the page's grids and waves;
    // objects added afterwards keep their own pens.
    void SetPageSetting(VyxREPage_Setting& setting);

public:
    // The page's report document; null outside one.
    VyxREDocument* GetDocument() const;
};
