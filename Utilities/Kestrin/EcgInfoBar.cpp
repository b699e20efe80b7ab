#include "Kestrin/EcgInfoBar.h"

#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/KestrinIds.h"

#include "ui/CmdUI.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CEcgInfoBar, CDialogBar)
    ON_WM_SIZE()
    ON_BN_CLICKED(kestrin::IDC_DICOM_INFO, OnDicomInfo)
    ON_BN_CLICKED(kestrin::IDC_BIT_LINE, OnBitLine)
    ON_LBN_SELCHANGE(kestrin::IDC_ANNOTATION_LIST, OnAnnotationChanged)
    ON_LBN_SELCHANGE(kestrin::IDC_INDEX_LIST, OnIndexChanged)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_DICOM_INFO, OnUpdateDicomInfo)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_BIT_LINE, OnUpdateBitLine)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_ANNOTATION_LIST, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kestrin::IDC_INDEX_LIST, OnUpdateAlways)
END_MESSAGE_MAP()

namespace ecg_info_bar {

// " designator ", " version : ", " code value\r\n", " meaning\r\n".
CString CodeLines(const CString& designator, const CString& version, const CString& value, const CString& meaning)
{
    return L" " + designator + L" " + L" " + version + L" : " + L" " + value + L"\r\n" + L" " + meaning + L"\r\n";
}

// A band of the bar that gives up `shrink` pixels of its height.
struct Band {
    int top;
    int bottom;
    int shrink;
};

// Where a template's y lands once each band above or across it has given up its part: a band
// gives up its pixels evenly along its height, so a control within a band keeps its share.
int Squeezed(int y, const std::vector<Band>& bands)
{
    int moved = 0;
    for (const Band& b : bands) {
        const int height = b.bottom - b.top;
        if (height <= 0 || y <= b.top)
            continue;
        moved += y >= b.bottom ? b.shrink : b.shrink * (y - b.top) / height;
    }
    return y - moved;
}

// Three lines of the bar's font, in dialog units: the least a list or the details box keeps.
constexpr int kLeastHeight = 30;
// The controls that give up height, in template order.
constexpr int kStretching[] = {kestrin::IDC_ANNOTATION_LIST, kestrin::IDC_INDEX_LIST, kestrin::IDC_DETAILS};

} // namespace ecg_info_bar

BOOL CEcgInfoBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    if (!CDialogBar::Create(parent, templateId, style, id))
        return FALSE;
    m_details.SubclassDlgItem(kestrin::IDC_DETAILS, this);
    m_qrsOnset.SubclassDlgItem(kestrin::IDC_QRS_ONSET, this);
    m_qrsOffset.SubclassDlgItem(kestrin::IDC_QRS_OFFSET, this);
    m_tOffset.SubclassDlgItem(kestrin::IDC_T_OFFSET, this);
    m_pOnset.SubclassDlgItem(kestrin::IDC_P_ONSET, this);
    m_pOffset.SubclassDlgItem(kestrin::IDC_P_OFFSET, this);
    m_index.SubclassDlgItem(kestrin::IDC_INDEX_LIST, this);
    m_annotations.SubclassDlgItem(kestrin::IDC_ANNOTATION_LIST, this);
    UpdateData(FALSE);
    KeepTemplatePlaces();
    return TRUE;
}

void CEcgInfoBar::KeepTemplatePlaces()
{
    m_places.clear();
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow()) {
        RECT r{};
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        m_places.push_back({child->GetSafeHwnd(), r});
    }
}

void CEcgInfoBar::OnSize(UINT type, int cx, int cy)
{
    CDialogBar::OnSize(type, cx, cy);
    FitToHeight(cy);
}

void CEcgInfoBar::FitToHeight(int height)
{
    RECT least{0, 0, 0, ecg_info_bar::kLeastHeight};
    MapDialogRect(&least);
    std::vector<ecg_info_bar::Band> bands;
    int stretching = 0;
    for (int id : ecg_info_bar::kStretching)
        for (const TemplatePlace& p : m_places)
            if (::GetDlgCtrlID(p.control) == id) {
                bands.push_back({p.rect.top, p.rect.bottom, 0});
                stretching += p.rect.bottom - p.rect.top;
                break;
            }
    const int lacking = std::max(0, static_cast<int>(m_sizeDefault.cy) - height);
    if (stretching > 0)
        for (ecg_info_bar::Band& b : bands) {
            const int own = b.bottom - b.top;
            b.shrink = std::clamp(lacking * own / stretching, 0, std::max(0, own - static_cast<int>(least.bottom)));
        }
    for (const TemplatePlace& p : m_places) {
        const int top = ecg_info_bar::Squeezed(p.rect.top, bands);
        const int bottom = ecg_info_bar::Squeezed(p.rect.bottom, bands);
        ::MoveWindow(p.control, p.rect.left, top, p.rect.right - p.rect.left, bottom - top, TRUE);
    }
}

CString CEcgInfoBar::AnnotationLabel(const JqEcgAnnotation& a)
{
    if (!a.strText.IsEmpty())
        return a.strText.GetLength() > 24 ? a.strText.Left(24) + L"..." : a.strText;
    CString label = a.strNameMeaning;
    if (!a.strNumericValues.IsEmpty()) {
        label.Format(L"%s : %s", a.strNameMeaning.GetString(), a.strNumericValues.GetString());
        if (!a.strUnitsCodeValue.IsEmpty())
            label += L" " + a.strUnitsCodeValue;
    }
    return label;
}

CString CEcgInfoBar::AnnotationDetails(const JqEcgAnnotation& a)
{
    CString text;
    if (a.bAbsent)
        return text;
    if (!a.strText.IsEmpty())
        text += L"Unformatted Text Value : \r\n\r\n" + a.strText + L"\r\n";
    if (!a.strNameDesignator.IsEmpty() && !a.strNameVersion.IsEmpty() && !a.strNameCodeValue.IsEmpty() &&
        !a.strNameMeaning.IsEmpty())
        text += L"Concept Name Code : \r\n" +
                ecg_info_bar::CodeLines(a.strNameDesignator, a.strNameVersion, a.strNameCodeValue, a.strNameMeaning);
    if (!a.strNumericValues.IsEmpty())
        text += L"\r\nNumeric Value(s) : " + a.strNumericValues + L"\r\n";
    if (!a.strUnitsDesignator.IsEmpty() && !a.strUnitsVersion.IsEmpty() && !a.strUnitsCodeValue.IsEmpty() &&
        !a.strUnitsMeaning.IsEmpty())
        text += L"\r\nMeasurement Units Code : \r\n" +
                ecg_info_bar::CodeLines(a.strUnitsDesignator, a.strUnitsVersion, a.strUnitsCodeValue, a.strUnitsMeaning);
    if (a.nRefGroup != 0) {
        CString line;
        line.Format(L"Referenced Channel : %d, %d\r\n", static_cast<int>(a.nRefGroup), static_cast<int>(a.nRefChannel));
        text += L"\r\n" + line;
    }
    if (!a.strTemporalRangeType.IsEmpty())
        text += L"\r\nTemporal Range Type : " + a.strTemporalRangeType;
    return text;
}

BOOL CEcgInfoBar::SetDocument(CJqEcgDoc* doc)
{
    if (doc == nullptr)
        return FALSE;
    m_pDoc = doc;
    m_bDicomInfo = 1;
    m_bBitLine = 0;
    int largest = 0;
    for (CListBox* list : {&m_annotations, &m_index, &m_qrsOnset, &m_qrsOffset, &m_tOffset, &m_pOnset, &m_pOffset})
        list->ResetContent();
    m_details.SetWindowText(L"");
    m_nRows = 0;
    struct PointList {
        LPCWSTR code;
        CListBox* list;
    };
    const PointList points[] = {{L"5.10.3-1", &m_pOnset}, {L"5.10.3-2", &m_pOffset}, {L"5.10.3-3", &m_qrsOnset},
                                {L"5.10.3-4", &m_qrsOffset}, {L"5.10.3-5", &m_tOffset}};
    for (int i = 0; i < CJqEcgDoc::kMaxAnnotations; ++i) {
        const JqEcgAnnotation& a = doc->m_annotations[i];
        if (a.bAbsent)
            break;
        if (const CString label = AnnotationLabel(a); !label.IsEmpty()) {
            m_annotations.AddString(label);
            m_rowRecords[m_nRows++] = i;
        }
        if (a.strTemporalRangeType != L"POINT" || a.strNameDesignator != L"SCPECG" || a.strNameVersion != L"1.3" ||
            a.samplePositions.empty())
            continue;
        for (const PointList& p : points) {
            if (a.strNameCodeValue != p.code)
                continue;
            p.list->ResetContent();
            for (DWORD position : a.samplePositions) {
                CString number;
                number.Format(L"%d", static_cast<int>(position));
                p.list->AddString(number);
            }
            largest = std::max(largest, p.list->GetCount());
        }
    }
    if (m_annotations.GetCount() > 0) {
        m_annotations.SetCurSel(0);
        ShowDetails();
    }
    if (largest > 0) {
        m_bBitLine = 1;
        for (int i = 1; i <= largest; ++i) {
            CString number;
            number.Format(L"%d", i);
            m_index.AddString(number);
        }
    }
    UpdateDialogControls(GetDockingFrame(), TRUE);
    return TRUE;
}

void CEcgInfoBar::ShowDetails()
{
    if (m_pDoc == nullptr)
        return;
    // Rows skip records without a label, so a row names its record through the row map.
    const int row = m_annotations.GetCurSel();
    CString text;
    if (row >= 0 && row < m_nRows)
        text = AnnotationDetails(m_pDoc->m_annotations[m_rowRecords[row]]);
    m_details.SetWindowText(text);
}

void CEcgInfoBar::OnDicomInfo()
{
    m_dumpDlg.m_pDoc = m_pDoc;
    m_dumpDlg.SetOwnerWindow(GetDockingFrame());
    m_dumpDlg.DoModal();
}

void CEcgInfoBar::OnAnnotationChanged() { ShowDetails(); }

void CEcgInfoBar::OnIndexChanged()
{
    const int row = m_index.GetCaretIndex();
    if (row < 0)
        return;
    const BOOL selected = m_index.GetSel(row) > 0;
    for (CListBox* list : {&m_qrsOnset, &m_qrsOffset, &m_tOffset, &m_pOnset, &m_pOffset})
        if (row < list->GetCount())
            list->SetSel(row, selected);
}

void CEcgInfoBar::OnUpdateDicomInfo(CCmdUI* ui) { ui->Enable(m_bDicomInfo != 0); }

void CEcgInfoBar::OnUpdateBitLine(CCmdUI* ui) { ui->Enable(m_bBitLine != 0); }

void CEcgInfoBar::OnUpdateAlways(CCmdUI* ui) { ui->Enable(TRUE); }
