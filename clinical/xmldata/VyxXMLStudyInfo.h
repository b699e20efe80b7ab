// The study of a clinical document ("StudyInfo"); value codes 301 to 318. A derived study record
// extends Clear and the reader and writer.
#pragma once

#include "xmldata/FeyrunExport.h"
#include "xmldata/VyxXMLDeviceInfo.h"
#include "xmldata/VyxXMLExtraQuestion.h"
#include "xmldata/VyxXMLName.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

class FEYRUN_EXPORT VyxXMLStudyInfo {
public:
    virtual ~VyxXMLStudyInfo();
    virtual void Clear();
    virtual int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    virtual int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element);

    int GetValue(unsigned code, _bstr_t& out) const;
    int GetValueEx(unsigned code, int index, _bstr_t& out) const;

    _bstr_t ID;
    _bstr_t Date;
    _bstr_t Time;
    _bstr_t ExamCode;
    _bstr_t DeptCode;
    _bstr_t Department;
    _bstr_t RoomCode;
    _bstr_t RoomNumber;
    VyxXMLName AuthorName;
    VyxXMLDeviceInfo DeviceInfo;
    VyxXMLExtraQuestion ExtraQuestions;
    _bstr_t Status;
    _bstr_t Comment;
    _bstr_t StudyInstanceUID;
};
