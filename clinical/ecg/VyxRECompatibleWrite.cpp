/*
 * Writes a report file as a B-type ECG document by filling in the library's XML template. SaveFDA
 * has BuildDocument put the template into a short-lived work file and open it; six Write_ steps
 * then fill the nodes under m_pRoot, and SaveAs writes the result to the target path. The steps
 * take their values from m_pFile and m_nSpeed, which are set before the first of them runs. A
 * failing step ends the save before SaveAs. The pairing of fields with nodes mirrors the Read_
 * steps, so a change on one side needs its counterpart on the other.
 */
#include "ecg/VyxRECompatible.h"

#include "ecg/DraskenLibrary.h"
#include "ecg/DraskenUtil.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREWave.h"
#include "ecg/VyxREWaveInfo.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"
#include "utility/VyxXml.h"

#include "base/FileSystem.h"
#include "base/NewFile.h"
#include "ui/CustomResource.h"

#include <cerrno>
#include <random>

namespace vyxrecompatible_write {

// The owner alone reads and writes the file.
constexpr DWORD kOwnerReadWrite = 0600;

// The number of the XML resource in the library's module. The nodes the steps fill come from it,
// and some steps fail when their parent node is not there.
constexpr UINT kTemplateId = 11006;
// The names written as Channel, in the order of VYX_ECG_LEAD. Each must be one that GetLeadID
// knows, or the reader refuses the record.
const wchar_t* const kShortNames[12] = {L"I",  L"II", L"III", L"aVR", L"aVL", L"aVF",
                                        L"V1", L"V2", L"V3",  L"V4",  L"V5",  L"V6"};

const wchar_t* Text(const _bstr_t& text)
{
    // A _bstr_t without a string converts to a null pointer; an empty text takes its place so that
    // callers can pass the result on or append it. The pointer belongs to the _bstr_t and is valid
    // only as long as that is unchanged.
    const wchar_t* p = text;
    return p ? p : L"";
}

// A private file beside the target: the document is built there, and only the finished save
// replaces the target.
CString WorkPathBeside(LPCTSTR target)
{
    // A bare file name has no directory part, so the work file then goes to the current directory.
    CString dir = VyxGF::ExtractDir(target);
    if (dir.IsEmpty())
        dir = L".";
    VyxGF::AddPathSep(dir);
    std::random_device device;
    CString part;
    // Eight hexadecimal digits from the random device, so that two saves to the same target hardly
    // ever meet in one work file.
    part.Format(L"%08x", static_cast<unsigned>(device()));
    return dir + L"." + VyxGF::ExtractName(target, 1) + L"." + part + L".btype";
}

// The template's bytes into a new file of the owner's only; an errno, or 0 when written.
int WriteTemplate(const CString& path)
{
    const HINSTANCE module = DraskenLibrary::GetResourceModule();
    // The number and the type "XML" together identify the resource; both must agree with the
    // library's resource script.
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kTemplateId), L"XML");
    if (!resource)
        return ENOENT;
    const DWORD size = SizeofResource(module, resource);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    if (!bytes)
        return ENOENT;
    // Cleared first so that a value left by an earlier call is not taken for the cause of this
    // failure.
    errno = 0;
    if (!WriteNewFile(path, bytes, size, vyxrecompatible_write::kOwnerReadWrite))
        return errno ? errno : EIO;
    return 0;
}

} // namespace vyxrecompatible_write

// Opens a fresh copy of the template in xml. The result is 0 when the copy cannot be written or
// opened; the target path serves only to place the work file.
int VyxRECompatible::BuildDocument(VyxXml& xml, LPCTSTR path)
{
    const CString work = vyxrecompatible_write::WorkPathBeside(path);
    const int error = vyxrecompatible_write::WriteTemplate(work);
    if (error) {
        // Logged directly and not through LogEntry: the code is an errno, whose text comes from
        // FormatMsg, while LogEntry looks its codes up in VyxResult.
        SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, error, VyxGF::FormatMsg(static_cast<DWORD>(error)), L"CopyXMLTemplate",
               L"VyxRECompatible", L"VyxRECompatible::SaveFDA", __LINE__, 1);
        return 0;
    }
    // The result is kept so that the work file can be deleted before returning, whether the open
    // succeeded or not. From here on the steps work on xml alone.
    const int opened = xml.Open(work);
    ::DeleteFile(work);
    return opened;
}

int VyxRECompatible::CheckLeadLengths()
{
    const VyxREWaveInfo& waves = m_pFile->m_WaveInfo;
    // Capped at 12, the length of the name table used in the message below. With no lead or a
    // single one there is nothing to compare and the check passes.
    const int leads = waves.nLeadCount < 12 ? waves.nLeadCount : 12;
    for (int i = 1; i < leads; ++i) {
        if (waves.Waves[i].GetSampleCount() == waves.Waves[0].GetSampleCount())
            continue;
        // One count stands for every lead in the document: leads of other lengths would be cut
        // or padded.
        CString detail;
        detail.Format(L"Leads of unequal length : %s has %d samples, %s has %d", vyxrecompatible_write::kShortNames[0],
                      waves.Waves[0].GetSampleCount(), vyxrecompatible_write::kShortNames[i],
                      waves.Waves[i].GetSampleCount());
        LogEntry(Vyx_LOG_ERROR, -208, detail, L"VyxRECompatible::Write_WaveData", __LINE__);
        return 0;
    }
    return 1;
}

int VyxRECompatible::SaveFDA(VyxREFile* file, LPCTSTR path, VYX_ECG_SPEED speed)
{
    const wchar_t* const function = L"VyxRECompatible::SaveFDA";
    // Tested before anything is created, so a null report or an unusable path leaves no work file
    // behind.
    if (!file || !VyxGF::IsValidPathName(path)) {
        LogEntry(Vyx_LOG_ERROR, -101, path ? path : L"", function, __LINE__);
        return 0;
    }
    VyxXml xml(this, 1, L"SaveFDA");
    if (!BuildDocument(xml, path))
        return 0;
    m_pFile = file;
    m_nSpeed = speed;
    // The root comes from the template; the count is asked first, and a missing root ends the save
    // before a step uses it.
    m_pRoot = xml.GetNodeCount2(L"BTypeECG") > 0 ? xml.GetNode2(L"BTypeECG", 0) : IXMLDOMNodePtr();
    if (!m_pRoot) {
        LogEntry(Vyx_LOG_ERROR, -1000, L"BTypeECG", function, __LINE__);
        return 0;
    }
    using Step = int (VyxRECompatible::*)(VyxXml&);
    const struct {
        Step step;
        const wchar_t* section;
    } steps[] = {{&VyxRECompatible::Write_DocumentInfo, L"VyxXMLDocumentInfo"},
                 {&VyxRECompatible::Write_PatientInfo, L"VyxXMLPatientInfo"},
                 {&VyxRECompatible::Write_OrderInfo, L"VyxXMLOrderInfo"},
                 {&VyxRECompatible::Write_StudyInfo, L"VyxXMLStudyInfo"},
                 {&VyxRECompatible::Write_WaveInfo, L"VyxREWaveInfo"},
                 {&VyxRECompatible::Write_WaveData, L"VyxREWave"}};
    for (const auto& s : steps) {
        // Stays 0 when the step throws a _com_error, so that the exception ends the save like a
        // returned 0.
        int done = 0;
        try {
            done = (this->*s.step)(xml);
        } catch (const _com_error&) {
            xml.FlushLog();
        }
        if (!done) {
            // Returning here skips SaveAs: the half-filled document is dropped with xml, and a
            // file already at the target has not been written to.
            VyxXml::SafeRelease(m_pRoot);
            LogEntry(Vyx_LOG_ERROR, -208, s.section, function, __LINE__);
            return 0;
        }
    }
    // The root is let go before the document is saved and closed, so that the member holds no node
    // of a closed document.
    VyxXml::SafeRelease(m_pRoot);
    // The layer saves through a temporary file and a rename: a failed save leaves the old file.
    if (!xml.SaveAs(path)) {
        LogEntry(Vyx_LOG_ERROR, -203, path, function, __LINE__);
        return 0;
    }
    xml.Close();
    return 1;
}

int VyxRECompatible::Write_DocumentInfo(VyxXml& xml)
{
    // Only the institution goes back. The other document fields are constants that
    // Read_DocumentInfo sets by itself.
    xml.SetChildNodeText2(m_pRoot, L"StudyInfo/Record/InstitutionNM",
                          vyxrecompatible_write::Text(m_pFile->m_DocInfo.InstitutionName), 0);
    return 1;
}

int VyxRECompatible::Write_PatientInfo(VyxXml& xml)
{
    using vyxrecompatible_write::Text;
    const VyxXMLPatientInfo& patient = m_pFile->m_PatientInfo;
    const IXMLDOMNodePtr info = xml.GetChildNode2(m_pRoot, L"PatientInfo", 0);
    // PatientInfo must be in the template, as everything below hangs on it; the PatientName block
    // is optional and is skipped when absent.
    if (!info)
        return 0;
    xml.SetChildNodeText2(info, L"PatientID", Text(patient.ID), 0);
    if (const IXMLDOMNodePtr name = xml.GetChildNode2(info, L"PatientName", 0)) {
        xml.SetChildNodeText2(name, L"LastName", Text(patient.Name.Family), 0);
        xml.SetChildNodeText2(name, L"MidName", Text(patient.Name.Middle), 0);
        xml.SetChildNodeText2(name, L"FirstName", Text(patient.Name.Given), 0);
    }
    xml.SetChildNodeText2(info, L"PatientDOB", Text(patient.BirthDate), 0);
    xml.SetChildNodeText2(info, L"PatientSEX", Text(patient.Gender), 0);
    xml.SetChildNodeText2(info, L"PatientAge", Text(patient.Age), 0);
    // Number and unit are written apart. Read_PatientInfo turns to this attribute when the age
    // text has no second word.
    xml.SetChildNodeAttribute2(info, L"PatientAge", L"Unit", Text(patient.AgeUnit), 0);
    xml.SetChildNodeText2(info, L"PatientRace", Text(patient.Race), 0);
    xml.SetChildNodeText2(info, L"ClinicalInfo/Height/Cm", Text(patient.Height), 0);
    xml.SetChildNodeText2(info, L"ClinicalInfo/Weight/Kg", Text(patient.Weight), 0);
    return 1;
}

int VyxRECompatible::Write_OrderInfo(VyxXml& xml)
{
    using vyxrecompatible_write::Text;
    const VyxXMLOrderInfo& order = m_pFile->m_OrderInfo;
    const IXMLDOMNodePtr record = xml.GetChildNode2(m_pRoot, L"StudyInfo/Record", 0);
    if (!record)
        return 0;
    // Department goes to the NM node and room number to the CD node, as Read_OrderInfo takes them.
    // The order's ID, date and time are not written.
    xml.SetChildNodeText2(record, L"OrderRoomNM", Text(order.Department), 0);
    xml.SetChildNodeText2(record, L"OrderRoomCD", Text(order.RoomNumber), 0);
    xml.SetChildNodeText2(record, L"OrderAuthor", Text(order.AuthorName.Full), 0);
    return 1;
}

void VyxRECompatible::WriteInterpretation(VyxXml& xml, const IXMLDOMNodePtr& info)
{
    using vyxrecompatible_write::Text;
    const VyxREExamination& exam = m_pFile->m_Examination;
    const IXMLDOMNodePtr interpretation = xml.GetChildNode2(info, L"Interpretation", 0);
    if (!interpretation)
        return;
    for (int i = 0; i < exam.GetDiagnosisCount(); ++i) {
        _bstr_t statement, comment;
        exam.GetDiagnosis(i, statement, comment);
        // Statements that the template already has are filled first and further ones are added.
        // With one in the template and three diagnoses, number 0 is reused and 1 and 2 are new.
        IXMLDOMNodePtr element = xml.GetChildNode2(interpretation, L"Statement", i);
        if (!element)
            element = xml.AddChildNode2(interpretation, L"Statement", nullptr, i);
        xml.SetChildNodeText2(element, L"Leftstatement", Text(statement), 0);
        // The right text goes in only beside a left text, as the reader drops a statement whose
        // left text is empty.
        if (statement.length() > 0)
            xml.SetChildNodeText2(element, L"Rightstatement", Text(comment), 0);
    }
    xml.SetChildNodeText2(interpretation, L"Severity", Text(exam.Severity), 0);
    xml.SetChildNodeText2(interpretation, L"Mdsignatureline", Text(m_pFile->m_StudyInfo.Status), 0);
    // The physician's confirmed statements are read from here, so they are written here too.
    const int confirmed = exam.GetConfirmedDiagnosisCount();
    // Without confirmed statements no Confirmed_Interpretation block is created.
    if (confirmed == 0)
        return;
    IXMLDOMNodePtr block = xml.GetChildNode2(interpretation, L"Confirmed_Interpretation", 0);
    if (!block)
        block = xml.AddChildNode2(interpretation, L"Confirmed_Interpretation", nullptr, 0);
    for (int i = 0; i < confirmed; ++i) {
        _bstr_t statement;
        exam.GetConfirmedDiagnosis(i, statement);
        xml.AddChildNode2(block, L"Statement", Text(statement), i);
    }
}

int VyxRECompatible::Write_StudyInfo(VyxXml& xml)
{
    using vyxrecompatible_write::Text;
    const VyxXMLStudyInfo& study = m_pFile->m_StudyInfo;
    const IXMLDOMNodePtr info = xml.GetChildNode2(m_pRoot, L"StudyInfo", 0);
    const IXMLDOMNodePtr record = xml.GetChildNode2(info, L"Record", 0);
    // Both nodes are needed: info carries the study's own texts and blocks, record the attributes
    // and the department and room fields.
    if (!info || !record)
        return 0;
    xml.SetChildNodeText2(info, L"StudyUID", Text(study.ID), 0);
    // Date and time are written twice, as nodes here and as attributes of the record below.
    // Read_StudyInfo takes the attributes.
    xml.SetChildNodeText2(info, L"StudyDate", Text(study.Date), 0);
    xml.SetChildNodeText2(info, L"StudyTime", Text(study.Time), 0);
    xml.SetNodeAttribute2(record, L"AcqDate", Text(study.Date));
    xml.SetNodeAttribute2(record, L"AcqTime", Text(study.Time));
    const CString speed = DraskenUtil::GetSpeedString(m_nSpeed, 0);
    // A speed outside the table has an empty text, and 25 stands in for it: a speed value of 7 is
    // written as "25 mm/sec".
    xml.SetNodeAttribute2(record, L"Timegain", (speed.IsEmpty() ? CString(L"25") : speed) + L" mm/sec");
    xml.SetChildNodeText2(record, L"DepartmentCD", Text(study.DeptCode), 0);
    xml.SetChildNodeText2(record, L"DepartmentName", Text(study.Department), 0);
    xml.SetChildNodeText2(record, L"StudyRoomCD", Text(study.RoomCode), 0);
    xml.SetChildNodeText2(record, L"StudyRoomNM", Text(study.RoomNumber), 0);
    xml.SetChildNodeText2(record, L"StudyAuthor", Text(study.AuthorName.Full), 0);
    if (const IXMLDOMNodePtr device = xml.GetChildNode2(info, L"Device", 0)) {
        xml.SetNodeAttribute2(device, L"Manufacturer", Text(study.DeviceInfo.Vendor));
        xml.SetChildNodeText2(device, L"Model", Text(study.DeviceInfo.Model), 0);
        xml.SetChildNodeText2(device, L"Type", Text(study.DeviceInfo.Modality), 0);
        xml.SetChildNodeText2(device, L"DeviceCD", Text(study.DeviceInfo.Code), 0);
        xml.SetChildNodeText2(device, L"SerialNumber", Text(study.DeviceInfo.SerialNo), 0);
    }
    const VyxREExamination& exam = m_pFile->m_Examination;
    // Device and measurements are filled only where the template has the blocks; a missing one
    // does not fail the step.
    if (const IXMLDOMNodePtr m = xml.GetChildNode2(info, L"ShortmeasSegment", 0)) {
        xml.SetChildNodeText2(m, L"Heartrate", Text(exam.HeartRate), 0);
        xml.SetChildNodeText2(m, L"Meanprint", Text(exam.PRInterval), 0);
        xml.SetChildNodeText2(m, L"Meanqrsdur", Text(exam.QRSDuration), 0);
        xml.SetChildNodeText2(m, L"Meanqtint", Text(exam.QTInterval), 0);
        xml.SetChildNodeText2(m, L"Meanqtc", Text(exam.QTCorrected), 0);
        xml.SetChildNodeText2(m, L"Pfrontaxis", Text(exam.PAxis), 0);
        xml.SetChildNodeText2(m, L"Qrsfrontaxis", Text(exam.RAxis), 0);
        xml.SetChildNodeText2(m, L"Tfrontaxis", Text(exam.TAxis), 0);
    }
    WriteInterpretation(xml, info);
    // This text may be the reader's join of Diagnosis and Comment; it goes into Comment as a
    // whole.
    xml.SetChildNodeText2(info, L"Comment", Text(study.Comment), 0);
    return 1;
}

int VyxRECompatible::Write_WaveInfo(VyxXml& xml)
{
    using vyxrecompatible_write::Text;
    const VyxREWaveInfo& waves = m_pFile->m_WaveInfo;
    // Builds the form that Read_WaveInfo takes apart at the tilde and the dash: "60Hz", "0.05" and
    // "150" give "60Hz~ 0.05 - 150".
    const CString band = CString(Text(waves.FilterInfo.AC)) + L"~ " + Text(waves.FilterInfo.HighPass) + L" - " +
                         Text(waves.FilterInfo.LowPass);
    xml.SetChildNodeText2(m_pRoot, L"StudyInfo/SignalBandwidth", band, 0);
    // The limb gain is the overall gain and the chest gain the group gain. The reader picks its
    // decode factors from these two, so they must be the gains that Write_WaveData encodes with.
    xml.SetChildNodeText2(m_pRoot, L"StudyInfo/amplitudegain/overallgain", VyxREWaveInfo::GainToString(waves.nLimbGain),
                          0);
    xml.SetChildNodeText2(m_pRoot, L"StudyInfo/amplitudegain/groupgain", VyxREWaveInfo::GainToString(waves.nChestGain),
                          0);
    return 1;
}

int VyxRECompatible::Write_WaveData(VyxXml& xml)
{
    const VyxREWaveInfo& waves = m_pFile->m_WaveInfo;
    const IXMLDOMNodePtr info = xml.GetChildNode2(m_pRoot, L"StudyInfo", 0);
    // The lengths are compared before any wave node is written, because the document has a single
    // sample count for all its leads.
    if (!info || !CheckLeadLengths())
        return 0;
    // The same cap as in CheckLeadLengths, so that the loop stays within the twelve channel names.
    const int leads = waves.nLeadCount < 12 ? waves.nLeadCount : 12;
    // The sampling rate and amplitude the reader takes, from the recording (its first lead when
    // the recording states none).
    const int rate = waves.nSamplingRate > 0 ? waves.nSamplingRate : waves.Waves[0].nSamplingRate;
    // The recording's amplitude goes first, then that of lead I, then 10, which is also what the
    // reader assumes when none is stated.
    const double amplitude = waves.dAmplitude > 0            ? waves.dAmplitude
                             : waves.Waves[0].dAmplitude > 0 ? waves.Waves[0].dAmplitude
                                                             : 10;
    CString number;
    // Without any known rate 500 is written, the reader's own default, so the node never holds a
    // value the reader would refuse as not above 0.
    number.Format(L"%d", rate > 0 ? rate : 500);
    xml.SetChildNodeText2(m_pRoot, L"WaveInfo/SamplingRate", number, 0);
    number.Format(L"%g", amplitude);
    xml.SetChildNodeText2(m_pRoot, L"WaveInfo/WaveAmplitude", number, 0);
    number.Format(L"%d", leads > 0 ? waves.Waves[0].GetSampleCount() : 0);
    xml.SetChildNodeText2(m_pRoot, L"WaveInfo/TotalSampleCount", number, 0);
    for (int i = 0; i < leads; ++i) {
        // Records of the template are reused by position and missing ones added, so record i holds
        // lead i.
        IXMLDOMNodePtr record = xml.GetChildNode2(info, L"RecordData", i);
        if (!record)
            record = xml.AddChildNode2(info, L"RecordData", nullptr, i);
        if (!record)
            return 0;
        xml.SetChildNodeText2(record, L"Channel", vyxrecompatible_write::kShortNames[i], 0);
        CString data;
        // Numbers 0 to 5 take the limb gain and the rest the chest gain, the same split as in
        // ReadLead. The amplitude passed here counts only for a lead that has none of its own.
        EncodeSeparateValue(&waves.Waves[i], data, L" ", i <= VYX_ECG_LEAD_AVF ? waves.nLimbGain : waves.nChestGain,
                            amplitude);
        xml.SetChildNodeText2(record, L"Waveform/Data", data, 0);
    }
    return 1;
}
