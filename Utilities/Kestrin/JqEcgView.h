// The page view: the loaded waveform as one ECG-paper page at true scale. Drawing happens in
// tenths of a millimetre from the page's top-left corner, y downward; the caller's device
// context maps those units to the screen or the paper.
#pragma once

#include "Kestrin/JqEcgViewSettings.h"

#include "base/Types.h"
#include "ui/ScrollView.h"

class CDC;
class CFont;
class CJqEcgDoc;
class CMainFrame;

class CJqEcgView : public CScrollView {
    DECLARE_DYNCREATE(CJqEcgView)
public:
    // The page and the grid, in tenths of a millimetre.
    static constexpr int kPageWidth = 2900, kPageHeight = 2050;
    static constexpr int kLeft = 150, kTop = 150, kGridWidth = 2620, kGridHeight = 1800;
    static constexpr int kGridStep = 50, kDotStep = 10;
    static constexpr COLORREF kGridColor = RGB(0, 63, 0);
    static constexpr COLORREF kTraceColor = RGB(63, 255, 63);
    static constexpr COLORREF kCalibrationColor = RGB(0, 0, 255);

    void SetDocument(const CJqEcgDoc* doc) { m_doc = doc; }
    void SetSettings(const JqEcgViewSettings& settings) { m_settings = settings; }
    const JqEcgViewSettings& GetSettings() const { return m_settings; }

    // Background, grid, channels and texts; the client rectangle (device pixels) is filled
    // on screen only.
    void OnDraw(CDC* dc, const RECT& client, bool printing);
    // The printed page: the same drawing on paper colours, into a context of 0.1 mm pixels.
    void OnPrint(CDC* dc);

    // The framework's drawing: the document and the control bar's settings of the frame,
    // at true scale on screen and on paper; the paging state goes back to the bar.
    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;
    // With both scroll bars' styles: the window layer shows a bar only for a window that has its
    // style, and the page must be reached when the information bar narrows the view.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    // Device pixels per tenth of a millimetre of the last drawing, and the page's origin.
    double GetPageScale() const { return m_dScale; }
    void SetPageMapping(double scale, POINT origin) { m_dScale = scale; m_origin = origin; }

    // The geometry of the last drawing.
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetColumnWidth() const { return m_nColumnWidth; }
    // The time a column of a layout of columns shows, in seconds.
    double GetColumnSeconds() const { return m_dColumnSeconds; }
    int GetChannelCount() const { return m_nChannels; }
    int GetChannel(int i) const { return m_channels[i]; }
    double GetStep() const { return m_dStep; }
    int GetGainFactor() const { return m_nGainFactor; }
    bool IsPaging() const { return m_bPaging; }
    int GetSamplesPerPage() const { return m_nSamplesPerPage; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetLastPage() const { return m_nLastPage; }
    // The page band's text of the last drawing ("Current Page : 1/2"), empty without paging.
    CString PageText() const;

    // Units per unit of the channel's sensitivity and the rise of its base point; false when
    // its sensitivity is missing or not a number.
    bool ChannelScale(int channel, double& scale, int& rise) const;
    // A sample in the channel's sensitivity units: sample x sensitivity x correction + baseline.
    double ChannelValue(int channel, short sample) const;

protected:
    // With Shift the wheel moves the page sideways, to the part that a narrowed view leaves out.
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CMainFrame* Frame() const;
    void DrawFramed(CDC* dc, bool printing, const RECT& client);
    void MakeFont(CFont& font, int height, int weight) const;
    int PageX(int x) const;
    int PageY(int y) const;
    int PageLength(int units) const;
    void PageMoveTo(CDC* dc, int x, int y) const;
    void PageLineTo(CDC* dc, int x, int y) const;
    void PagePixel(CDC* dc, int x, int y, COLORREF color) const;
    void PageDrawText(CDC* dc, const CString& text, const RECT& r, UINT format) const;
    void SetupPage(CDC* dc, const RECT& client, bool printing);
    void DrawGrid(CDC* dc, bool printing);
    void DrawPrintedDots(CDC* dc) const;
    void DrawScreenDots(CDC* dc) const;
    void DrawChannels(CDC* dc, bool printing);
    void DrawTexts(CDC* dc);
    // The 1 mV pulse, when drawn, ends at pulseX: the row's left edge in a layout of columns, so
    // that it never stands over the trace of the column before.
    void DrawChannel(CDC* dc, int channel, int x, int y, int width, int end, int first, bool pulse, int pulseX,
                     bool printing);
    // The first sample of the column that starts at x.
    int ColumnFirstSample(int x) const;

    const CJqEcgDoc* m_doc = nullptr;
    JqEcgViewSettings m_settings;

    int m_nChannels = 0;
    int m_nSamples = 0;
    int m_nFrequency = 0;
    int m_nRows = 0, m_nColumns = 1, m_nRowHeight = 0, m_nColumnWidth = kGridWidth;
    int m_nRhythmChannel = -1;
    int m_nGainFactor = 100, m_nSpeedFactor = 250;
    int m_nSamplesPerPage = 0, m_nCurrentPage = 0, m_nLastPage = 0;
    int m_channels[13] = {};
    bool m_bPaging = false;
    double m_dStep = 0;
    double m_dColumnSeconds = 0;
    double m_dScale = 1.0;
    POINT m_origin{0, 0};
};
