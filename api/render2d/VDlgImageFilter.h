// The image filter preview: the image of the current 2D view run through one of the library's
// filters (three of them at a chosen strength) and shown scaled into a fixed preview area. The
// dialog changes nothing outside itself.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "api/framework/VDib.h"
#include "api/host/CorbantExport.h"
#include "base/CriticalSection.h"
#include "ui/DialogTemplate.h"
#include "ui/SliderCtrl.h"

#include <memory>

class CPaintDC;

class CORBANT_EXPORT CVDlgImageFilter : public CEXDialog {
public:
    enum {
        kStrength = 1000,
        kNone = 1001,
        kGrayscale = 1002,
        kEdgeEnhance = 1003,
        kAverage = 1004,
        kSharpen = 1005,
        kEmboss = 1006,
        kMedian = 1007,
        kGamma = 1008,
        kHistogram = 1009,
        kStrengthGroup = 1010,
        kSoftLabel = 1011,
        kHardLabel = 1012
    };
    static constexpr int kAreaWidth = 360;
    static constexpr int kAreaHeight = 292;
    static constexpr CPoint kAreaOrigin = CPoint(135, 22);

    CVDlgImageFilter(int channels, CVDib image, CWnd* parent);
    ~CVDlgImageFilter() override;

    // The preview's size for a source: scaled to fit the area, its width a multiple of 4.
    static CSize PreviewSize(CSize source);
    // The preview last made (null before the first); guarded like painting.
    std::unique_ptr<CVDib> CopyPreview() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawDialog(CPaintDC* dc) override;

private:
    static CDialogTemplate MakeTemplate();
    void OnFilter(UINT radio);
    void OnStrengthScroll(int code);
    // Filter code -1 shows the source as it is.
    void MakePreview(int code, int strength);
    void PaintPreview(CDC& dc);

    CDialogTemplate m_template;
    CVDib m_source;
    int m_bytesPerPixel;
    std::unique_ptr<CVDib> m_preview;
    mutable CCriticalSection m_lock;
    CSliderCtrl m_slider;
    CEXButton m_buttons[11];
};
