// The ECG report document: pages built from the stock designs, the display settings every
// report page follows, and the diagnosis lines paged over the ordinary pages and as many uses
// of the extra page as they need.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "gdi/Tolvask_Document.h"

class VyxREPage;
class VyxREPage_Setting;

class DRASKEN_EXPORT VyxREDocument : public Tolvask_Document {
    DECLARE_DYNCREATE(VyxREDocument)

public:
    explicit VyxREDocument(VyxLog* parent = nullptr, int inheritPrefix = 1, const wchar_t* name = nullptr);
    ~VyxREDocument() override;

    // The stock designs: ids 0 to 30, the id being the index.
    static unsigned GetStockDesignCount();
    static int GetStockDesignInfo(int index, CString& name, unsigned& id);
    static int isValidDesignID(unsigned id);
    static unsigned GetDefaultDesignID();

    // A design the library cannot build is refused before anything changes.
    int SelectStockDesign(unsigned id);
    void SelectDefaultDesign();

    void EnableOverlayMode(int enable, Gdiplus::Color color);
    void SetWaveAccessory(VYX_ECG_SEPARATOR_STYLE separator, VYX_ECG_GAIN_STYLE gain, VYX_ECG_GAIN_DISPLAY display);
    void SetPageSetting(VyxREPage_Setting& setting);

    __VYX_RE_DISPLAY_INFO& GetDisplayInfo() { return m_DisplayInfo; }
    void SetDisplayInfo(const __VYX_RE_DISPLAY_INFO& info) { m_DisplayInfo = info; }
    int GetExtraPageDiagnosisStart() const { return m_nExtraDiagnosisStart; }
    float GetWaveDuration() const { return m_fWaveDuration; }
    int IsTenSecondMode() const { return m_bTenSecond; }
    void EnableTenSecondMode(int on) { m_bTenSecond = on; }

    int Copy(Tolvask_Document* source, int refresh) override;

protected:
    // Whatever the stored class name: a design read back holds plain report pages.
    Tolvask_Page* CreatePage(const wchar_t* className) override;
    void OnGDIDocument_PrepareDataSource(Tolvask_DataSource* source) override;
    void OnGDIDocument_RefreshPageData(Tolvask_DataSource* source) override;
    int OnGDIDocument_CalculateExtraPageCount(Tolvask_DataSource* source) override;
    void OnGDIDocument_PrepareExtraPage(Tolvask_DataSource* source, Tolvask_Page* extraPage, int pageNumber,
                                        int extraIndex) override;
    void OnGDIDocument_PreparePrinting(int first, int last) override;

private:
    // Every report page, the extra page last when it is one.
    template <typename Step>
    void ForEachReportPage(Step step);

    __VYX_RE_DISPLAY_INFO m_DisplayInfo;
    int m_nExtraDiagnosisStart = 0;
    float m_fWaveDuration = 0;
    int m_bTenSecond = 0;
};
