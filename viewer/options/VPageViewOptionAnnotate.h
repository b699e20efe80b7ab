// The annotation and measurement page of the viewer's options: line colour, width and style of
// every kind, the text fonts, fills and text boxes, the measure unit, the 3D cursor, the line
// length and the behaviour switches, all options of the "OPTION" set. The page writes the set
// back on OK or Apply only when something was changed.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBox4Font.h"
#include "Ylvane/XPropertyPage.h"
#include "api/annotation/AnnotateRecords.h"
#include "viewer/module/HalvexExport.h"

class CVProperties;

class HALVEX_EXPORT CVPageViewOptionAnnotate : public CXPropertyPage {
    DECLARE_DYNCREATE(CVPageViewOptionAnnotate)
public:
    static constexpr UINT kTemplateId = 6040;
    static constexpr int kLineRows = 14, kSwitchCount = 11, kListCount = 3;
    static constexpr UINT kAutoGSPS = 32809, kMeasureUnit = 7426, kCursor = 7088, kLineLength = 7576;
    // The group frames, the labels, and the notes under the options (their texts are set on opening).
    static constexpr UINT kAnnotationGroup = 7000, kMeasurementGroup = 7013, kOptionGroup = 7095;
    static constexpr UINT kMeasureUnitLabel = 7034, kCursorLabel = 7035, kFocusedAreaLabel = 7036,
                          kLineLengthLabel = 7575;
    static constexpr UINT kSavedTextNote = 7389, kMeasuredAsNote = 7388, kChangesApplyNote = 7387;

    struct LineRow {
        UINT label, colour, width, style, option;
        const wchar_t* caption;
        bool hidden;
    };
    struct TextRow {
        UINT colour, face, size, bold, italic, option;
    };
    struct FillRow {
        UINT colour, flag, option;
    };
    struct BoxRow {
        UINT border, background, display, transparent, option;
    };
    struct Switch {
        UINT id, option;
        const wchar_t* caption;
    };
    static const LineRow kLines[kLineRows];
    static const TextRow kTexts[2];
    static const FillRow kFills[2];
    static const BoxRow kBoxes[2];
    static const Switch kSwitches[kSwitchCount];
    static const UINT kListOptions[kListCount];

    CVPageViewOptionAnnotate();
    explicit CVPageViewOptionAnnotate(int);

    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void ApplyOptions();

    void LoadOptions();
    void SaveOptions();
    // The colour dialog of a colour button; true when the colour changed.
    bool PickColour(UINT id, int& colour);

    int IsChanged() const { return m_bChanged; }
    const _ANNOTATE_PROPERTY_LINE& Line(int row) const { return m_lines[row]; }
    const _ANNOTATE_PROPERTY_FONT& Font(int row) const { return m_fonts[row]; }
    int SwitchValue(int index) const { return m_switches[index]; }
    int ListValue(int index) const { return m_lists[index]; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static CVProperties* OptionSet();
    static bool AutoGSPSAllowed();
    void ReadRecords(CVProperties& options);
    void BindControls();
    void ApplyThemes();
    void FillControls();
    void FillLineRow(int row);
    void FillTextRow(int row);
    void EnableRows();
    void EnableBoxRow(int row);
    void SetColourButton(UINT id, int colour);
    bool OnColourButton(UINT id);
    bool OnWidthChosen(int row);
    bool OnStyleChosen(int row);
    bool OnCheck(UINT id);
    bool OnTextList(UINT id);
    void SetDropHeights();
    int Checked(UINT id) const;

    _ANNOTATE_PROPERTY_LINE m_lines[kLineRows];
    _ANNOTATE_PROPERTY_FONT m_fonts[2];
    _ANNOTATE_PROPERTY_FILL m_fills[2];
    _ANNOTATE_PROPERTY_TEXTBOX m_boxes[2];
    int m_switches[kSwitchCount] = {};
    int m_lists[kListCount] = {};
    int m_bChanged = 0;
    bool m_bGSPSShown = false;
    float m_ratio = 1.0F;
    CEXComboBox m_widths[kLineRows];
    CEXComboBox m_styles[kLineRows];
    CEXComboBox4Font m_faces[2];
    CEXComboBox m_sizes[2];
    CEXComboBox m_lists3[kListCount];
    CEXButton m_colourButtons[kLineRows + 8];
};
