// The "Common1" page of the 2D settings sheet: what a 2D view displays and captures, its outline,
// the magnifying glass, the save options and the modalities that open at the middle or last page.
#pragma once

#include "Wendril/EXPropertyPage.h"
#include "view2d/V2DSettingsPageKit.h"

#include <map>

class CV2DPageForCommonProperty : public CEXPropertyPage {
    DECLARE_DYNCREATE(CV2DPageForCommonProperty)
public:
    enum {
        kTemplate = 30021,
        kOutlineWidth = 30272,
        kOutlineColor = 30282,
        kCrossOutlineColor = 30350,
        kIgnorePadding = 30355,
        kFirstEdit = 30356,
        kMiddleEdit = 30357,
        kLastEdit = 30358,
        kGlassSize = 3019,
        kZoomOffset = 3021
    };
    // The labels and frames of the page.
    enum {
        kOutlineWidthLabel = 30281,
        kOutlineColorLabel = 30283,
        kCrossOutlineColorLabel = 30349,
        kGlassSizeLabel = 3023,
        kZoomOffsetLabel = 3020,
        kDisplayFrame = 30325,
        kDisplayPageFrame = 30359,
        kMagnificationFrame = 30327,
        kCaptureFrame = 30343,
        kSaveFrame = 30328
    };

    CV2DPageForCommonProperty();
    explicit CV2DPageForCommonProperty(const CString& caption);

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    // A modality list as stored: every blank removed.
    static CString CleanModalityList(const CString& text);
    // True when an item of one comma list is an item of the other (case kept; an empty item
    // between two commas counts, a trailing comma adds none).
    static bool ShareModality(const CString& middle, const CString& last);

    // The integer settings by property id; the glass zoom offset, colours and lists apart.
    std::map<UINT, int> m_values;
    COLORREF m_crOutline = 0xFFFF;
    COLORREF m_crCrossOutline = 255;
    double m_dZoomOffset = 2.0;
    CString m_strMiddle;
    CString m_strLast;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void PrepareControls();
    void ReadSettings(CVProperties* properties);
    void WriteSettings(CVProperties* properties);
    void ChooseColour(COLORREF& colour, int buttonId);
    void PaintColourButtons();

    CString m_strCaption;
    v2dsettings::CThemedControls m_controls;
    CEXComboBox* m_outlineWidth = nullptr;
};
