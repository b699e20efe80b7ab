// The record of one series of a study. Its parts hold what it knows: the texts
// (seriesinfo/attributes), how it is shown (seriesinfo/state), its instances in display order
// under a re-entrant lock with the index from SOP instance UID to list position
// (seriesinfo/instances), the two groupings of repeated passes over the same slice positions
// (seriesinfo/sequences) and the series combined into it (seriesinfo/combination). The record
// answers the operations most callers need itself and hands out the parts for the rest.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/study/seriesinfo/attributes/VSeriesAttributes.h"
#include "api/study/seriesinfo/combination/VSeriesCombination.h"
#include "api/study/seriesinfo/instances/VSeriesInstances.h"
#include "api/study/seriesinfo/sequences/VSeriesSequences.h"
#include "api/study/seriesinfo/state/VSeriesState.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <mutex>
#include <vector>

class CDcmObject;
class CVDataInstanceInfo;
class CVDataStudyInfo;
struct _CALLERID;

class CORBANT_EXPORT CVDataSeriesInfo {
public:
    CVDataSeriesInfo();
    // From a worklist "series" element.
    CVDataSeriesInfo(IXMLDOMNodePtr seriesNode, CVDataStudyInfo* study, int openMode, CString onlyInstanceUID,
                     int skipMultiFrameInstances);
    // From Part 10 files; files that cannot be read as DICOM are left out.
    CVDataSeriesInfo(CString* filePaths, int fileCount, CVDataStudyInfo* study);
    CVDataSeriesInfo(const CVDataSeriesInfo&) = delete;
    CVDataSeriesInfo& operator=(const CVDataSeriesInfo&) = delete;
    virtual ~CVDataSeriesInfo();

    virtual CString GetSeriesUID(int original, int index);
    virtual CString GetRealModality() { return m_attributes.GetModality(); }

    // The parts.
    CVSeriesAttributes& Attributes() { return m_attributes; }
    const CVSeriesAttributes& Attributes() const { return m_attributes; }
    CVSeriesState& State() { return m_state; }
    const CVSeriesState& State() const { return m_state; }
    CVSeriesInstances& Instances() { return m_instances; }
    const CVSeriesInstances& Instances() const { return m_instances; }
    CVSeriesSequences& Sequences() { return m_sequences; }
    const CVSeriesSequences& Sequences() const { return m_sequences; }

    // Adding the worklist's later instances and refreshing the listed ones.
    int CreateInstance(IXMLDOMNodePtr seriesNode, int openMode);
    void RefreshSeriesInfo(IXMLDOMNodePtr seriesNode);

    // Instances.
    CVDataInstanceInfo* GetInstanceInfo(int index) { return m_instances.GetInstanceInfo(index); }
    CVDataInstanceInfo* GetInstanceInfo(CString sopInstanceUID) { return m_instances.GetInstanceInfo(sopInstanceUID); }
    int GetInstanceCount() const { return m_instances.GetInstanceCount(); }
    int GetConcateImageCount() const { return m_instances.GetConcateImageCount(); }
    int GetViewedFrameCount() { return m_instances.GetViewedFrameCount(); }
    // Lists the instance; it is owned here only when its parent series is this one.
    void AddInstance(CVDataInstanceInfo* instance) { m_instances.AddInstance(instance); }
    // The removals drop the series' half-resolution volume and its sequences as well.
    void RemoveMultiFrameInstanceInfo();
    void RemoveInstanceInfoExpectParam(CVDataInstanceInfo* keep);
    void RemoveInstanceInfoAll();
    int UnloadInstanceMemory() { return m_instances.UnloadInstanceMemory(); }
    void CalcConcateImageCount() { m_instances.CalcConcateImageCount(); }
    int SortInstanceByOrdinal() { return m_instances.SortInstanceByOrdinal(); }
    int GetMinOrdinal() const { return m_instances.GetMinOrdinal(); }
    int SetMinOrdinal() { return m_instances.SetMinOrdinal(); }
    int IsNonImageSeries() { return m_instances.IsNonImageSeries(m_attributes.GetModality()); }
    int Is3DPossible() const;

    // Combined series: ownership passes to this series.
    void AddSeries(CVDataSeriesInfo* series) { m_combination.AddSeries(series); }
    // A combined series that another series owns: listed here, never deleted here.
    void AddSeriesReference(CVDataSeriesInfo* series) { m_combination.AddSeriesReference(series); }
    int GetCombineSeriesCount() const { return m_combination.GetCombineSeriesCount(); }
    CVDataSeriesInfo* GetCombinedSeriesInfo(int index) { return m_combination.GetCombinedSeriesInfo(index); }

    // Attributes.
    CVDataStudyInfo* GetParentStudy() const { return m_attributes.GetParentStudy(); }
    void SetParentStudy(CVDataStudyInfo* study) { m_attributes.SetParentStudy(study); }
    const CString& GetStudyUID() const { return m_attributes.GetStudyUID(); }
    void AddInstanceUID(CString text) { m_attributes.AddInstanceUID(text); }
    CString GetSeriesNO() const { return m_attributes.GetSeriesNO(); }
    const CString& GetModality() const { return m_attributes.GetModality(); }
    void SetModality(CString modality) { m_attributes.SetModality(modality); }
    CString GetSeriesKey() const { return m_attributes.GetSeriesKey(); }
    CString GetSeriesDescription() const { return m_attributes.GetSeriesDescription(); }
    CString GetBodyPart() const { return m_attributes.GetBodyPart(); }
    void SetBodyPart(CString bodyPart) { m_attributes.SetBodyPart(bodyPart); }
    CString GetSeriesLaterality() const { return m_attributes.GetSeriesLaterality(); }
    CString GetSeriesViewPos() const { return m_attributes.GetSeriesViewPos(); }
    CString GetSeriesProtocolName() const { return m_attributes.GetSeriesProtocolName(); }
    CString GetVerifyTime() const { return m_attributes.GetVerifyTime(); }
    int GetKOInfo(CString& title, CString& modifier, CString& observer, CString& description,
                  CString& observationTime) const
    {
        return m_attributes.GetKOInfo(title, modifier, observer, description, observationTime);
    }
    void SetMagneticFieldStrength(CString value) { m_attributes.SetMagneticFieldStrength(value); }
    void SetFrameOfReferenceUID(CString uid) { m_attributes.SetFrameOfReferenceUID(uid); }
    CString GetFrameOfReferenceUID() { return m_attributes.GetFrameOfReferenceUID(); }
    CString GetFMXTemplateType() const { return m_attributes.GetFMXTemplateType(); }
    void SetFMXTemplateType(CString type) { m_attributes.SetFMXTemplateType(type); }
    int GetSeriesIndex(int original);
    CString GetDICOMSavePath();
    // The texts go to target, which gets a fresh SOP index; 0 without a target.
    int CopyStringData(CVDataSeriesInfo* target);

    // How the series is shown.
    int ModifyStatus(int clearBits, int setBits) { return m_state.ModifyStatus(clearBits, setBits); }
    int IsOpenedSeries() const { return m_state.IsOpenedSeries(); }
    int IsKOSeries() const { return m_state.IsKOSeries(); }
    int IsMultiFrameSeries() const { return m_state.IsMultiFrameSeries(); }
    void SetMultiFrameFlag(int flag) { m_state.SetMultiFrameFlag(flag); }
    void SetSeriesFoldMode(int mode) { m_state.SetSeriesFoldMode(mode); }
    int IsPSUpdated() const { return m_state.IsPSUpdated(); }
    void SetPSUpdatedFlag(int updated) { m_state.SetPSUpdatedFlag(updated); }
    int IsOrdinalUpdated() const { return m_state.IsOrdinalUpdated(); }
    // Setting it takes the smallest ordinal of the instances anew.
    void SetOrdinalUpdatedFlag(int updated);
    void SetFMXType(int type) { m_state.SetFMXType(type); }
    int IsFMXType() const { return m_state.IsFMXType(); }
    void Set3BiteWing(int flag) { m_state.Set3BiteWing(flag); }
    int Get3BiteWing() const { return m_state.Get3BiteWing(); }

    // Sequences.
    int GetSequenceCount() { return m_sequences.GetSequenceCount(); }
    CString GetSequenceUID(int index) { return m_sequences.GetSequenceUID(index); }
    // The array stays readable for as long as the series lives, also after the sequences
    // are rebuilt.
    CString* GetSequenceRefArr(CString uid, int& count) { return m_sequences.GetSequenceRefArr(uid, count); }
    int ChangeSequenceMode() { return m_sequences.ChangeSequenceMode(); }
    int FindSliceGap(std::vector<CVDataInstanceInfo*>& instances, double* gap)
    {
        return CVSeriesSequences::FindSliceGap(instances, gap);
    }

    // Thumbnails and presentation states.
    void* GetThumbnail(const _CALLERID& caller);
    int ReleaseThumbnail(const _CALLERID& caller);
    int PutGSPSLink(const CString& sopInstanceUID, int first, int second);
    int WritePSInfo(IXMLDOMNodePtr parent);

protected:
    friend class CVDataStudyInfo;
    using Lock = std::lock_guard<std::recursive_mutex>;

    int ReflashSequenceData() { return m_sequences.ReflashSequenceData(); }

private:
    // Declared first: the attributes read instances' headers through it.
    CVSeriesInstances m_instances;
    CVSeriesAttributes m_attributes;
    CVSeriesState m_state;
    CVSeriesSequences m_sequences;
    CVSeriesCombination m_combination;
};
