// The B-type ECG document (root "BTypeECG"), the engine's second XML format for resting ECGs:
// read into a report file and written from one on the library's template.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "common/VyxLog.h"

#include "base/CString.h"
#include "xml/XMLDOMNode.h"

class VyxREFile;
class VyxREWave;
class VyxXml;

class DRASKEN_EXPORT VyxRECompatible : public VyxLog {
public:
    VyxRECompatible(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxRECompatible() override;

    virtual int OpenFDA(VyxREFile* file, LPCTSTR path);
    // The paper speed goes into the record's "Timegain"; the file itself keeps none.
    virtual int SaveFDA(VyxREFile* file, LPCTSTR path, VYX_ECG_SPEED speed = VYX_ECG_SPEED_25);
    virtual int OpenFDAFromXml(VyxREFile* file, VyxXml& xml);

    static VYX_ECG_LEAD GetLeadID(const CString& name);
    // "YYYY-MM-DD" of an AcqDate of eight digits or of ten characters with separators; empty
    // when the text is no date.
    static CString ToDate(const CString& text);
    // Tokens that are no whole numbers fail (0) and leave the samples as they were. A document
    // that states its amplitude is decoded at that amplitude, so samples keep their voltage.
    static int DecodeSeparateValue(VyxREWave* wave, const CString& text, const CString& separator,
                                   VYX_ECG_GAIN gain, double documentAmplitude = 10);
    static int EncodeSeparateValue(const VyxREWave* wave, CString& text, const CString& separator,
                                   VYX_ECG_GAIN gain, double fallbackAmplitude = 10);

protected:
    int Read_DocumentInfo(VyxXml& xml);
    int Read_PatientInfo(VyxXml& xml);
    int Read_OrderInfo(VyxXml& xml);
    int Read_StudyInfo(VyxXml& xml);
    int Read_WaveInfo(VyxXml& xml);
    int Read_WaveData(VyxXml& xml);
    int Write_DocumentInfo(VyxXml& xml);
    int Write_PatientInfo(VyxXml& xml);
    int Write_OrderInfo(VyxXml& xml);
    int Write_StudyInfo(VyxXml& xml);
    int Write_WaveInfo(VyxXml& xml);
    int Write_WaveData(VyxXml& xml);

    VyxREFile* m_pFile = nullptr;
    IXMLDOMNodePtr m_pRoot;
    VYX_ECG_SPEED m_nSpeed = VYX_ECG_SPEED_25;

private:
    void LogEntry(int type, int code, LPCTSTR detail, LPCTSTR function, int line);
    int ReadStudyRecord(VyxXml& xml);
    void ReadInterpretation(VyxXml& xml, const IXMLDOMNodePtr& study);
    int ReadLead(VyxXml& xml, const IXMLDOMNodePtr& record, int count, double amplitude);
    int CheckLeadLengths();
    void WriteInterpretation(VyxXml& xml, const IXMLDOMNodePtr& study);
    int BuildDocument(VyxXml& xml, LPCTSTR path);
};
