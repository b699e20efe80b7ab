// The 2D view's hand-overs to outside programs, servers and folders: the files they are given,
// the exchange documents they read and the folders of the user's own they are written into.
#pragma once

#include "view2d/view/state/V2DViewState.h"

class CV2DViewServices {
public:
    // A part of the view whose core this is, with the state the view's parts share.
    CV2DViewServices(CV2DViewCore& core, CV2DViewState& state) : m_core(core), m_state(state) {}
    // The whole view of which this is a part.
    CV2DView& View() const;

    // A UID the server may be asked for: digits and dots, at most 64.
    static bool IsRequestableUID(const CString& uid);
    // A date as VCeph reads it, "YYYY.MM.DD" from the date's own digits; others unchanged.
    static CString VCephDate(const CString& date);
    // TallKid's exchange document of the study and series (patient data as the study has it).
    static IXMLDOMNodePtr BuildTallKidDocument(const CVDataStudyInfo& study, const CVDataSeriesInfo& series);
    // A date as eight digits YYYYMMDD from its own digits; empty when it has not eight.
    static CString EightDigitDate(const CString& date);
    // The temporary folder of the system information ending with "/"; empty when unset.
    static CString HandoverTempFolder();
    // A new folder only the user may enter, in the temporary folder; empty on failure.
    static CString NewHandoverFolder(LPCWSTR prefix);
    // The load script of QMass (qmass 1; scope 1 the study, else the series) or QFlow.
    static CString QMassLoadScript(int qmass, int scope, const CString& studyPath, int studyNumber);
    // Whether the machine's keys name a TallKid folder, asked once.
    static bool IsTallKidInstalled();
    // The JPEG copy's size: the width rounded up to 4, the height made square by the pixel
    // spacing when it has two non-zero values; empty for a picture of no size.
    static CSize JpegCopySize(int columns, int rows, double rowSpacing, double columnSpacing, bool twoSpacings);
    // The template filled for the instance, "%seq" numbered; a template without it numbers the
    // name ("_1" ...) rather than write over an existing file.
    static CString KeyImageExportPath(const CString& pathTemplate, CVDataInstanceInfo& instance, int& digits);
    // The result document of 187 before its reports and images: worklist/response/study.
    static IXMLDOMNodePtr BuildStudyReportsDocument(CVDataStudyInfo& study);
    int SaveKeyObject(CVDataUnit& unit);

    // Steps the view's own operations and its other parts take through this part.
    int ExportKorvalens(CVDataStudyInfo& study, CVDataUnit& unit, const CString& folder);
    int ExportMirkon(CVDataStudyInfo& study, CVDataUnit& unit, CString folder);
    static bool IsExistingFolder(const CString& path);
    int ExportByTemplate(CVDataStudyInfo& study, CVDataUnit& unit, const CString& pathTemplate, LPCWSTR format,
                         int first, int width, bool keyImage);
    int ExportKeyImages(CVDataStudyInfo& study, CVDataUnit& unit, const CString& pathTemplate, int width, int flag);
    int RunEmailDialog(int count);

private:
    int ForEachExportCell(const std::function<int(CV2DView&, int)>& visit, int selectedOnly);
    int ExportOneByTemplate(CV2DView& cell, CVDataStudyInfo& study, CVDataInstanceInfo* instance,
                            const CString& pathTemplate, LPCWSTR format, int first, int width, bool keyImage);

    CV2DViewCore& m_core;
    CV2DViewState& m_state;
};
