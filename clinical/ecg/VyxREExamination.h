// The results of a resting-ECG analysis ("Examination"): global measurements held as the texts
// stored, the device's diagnoses with a comment each, the confirmed diagnoses, the severity and
// the pacemaker finding. Value ids 10001 to 10024.
#pragma once

#include "ecg/DraskenExport.h"

#include "xmldata/VyxXMLStatement.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class VyxXml;

class DRASKEN_EXPORT VyxREExamination {
public:
    VyxREExamination();
    virtual ~VyxREExamination();

    virtual void Clear();
    virtual int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node);
    virtual int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node);
    // The older layout: "Measurement" under the study section, "Pacemaker" beside it.
    int ReadRE1001(VyxXml& xml, const IXMLDOMNodePtr& study);

    void AddDiagnosis(const _bstr_t& statement, const _bstr_t& comment);
    int GetDiagnosisCount() const;
    int GetDiagnosis(int index, _bstr_t& statement, _bstr_t& comment) const;
    void AddConfirmedDiagnosis(const _bstr_t& statement);
    int GetConfirmedDiagnosis(int index, _bstr_t& statement) const;
    int GetConfirmedDiagnosisCount() const;

    int GetValue(unsigned id, _bstr_t& out) const;
    int GetValueEx(unsigned id, int index, _bstr_t& out) const;

    _bstr_t HeartRate;
    _bstr_t RRInterval;
    _bstr_t PRInterval;
    _bstr_t QRSDuration;
    _bstr_t QTInterval;
    _bstr_t QTCorrected;
    _bstr_t PAxis;
    _bstr_t RAxis;
    _bstr_t TAxis;
    _bstr_t RV5;
    _bstr_t SV1;
    _bstr_t RS;
    _bstr_t QTCB;
    _bstr_t QTCF;
    _bstr_t Severity;
    _bstr_t Pacemaker;

    // Whole milliseconds as seconds, "%.3f" with a point in every locale; empty for empty.
    static _bstr_t msec_to_sec(const _bstr_t& milliseconds);


private:
    int ReadDiagnoses(VyxXml& xml, const IXMLDOMNodePtr& node);

    std::vector<_bstr_t> m_arrStatement;
    std::vector<_bstr_t> m_arrComment;
    VyxXMLStatement m_Confirmed;
};
