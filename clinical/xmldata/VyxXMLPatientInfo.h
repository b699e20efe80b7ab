// The patient of a clinical document ("PatientInfo"); value codes 101 to 113.
#pragma once

#include "xmldata/FeyrunExport.h"
#include "xmldata/VyxXMLName.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

class VyxXml;

class FEYRUN_EXPORT VyxXMLPatientInfo {
public:
    virtual ~VyxXMLPatientInfo();
    void Clear();
    int GetValue(unsigned code, _bstr_t& out) const;
    int GetValueEx(unsigned code, int index, _bstr_t& out) const;
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

    // "M", "F" or "U" from the first letter of the gender text.
    static _bstr_t GetGenderCode(const _bstr_t& gender);
    // Keeps a code of "M", "F" or "U" (upper-cased); any other code is derived from the gender.
    static void GetGenderCode(_bstr_t& gender, _bstr_t& code);

    _bstr_t ID;
    VyxXMLName Name;
    _bstr_t BirthDate;
    _bstr_t Gender;
    _bstr_t GenderCode;
    _bstr_t Age;
    _bstr_t AgeUnit;
    _bstr_t Race;
    _bstr_t Height;
    _bstr_t HeightUnit;
    _bstr_t Weight;
    _bstr_t WeightUnit;
    _bstr_t BackupID;
};
