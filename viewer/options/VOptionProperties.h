// The "OPTION" property set: the preferences every viewer library shares (annotation and
// measurement styles, screen colours, behaviour switches, magic glass, fonts, message time),
// asked by numeric option id. Kept under viewer_config/OPTION, one child element per group
// with the values as attributes; three fonts and the message time come from GUI_Option.
// Styles pass as the shared annotation records; fonts 12120 and 12121 as the demographic
// font record their readers hold.
#pragma once

#include "api/config/VProperties.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/options/OptionRecords.h"

#include <vector>

class HALVEX_EXPORT CVOptionProperties : public CVProperties {
public:
    // Module message that tells the study list the message time in whole milliseconds.
    static constexpr UINT kMsgMessageDuration = 1771;

    CVOptionProperties();
    ~CVOptionProperties() override;

    int InitDefaultProperties() override;
    // Replaces the set's records with those the element gives; 2.
    int ReceivePropertyXML(IXMLDOMNodePtr node) override;
    int WritePropertyXML(IXMLDOMNodePtr node) override;
    // 2 for a known id; a missing record answers 0 (get) or is added (set).
    int SetProperty(UINT id, void* in, void* extra) override;
    int GetProperty(UINT id, void* out, void* extra) override;

private:
    void ResetScalars(bool all);
    void ClearRecords();
    void AddDefaultRecords();
    int* IntegerOf(UINT id);
    int GetRecord(UINT id, void* out);
    int SetRecord(UINT id, const void* in);
    void SetDuration(float seconds);
    void SetDefaultTool(int tool);

    // Reading helpers.
    void ReadKey(IXMLDOMNodePtr option, const optionrecords::Key& key);
    void ReadGuiFont(IXMLDOMNodePtr gui, UINT id);
    void ReadGuiDuration(IXMLDOMNodePtr gui);
    CString WriteKey(const optionrecords::Key& key);

    std::vector<_PROPERTY_ANNOTATION_TBOX> m_boxes;
    std::vector<_PROPERTY_ANNOTATION_FONT> m_fonts;
    std::vector<_PROPERTY_ANNOTATION_FILL> m_fills;
    std::vector<_PROPERTY_ANNOTATION> m_annotationLines;
    std::vector<_PROPERTY_ANNOTATION> m_measurementLines;
    std::vector<_PROPERTY_COLOR> m_colours;

    // The integer options, in the order of kIntegerIds (VOptionProperties.cpp).
    static constexpr int kIntegerCount = 20;
    int m_integers[kIntegerCount] = {};
    double m_zoomOffset = 2.0;
    CString m_measureCsvPath = L"*.csv";
    float m_messageSeconds = 1.0f;
    int m_defaultToolId = 10101;
};
