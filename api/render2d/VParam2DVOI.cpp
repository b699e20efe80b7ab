// The VOI choices a frame's DICOM header offers, as entries of the presentation-state record
// that the windowing lists and applies.
#include "api/render2d/VParam2D.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/DicomTextValues.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"

#include <cmath>
#include <vector>

namespace vparam2dvoi {

constexpr unsigned long kWindowCenter = 0x00281050;
constexpr unsigned long kWindowWidth = 0x00281051;
constexpr unsigned long kWindowExplanation = 0x00281055;
constexpr unsigned long kVOILUTSequence = 0x00283010;
constexpr unsigned long kFrameVOILUTSequence = 0x00289132;

struct Triple {
    CString explanation;
    int centre;
    int width;
};

// Explanation, centre and width taken in step, up to the first missing value.
std::vector<Triple> TriplesOf(CDcmObjectCommon* header)
{
    const std::vector<CString> explanations = DicomTextValues(header, kWindowExplanation);
    const std::vector<CString> centres = DicomTextValues(header, kWindowCenter);
    const std::vector<CString> widths = DicomTextValues(header, kWindowWidth);
    std::vector<Triple> triples;
    for (size_t i = 0; i < explanations.size() && i < centres.size() && i < widths.size(); ++i) {
        if (centres[i].IsEmpty() || widths[i].IsEmpty())
            break;
        const double centre = std::wcstod(static_cast<const wchar_t*>(centres[i]), nullptr);
        const double width = std::wcstod(static_cast<const wchar_t*>(widths[i]), nullptr);
        triples.push_back(
            Triple{explanations[i], static_cast<int>(std::lround(centre)), static_cast<int>(std::lround(width))});
    }
    return triples;
}

void AppendTriples(std::vector<GSPS_VOILUT>& list, const std::vector<Triple>& triples)
{
    for (const Triple& triple : triples) {
        GSPS_VOILUT entry;
        entry.nWindowCenter = triple.centre;
        entry.nWindowWidth = triple.width;
        entry.strExplanation = triple.explanation;
        list.push_back(std::move(entry));
    }
}

} // namespace vparam2dvoi

void CVParam2D::AppendHeaderVOI(CDcmObject* header, bool withSwitch)
{
    std::vector<GSPS_VOILUT>& list = m_gsps->m_voiLuts;
    const std::vector<vparam2dvoi::Triple> triples = vparam2dvoi::TriplesOf(header);
    CDcmItem item(1);
    bool sequence = false;
    for (DCMRESULT read = header->GetValue(vparam2dvoi::kVOILUTSequence, &item); read == DCM_SUCCESS;
         read = header->GetNextValue(vparam2dvoi::kVOILUTSequence, &item)) {
        sequence = true;
        if (withSwitch) {
            int onOff = Get2DPropertyVOIOnOff();
            m_windowing->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kWindowUseVOI, GetComponentID()), &onOff,
                                  nullptr);
        }
        GSPS_VOILUT entry;
        if (m_windowing->MakeVOITable(&item, &entry, list.empty() ? 1 : 0) == 0)
            continue;
        for (const vparam2dvoi::Triple& triple : triples)
            if (triple.explanation == entry.strExplanation) {
                entry.nWindowCenter = triple.centre;
                entry.nWindowWidth = triple.width;
                break;
            }
        list.push_back(std::move(entry));
    }
    if (!sequence)
        vparam2dvoi::AppendTriples(list, triples);
}

int CVParam2D::ReadVOIFromHeader(CDcmObject* header)
{
    if (header == nullptr || !m_gsps)
        return 0;
    m_gsps->m_voiLuts.clear();
    AppendHeaderVOI(header, true);
    return static_cast<int>(m_gsps->m_voiLuts.size());
}

int CVParam2D::ReadFrameVOI(CDcmObject* header, CVDataFrameInfo* frame)
{
    if (header == nullptr || frame == nullptr || !m_gsps)
        return 0;
    std::vector<GSPS_VOILUT>& list = m_gsps->m_voiLuts;
    list.clear();
    CDcmItem item(1);
    const bool found = frame->GetEnhancedSequenceValue(header, vparam2dvoi::kFrameVOILUTSequence, &item) == DCM_SUCCESS;
    GSPS_VOILUT entry;
    if (found && m_windowing->MakeVOITable(&item, &entry, 1) != 0)
        list.push_back(std::move(entry));
    else if (found)
        vparam2dvoi::AppendTriples(list, vparam2dvoi::TriplesOf(&item));
    else
        vparam2dvoi::AppendTriples(list, vparam2dvoi::TriplesOf(header));
    return static_cast<int>(list.size());
}

int CVParam2D::MakeVOIForBookmark(CVDataInstanceInfo* instance)
{
    if (instance == nullptr)
        return -1;
    CLImage* image = instance->GetImageData();
    CDcmObject* header = image != nullptr ? image->GetDcmObject() : nullptr;
    if (header == nullptr) {
        instance->ReleaseImageData();
        return -1;
    }
    if (m_gsps) {
        AppendHeaderVOI(header, false);
        m_windowing->LoadVOITable(m_gsps.get());
    }
    instance->ReleaseImageData();
    return 2;
}
