// The general page of the viewer's options: the demographic and opened-exam fonts, how opened
// exams are kept and closed, cine, reset and message options, the open and display modes, the
// screen colours and the default tool. Its values live in GUI_Option, in the "OPTION" set and
// in the layout manager; all of them are written on OK only.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBox4Font.h"
#include "Ylvane/XPropertyPage.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

class CVProperties;
class CVLayoutManager;

class HALVEX_EXPORT CVViewOptionPage : public CXPropertyPage {
    DECLARE_DYNCREATE(CVViewOptionPage)
public:
    static constexpr UINT kTemplateId = 1100;
    // Current exam's demographic font.
    static constexpr UINT kFace = 1050, kColour = 1046, kBold = 1042, kItalic = 1043, kSize = 1041;
    // Prior exams' demographic font.
    static constexpr UINT kPriorFace = 1065, kPriorColour = 1068, kPriorBold = 1066, kPriorItalic = 1067,
                          kPriorSize = 1069;
    // Opened-exam list font (its colour button is hidden).
    static constexpr UINT kOpenedFace = 1060, kOpenedColour = 1063, kOpenedBold = 1061, kOpenedItalic = 1062,
                          kOpenedSize = 1064;
    static constexpr UINT kOpenFromWorklist = 7332, kAutoClose = 7223, kAutoLoading = 7618;
    static constexpr UINT kConfirmClose = 7373, kWarnNotAllViewed = 7374, kConfirmModification = 7624;
    static constexpr UINT kModificationCheck = 7623, kAutoGSPS = 7557;
    static constexpr UINT kAutoPlay = 6232, kConfirmReset = 6233, kResetSelected = 7313, kMessageDuration = 1076;
    static constexpr UINT kOpenByExam = 7382, kOpenByPatient = 7383, kDisplayOne = 7385, kDisplayMulti = 7386;
    static constexpr UINT kVOIColour = 7036, kCropColour = 7038, kDemographicColour = 7061;
    static constexpr UINT kSelectorTool = 7389, kPanTool = 7390, kAutoScrollTool = 7392;
    // The group frames.
    static constexpr UINT kDemographicFontGroup = 1047, kCurrentExamGroup = 7334, kPriorExamGroup = 7335;
    static constexpr UINT kOpenedExamGroup = 1054, kOptionGroup = 7338, kOpenModeGroup = 7381, kDisplayModeGroup = 7384;
    static constexpr UINT kScreenColourGroup = 7034, kDefaultToolGroup = 7387;
    // The labels and notes.
    static constexpr UINT kInfiniteNote = 7333, kAutoCloseLabel = 1048, kExamsLabel = 7224;
    static constexpr UINT kAutoLoadingLabel = 7616, kAutoLoadingSecondsLabel = 7617;
    static constexpr UINT kModificationCheckLabel = 7625, kModificationSecondsLabel = 7626, kAutoGSPSNote = 7404;
    static constexpr UINT kCineplayLabel = 1055, kResetLabel = 7311, kMessageDurationLabel = 1080;
    static constexpr UINT kVOIColourLabel = 7035, kCropColourLabel = 7037, kDemographicColourLabel = 7088;
    static constexpr COLORREF kDefaultVOI = 0xFF6464, kDefaultCrop = 0x118AED, kDefaultDemographic = 0x408080;

    CVViewOptionPage();

    // One font group: its controls, its GUI_Option key stem and its option record.
    struct FontControls {
        int index;
        const wchar_t* key;
        UINT face, colour, bold, italic, size;
        UINT record;
        bool italicByDefault;
        COLORREF colourByDefault;
    };
    static const FontControls kFonts[3];


    BOOL OnInitDialog() override;
    void OnOK() override;

    int LoadGUIOption();
    int SaveGUIOption();
    void StoreScreenColor(CVProperties* options);
    // "None" 0, "0.5 sec" to "3 sec"; any other text 1 second.
    static float DurationToSeconds(const CString& text);

    COLORREF m_crVOI = kDefaultVOI;
    COLORREF m_crCrop = kDefaultCrop;
    COLORREF m_crDemographic = kDefaultDemographic;
    int m_nOpenMode = 0;
    int m_nDisplayMode = 0;
    int m_nDefaultTool = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static CVProperties* FindOptionSet();
    void BindControls();
    void FillLists();
    void InitScreenColor();
    void ChooseFontColour(UINT id);
    void ChooseScreenColour(UINT id, COLORREF& colour);
    void Paint();
    // Reading.
    void ShowDefaults(CVProperties* options, const CVLayoutManager* layout);
    void ReadKeys(IXMLDOMNodePtr element, CVProperties* options, const CVLayoutManager* layout);
    void ReadFont(IXMLDOMNodePtr element, const FontControls& font);
    void ShowOpenedFontRecord(CVProperties* options);
    void ReadDuration(IXMLDOMNodePtr element, CVProperties* options);
    void SelectAutoClose(int count);
    // Writing.
    void WriteFont(IXMLDOMNodePtr element, const FontControls& font);
    void WriteLayoutKeys(IXMLDOMNodePtr element, CVLayoutManager* layout);
    void WriteOptionKeys(IXMLDOMNodePtr element, CVProperties* options, CVLayoutManager* layout);
    void StoreFontRecord(CVProperties* options, const FontControls& font);
    void SetFontColour(int index, COLORREF colour);

    CEXComboBox4Font m_faces[3];
    CEXComboBox m_sizes[3];
    CEXButton m_fontColours[3];
    COLORREF m_crFonts[3] = {0xC0C0C0, 0x808080, 0};
    CEXComboBox m_autoClose;
    CEXComboBox m_autoLoading;
    CEXComboBox m_duration;
    CEXComboBox m_modificationCheck;
    CEXButton m_screenColours[3];
};
