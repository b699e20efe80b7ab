#include "ecg/VyxREDocument.h"

#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREPage_FS.h"
#include "ecg/VyxREPage_Fukuda.h"
#include "ecg/VyxREPage_Fukuda_Viewer.h"
#include "ecg/VyxREPage_GE.h"
#include "ecg/VyxREPage_Muse.h"
#include "ecg/VyxREPage_Philips.h"
#include "ecg/VyxREPage_Vyx.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(VyxREDocument, Tolvask_Document)

namespace vyx_re_document {

using PageMaker = VyxREPage* (*)(unsigned pageNumber, Tolvask_Document* document);

template <typename Layout>
VyxREPage* MakeLayoutPage(unsigned pageNumber, Tolvask_Document* document)
{
    return new Layout(pageNumber, document);
}

constexpr PageMaker MakeVyxPage = MakeLayoutPage<VyxREPage_Vyx>;
constexpr PageMaker MakeFSPage = MakeLayoutPage<VyxREPage_FS>;
constexpr PageMaker MakeFukudaPage = MakeLayoutPage<VyxREPage_Fukuda>;
constexpr PageMaker MakeFukudaViewerPage = MakeLayoutPage<VyxREPage_Fukuda_Viewer>;
constexpr PageMaker MakeGEPage = MakeLayoutPage<VyxREPage_GE>;
constexpr PageMaker MakeMusePage = MakeLayoutPage<VyxREPage_Muse>;
constexpr PageMaker MakePhilipsPage = MakeLayoutPage<VyxREPage_Philips>;

constexpr int kNoExtraPage = -1;
constexpr int kMaxDesignPages = 4;

// One stock design: its name, the maker of its layout class, the layout types of its ordinary pages and of its extra page.
struct VyxStockDesign {
    const wchar_t* name;
    PageMaker make;
    int pageCount;
    int types[kMaxDesignPages];
    int extraType;
};

const VyxStockDesign kStockDesigns[] = {
    {L"Vyx 12Ch", MakeVyxPage, 1, {0}, 0},
    {L"Vyx 6Ch", MakeVyxPage, 1, {1}, 1},
    {L"Vyx 3Ch", MakeVyxPage, 1, {2}, 2},
    {L"Vyx 3Ch+1Rh", MakeVyxPage, 1, {3}, 3},
    {L"Vyx 3Ch+3Rh", MakeVyxPage, 1, {4}, 4},
    {L"FreeStyle 12Ch", MakeFSPage, 1, {0}, kNoExtraPage},
    {L"FreeStyle 12Ch 2Pg", MakeFSPage, 2, {1, 2}, kNoExtraPage},
    {L"FreeStyle 12Ch 4Pg", MakeFSPage, 4, {3, 4, 5, 6}, kNoExtraPage},
    {L"FreeSytle 6Ch", MakeFSPage, 1, {7}, kNoExtraPage},
    {L"FreeSytle 6Ch+1Rh", MakeFSPage, 1, {8}, kNoExtraPage},
    {L"FreeSytle 3Ch+1Rh", MakeFSPage, 1, {9}, kNoExtraPage},
    {L"FreeSytle 3Ch+3Rh", MakeFSPage, 1, {10}, kNoExtraPage},
    {L"Fukuda 2 by helf", MakeFukudaPage, 1, {0}, kNoExtraPage},
    {L"Fukuda 2 by half[Viewer]", MakeFukudaViewerPage, 1, {0}, 0},
    {L"GE 2by 10s", MakeGEPage, 2, {0, 1}, 6},
    {L"GE 4by 10s", MakeGEPage, 4, {2, 3, 4, 5}, 6},
    {L"GE 2by 5s", MakeGEPage, 1, {6}, 6},
    {L"GE 2by 5s 1Rh", MakeGEPage, 1, {7}, 7},
    {L"GE 4by 2.5s 1Rh", MakeGEPage, 1, {8}, 8},
    {L"GE 4by 2.5s 3Rh", MakeGEPage, 1, {9}, 9},
    {L"GE Muse 2by 10s", MakeMusePage, 2, {0, 1}, 6},
    {L"GE Muse 4by 10s", MakeMusePage, 4, {2, 3, 4, 5}, 6},
    {L"GE Muse 2by 5s", MakeMusePage, 1, {6}, 6},
    {L"GE Muse 2by 5s 1Rh", MakeMusePage, 1, {7}, 7},
    {L"GE Muse 4by 2.5s 1Rh", MakeMusePage, 1, {8}, 8},
    {L"GE Muse 4by 2.5s 3Rh", MakeMusePage, 1, {9}, 9},
    {L"Philips 12X1", MakePhilipsPage, 1, {0}, 1},
    {L"Philips 6X2", MakePhilipsPage, 1, {1}, 1},
    {L"Philips 3X4", MakePhilipsPage, 1, {2}, 2},
    {L"Philips 3X4+1Rh", MakePhilipsPage, 1, {3}, 3},
    {L"Philips 3X4+3Rh", MakePhilipsPage, 1, {4}, 4},
};

constexpr unsigned kStockDesignCount = sizeof(kStockDesigns) / sizeof(kStockDesigns[0]);
constexpr unsigned kDefaultDesign = 3;

int CeilDivide(int lines, int perPage) { return (lines + perPage - 1) / perPage; }

}  // namespace vyx_re_document

VyxREDocument::VyxREDocument(VyxLog* parent, int inheritPrefix, const wchar_t* name)
    : Tolvask_Document(parent, inheritPrefix, name)
{
    __TOLVASK_DOCUMENT_HEADER header;
    header.strID = L"Tolvask_RE1001";
    header.strType = L"RE";
    header.strVersion = L"1.0.0.1";
    header.strAuthor = L"TESSARIN Co.,Ltd.";
    header.strTitle = L"Untitled";
    header.strLanguage = L"English";
    SetHeader(header);
}

VyxREDocument::~VyxREDocument() = default;

unsigned VyxREDocument::GetStockDesignCount() { return vyx_re_document::kStockDesignCount; }

int VyxREDocument::GetStockDesignInfo(int index, CString& name, unsigned& id)
{
    if (index < 0 || index >= static_cast<int>(vyx_re_document::kStockDesignCount))
        return 0;
    name = vyx_re_document::kStockDesigns[index].name;
    id = static_cast<unsigned>(index);
    return 1;
}

int VyxREDocument::isValidDesignID(unsigned id) { return id < vyx_re_document::kStockDesignCount ? 1 : 0; }

unsigned VyxREDocument::GetDefaultDesignID() { return vyx_re_document::kDefaultDesign; }

int VyxREDocument::SelectStockDesign(unsigned id)
{
    using namespace vyx_re_document;
    // Checked before the pages go: a refused id leaves the shown design as it was.
    if (!isValidDesignID(id))
        return 0;
    const VyxStockDesign& design = kStockDesigns[id];
    Close();
    for (int i = 0; i < design.pageCount; ++i) {
        VyxREPage* page = design.make(static_cast<unsigned>(i), this);
        page->InitPage(design.types[i], 0);
        AddPage(page);
    }
    if (design.extraType != kNoExtraPage) {
        VyxREPage* extra = design.make(1, this);
        extra->InitPage(design.extraType, 1);
        SetExtraPage(extra);
    }
    return 1;
}

void VyxREDocument::SelectDefaultDesign() { SelectStockDesign(vyx_re_document::kDefaultDesign); }

template <typename Step>
void VyxREDocument::ForEachReportPage(Step step)
{
    const int count = static_cast<int>(GetPageCount(1));
    for (int i = 0; i < count; ++i)
        if (auto* page = DYNAMIC_DOWNCAST(VyxREPage, GetPage(i)))
            step(*page);
    if (auto* extra = DYNAMIC_DOWNCAST(VyxREPage, GetExtraPage()))
        step(*extra);
}

void VyxREDocument::EnableOverlayMode(int enable, Gdiplus::Color color)
{
    ForEachReportPage([&](VyxREPage& page) { page.EnableOverlayMode(enable, color); });
}

void VyxREDocument::SetWaveAccessory(VYX_ECG_SEPARATOR_STYLE separator, VYX_ECG_GAIN_STYLE gain,
                                     VYX_ECG_GAIN_DISPLAY display)
{
    ForEachReportPage([&](VyxREPage& page) {
        page.SetSepStyle(separator);
        page.SetGainStyle(gain);
        page.SetGainDisplay(display);
    });
}

void VyxREDocument::SetPageSetting(VyxREPage_Setting& setting)
{
    ForEachReportPage([&](VyxREPage& page) { page.SetPageSetting(setting); });
}

Tolvask_Page* VyxREDocument::CreatePage(const wchar_t*) { return new VyxREPage(0, this); }

int VyxREDocument::Copy(Tolvask_Document* source, int refresh)
{
    if (auto* report = DYNAMIC_DOWNCAST(VyxREDocument, source); report && report != this) {
        m_DisplayInfo = report->m_DisplayInfo;
        m_nExtraDiagnosisStart = report->m_nExtraDiagnosisStart;
        m_fWaveDuration = report->m_fWaveDuration;
    }
    return Tolvask_Document::Copy(source, refresh);
}

void VyxREDocument::OnGDIDocument_PrepareDataSource(Tolvask_DataSource* source)
{
    if (auto* report = DYNAMIC_DOWNCAST(VyxREDataSource, source))
        report->SetDisplayInfo(m_DisplayInfo);
}

void VyxREDocument::OnGDIDocument_RefreshPageData(Tolvask_DataSource* source)
{
    int count = 0;
    if (auto* report = DYNAMIC_DOWNCAST(VyxREDataSource, source)) {
        count = report->GetCurrentDiagnosisCount();
        m_fWaveDuration = report->GetWaveDuration();
    }
    int start = 0;
    const int pages = static_cast<int>(GetPageCount(1));
    for (int i = 0; i < pages; ++i) {
        auto* page = DYNAMIC_DOWNCAST(VyxREPage, GetPage(i));
        if (!page)
            continue;
        page->SetFullWaveSeconds(m_fWaveDuration);
        page->EnableTenSecondMode(m_bTenSecond);
        page->SetDisplayInfo(m_DisplayInfo);
        page->RefreshData(source, i + 1);
        page->RefreshWaveObj();
        if (count > 0) {
            page->SetDiagnosisStartIndex(start);
            start += page->GetDiagnosisDispCount();
        }
    }
    m_nExtraDiagnosisStart = start;
    Tolvask_Document::OnGDIDocument_RefreshPageData(source);
}

int VyxREDocument::OnGDIDocument_CalculateExtraPageCount(Tolvask_DataSource* source)
{
    auto* report = DYNAMIC_DOWNCAST(VyxREDataSource, source);
    auto* extra = DYNAMIC_DOWNCAST(VyxREPage, GetExtraPage());
    if (!report || !report->GetREFile() || !extra)
        return 0;
    int a = report->GetCurrentDiagnosisCount(VYX_ECG_DIAGNOSIS_DIAGNOSES);
    int b = report->GetCurrentDiagnosisCount(VYX_ECG_DIAGNOSIS_CONFIRMED);
    const int pages = static_cast<int>(GetPageCount(1));
    for (int i = 0; i < pages && (a > 0 || b > 0); ++i) {
        auto* page = DYNAMIC_DOWNCAST(VyxREPage, GetPage(i));
        if (!page)
            continue;
        const int n = page->GetDiagnosisDispCount();
        if (!page->IsMergedDiagnosis()) {
            a -= n;
            b -= n;
        } else if (a > 0) {
            a -= n;
            if (a < 0)
                b += a;  // the lines left on the page take confirmed diagnoses
        } else {
            b -= n;
        }
    }
    const int left = std::max(a, 0);
    const int confirmed = std::max(b, 0);
    const int perPage = extra->GetDiagnosisDispCount();
    // An extra page that shows no lines cannot take the rest: no extra page is used.
    if (left + confirmed <= 0 || perPage <= 0)
        return 0;
    return extra->IsMergedDiagnosis() ? vyx_re_document::CeilDivide(left + confirmed, perPage)
                                      : vyx_re_document::CeilDivide(std::max(left, confirmed), perPage);
}

void VyxREDocument::OnGDIDocument_PrepareExtraPage(Tolvask_DataSource* source, Tolvask_Page* extraPage, int,
                                                   int extraIndex)
{
    auto* page = DYNAMIC_DOWNCAST(VyxREPage, extraPage);
    if (!page || !source)
        return;
    page->SetFullWaveSeconds(m_fWaveDuration);
    page->RefreshDiagnosis(source, extraIndex * page->GetDiagnosisDispCount() + m_nExtraDiagnosisStart);
}

void VyxREDocument::OnGDIDocument_PreparePrinting(int, int) {}
