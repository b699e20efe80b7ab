/*
 * Builds the single series of a case by constructing the real studies from the case XML and then
 * listing one copy per real instance. The constructor fixes the order: series attributes and UID,
 * then BuildSubStudies, then GatherInstances, and last the counts and the SOP index, which depend
 * on the finished list. The sub-studies own the real series, while the series' instance list owns
 * the copies. Counts and structured-report lookups go past the copies to the sub-studies, and
 * WritePSInfo carries presentation states from the copies back to the originals before the studies
 * write.
 */
#include "api/study/VDataVirtualSeriesInfo.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "api/host/IVLoader.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataKOSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <cwchar>

namespace vdatavirtualseries {

constexpr unsigned long kPrimaryAnatomicStructureSequence = 0x00082228;
constexpr unsigned long kCodeValue = 0x00080100;
constexpr wchar_t kIntraoralClass[] = L"1.2.840.10008.5.1.4.1.1.1.3";

// BodyPartFromToothCodes yields only FMX12 or FMX18 of these, so FMX22 has to come from the real
// series itself.
bool IsFullMouthBodyPart(const CString& bodyPart)
{
    return bodyPart == L"FMX18" || bodyPart == L"FMX12" || bodyPart == L"FMX22";
}

// A new UID with the series number as its last component when there is room for it.
CString SeriesUID(const CString& seriesNo)
{
    CString uid = CDcmUIDGenerator().Generate();
    // The extra 1 counts the dot: a 60-character UID with series number "12" needs 63 characters.
    // If the sum exceeds kMaxLength, or the number is empty, the generated UID is returned as it
    // is.
    if (!seriesNo.IsEmpty() && uid.GetLength() + 1 + seriesNo.GetLength() <= CDcmUIDGenerator::kMaxLength)
        uid += L"." + seriesNo;
    return uid;
}

} // namespace vdatavirtualseries

CVDataVirtualSeriesInfo::CVDataVirtualSeriesInfo(IXMLDOMNodePtr caseNode, CVDataStudyInfo* virtualStudy,
                                                 int openType)
{
    CVSeriesInstances& instances = Instances();
    CVSeriesAttributes& attributes = Attributes();
    // Held to the end of the constructor, so code that takes the same mutex meets the list, its
    // counts and its index only when they agree.
    Lock lock(instances.Mutex());
    SetParentStudy(virtualStudy);
    State().SetStatus(0);
    instances.NewSOPIndex();
    if (virtualStudy != nullptr)
        attributes.SetStudyUID(virtualStudy->GetStudyUID());
    if (caseNode) {
        if (openType == 2) {
            // For type 2 only this fixed number is set, so the UID below ends in ".1" when there
            // is room; modality and description are not read from the case.
            attributes.SetSeriesNo(L"1");
        } else {
            attributes.SetSeriesNo(GetChildText(caseNode, L"series_no"));
            attributes.SetModality(GetChildText(caseNode, L"modality"));
            attributes.SetSeriesDescription(GetChildText(caseNode, L"series_desc"));
            attributes.SetBodyPart(GetChildText(caseNode, L"bodypart"));
        }
        attributes.SetSeriesUID(vdatavirtualseries::SeriesUID(attributes.GetSeriesNO()));
        attributes.SetOriginalSeriesUID(attributes.GetSeriesUID(0));
        BuildSubStudies(caseNode, openType);
        GatherInstances();
    }
    instances.SetInstanceCount(instances.GetListedCount());
    instances.CalcConcateImageCount();
    instances.BuildSOPIndexFrom(0);
    State().SetKeyObject(0);
}

CVDataVirtualSeriesInfo::~CVDataVirtualSeriesInfo()
{
    // The copies go before the studies whose series they name as parents.
    CVSeriesInstances::Owned copies;
    // Both locals outlive the locked block: the contents are moved out under the mutex and
    // destroyed after its release, so no copy or study is torn down while the lock is held.
    std::vector<std::unique_ptr<CVDataStudyInfo>> studies;
    {
        CVSeriesInstances& instances = Instances();
        Lock lock(instances.Mutex());
        copies = instances.TakeAll();
        studies.swap(m_subStudies);
        instances.SetInstanceCount(0);
        instances.SetShownImageCount(0);
    }
    // Cleared explicitly because locals are destroyed in reverse order of declaration, which would
    // take the studies before the copies.
    copies.clear();
    studies.clear();
}

void CVDataVirtualSeriesInfo::BuildSubStudies(IXMLDOMNodePtr caseNode, int openType)
{
    IXMLDOMNodeListPtr studies = SelectNodes(caseNode, L"study");
    for (long s = 0; studies && s < studies->Getlength(); ++s) {
        IXMLDOMNodePtr studyNode = studies->Getitem(s);
        // In a type 2 case each study gets its own type: "p" in ver gives 1, another or missing
        // value gives 2. Other types are passed on unchanged.
        const int type = openType == 2 ? (GetAttributeText(studyNode, L"ver") == L"p" ? 1 : 2) : openType;
        auto study = std::make_unique<CVDataStudyInfo>(studyNode, type);
        // Plain series are added before key object series, whatever their order in the XML. An
        // element without modality text matches neither query, since an XPath comparison with an
        // empty node set is false.
        IXMLDOMNodeListPtr plain = SelectNodes(studyNode, L"series[modality/text() !='KO']");
        for (long i = 0; plain && i < plain->Getlength(); ++i) {
            // The unique_ptr gives up the series only when AddSeries returns nonzero; otherwise
            // the series is freed at the end of this pass.
            auto series = std::make_unique<CVDataSeriesInfo>(plain->Getitem(i), study.get(), type, CString(), 0);
            // One multi-frame series marks the whole case, even if the study then refuses that
            // series.
            if (series->IsMultiFrameSeries() != 0)
                SetMultiFrameFlag(1);
            // A series the study does not take (none of its instances, a duplicate) goes.
            if (series->GetInstanceCount() > 0 && study->AddSeries(series.get(), 0) != 0)
                series.release();
        }
        IXMLDOMNodeListPtr keys = SelectNodes(studyNode, L"series[modality/text() ='KO']");
        for (long i = 0; keys && i < keys->Getlength(); ++i) {
            auto series = std::make_unique<CVDataKOSeriesInfo>(keys->Getitem(i), study.get());
            if (study->AddSeries(series.get(), 0) != 0)
                series.release();
        }
        // Looked up only now that both kinds are added, because for type 3 the first instance of
        // series 0 supplies the study's header.
        CVDataSeriesInfo* first = study->GetSeriesInfo(0);
        if (openType == 3 && first != nullptr && first->GetInstanceInfo(0) != nullptr)
            if (CDcmObject* header =
                    first->GetInstanceInfo(0)->Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader))
                study->ParseStudyDICOMDIRInfo(header);
        m_subStudies.push_back(std::move(study));
    }
}

// The two digits after "T-54" decide: "T-54610" gives 61, above 59, hence FMX12, while "T-54510"
// gives 51 and FMX18. A null header, or one without such a code, leaves the given body part.
CString CVDataVirtualSeriesInfo::BodyPartFromToothCodes(CDcmObject* header, const CString& bodyPart)
{
    CString result = bodyPart;
    if (header == nullptr)
        return result;
    CDcmItem item(1);
    CString code;
    for (DCMRESULT read = header->GetValue(vdatavirtualseries::kPrimaryAnatomicStructureSequence, &item);
         read == DCM_SUCCESS; read = header->GetNextValue(vdatavirtualseries::kPrimaryAnatomicStructureSequence, &item)) {
        if (item.GetValue(vdatavirtualseries::kCodeValue, code) != DCM_SUCCESS)
            continue;
        code.Trim();
        if (code.Left(4) != L"T-54")
            continue;
        const CString digits = code.Mid(4, 2);
        // Characters that do not start a number read as 0 and so lead to FMX18.
        result = std::wcstol(digits.GetString(), nullptr, 10) > 59 ? L"FMX12" : L"FMX18";
    }
    return result;
}

void CVDataVirtualSeriesInfo::GatherInstances()
{
    CVSeriesInstances& instances = Instances();
    // Runs on across series and studies: after a series of 3 instances, the first of the next
    // series gets 3. Null instances use up no index, so the numbering has no gaps.
    int index = 0;
    instances.SetShownImageCount(0);
    for (const auto& study : m_subStudies) {
        for (int s = 0; s < study->GetSeriesCount(); ++s) {
            CVDataSeriesInfo* real = study->GetSeriesInfo(s);
            for (int i = 0; real != nullptr && i < real->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* source = real->GetInstanceInfo(i);
                if (source == nullptr)
                    continue;
                auto copy = std::make_unique<CVDataInstanceInfo>(source, real, index, 0, 0);
                copy->Identity().SetVirtualSeriesInfo(this);
                // Starts again from the real series' body part, so a tooth-code result from an
                // earlier instance does not carry over. The last instance gathered therefore
                // decides the body part and the bite-wing value, while one intraoral instance is
                // enough to set the FMX type.
                SetBodyPart(real->GetBodyPart());
                // The header is requested only when the series does not already name a full-mouth
                // set, which saves a loader request per instance.
                if (!vdatavirtualseries::IsFullMouthBodyPart(GetBodyPart()))
                    SetBodyPart(BodyPartFromToothCodes(source->Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader),
                                                       GetBodyPart()));
                if (real->GetModality() == L"IO" || copy->Identity().GetSOPClassUID() == vdatavirtualseries::kIntraoralClass)
                    SetFMXType(1);
                Set3BiteWing(real->Get3BiteWing());
                copy->Attributes().AppendOverlayBitPositions(source->Attributes().GetOverlayBitPositions());
                instances.ListOwn(std::move(copy));
                instances.SetShownImageCount(instances.GetShownImageCount() + 1);
                ++index;
            }
        }
    }
}

CVDataStudyInfo* CVDataVirtualSeriesInfo::GetSubStudy(int index) const
{
    return index >= 0 && index < GetSubStudyCount() ? m_subStudies[static_cast<size_t>(index)].get() : nullptr;
}

int CVDataVirtualSeriesInfo::GetViewedFrameCount() const
{
    int count = 0;
    for (const auto& study : m_subStudies)
        count += study->GetViewedFrameCount();
    return count;
}

int CVDataVirtualSeriesInfo::GetNumOfSRSeries() const
{
    int count = 0;
    for (const auto& study : m_subStudies)
        count += study->GetNumOfSRSeries();
    return count;
}

CVDataSeriesInfo* CVDataVirtualSeriesInfo::GetSRSeriesInfoByIndex(int index) const
{
    if (index < 0)
        return nullptr;
    for (const auto& study : m_subStudies) {
        if (index < study->GetNumOfSRSeries())
            return study->GetSRSeriesInfoByIndex(index);
        // Turns the case-wide index into one local to the next study: with 2 and 3 report series,
        // index 3 becomes 1 in the second study.
        index -= study->GetNumOfSRSeries();
    }
    return nullptr;
}

int CVDataVirtualSeriesInfo::WritePSInfo(IXMLDOMNodePtr parent)
{
    for (const auto& study : m_subStudies) {
        for (int s = 0; s < study->GetSeriesCount(); ++s) {
            CVDataSeriesInfo* real = study->GetSeriesInfo(s);
            if (real == nullptr)
                continue;
            real->SetPSUpdatedFlag(1);
            for (int i = 0; i < real->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = real->GetInstanceInfo(i);
                if (instance == nullptr)
                    continue;
                // The first listed copy with the same SOP instance UID wins, and a real instance
                // without a copy keeps its state. All series of a study must be through this loop
                // before that study writes.
                for (CVDataInstanceInfo* copy : Instances().Listed()) {
                    if (copy != nullptr && copy->GetSOPInstanceUID() == instance->GetSOPInstanceUID()) {
                        instance->CopyPSInfo(copy);
                        break;
                    }
                }
            }
        }
        study->WritePSInfo(parent);
    }
    return 2;
}
