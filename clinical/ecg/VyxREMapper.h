// The report file's item mapper: the clinical file's items plus ten examination fields, and the
// texts a caller shows for an item, some of them composed of several fields.
#pragma once

#include "ecg/DraskenExport.h"

#include "xmldata/VyxXMLMapper.h"

class VyxREFile;

class DRASKEN_EXPORT VyxREMapper : public VyxXMLMapper {
    DECLARE_DYNCREATE(VyxREMapper)

public:
    explicit VyxREMapper(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxREMapper() override;

    // The base's ids and labels, then the examination's; 66 when cleared first.
    static int GetMapInfo(CUIntArray& ids, CStringArray& labels, int clear);
    static CString GetItemLabel(unsigned long id);

    using VyxXMLMapper::Mapping;
    int Mapping(VyxREFile& file);
    // The text shown for an item of the file; empty for an id without one.
    _bstr_t GetMapFromXml(VyxREFile& file, unsigned long id);

    static CUIntArray s_IDs;
    static CStringArray s_Labels;
    static int s_Inited;

protected:
    void MappingREFile(VyxREFile& file, ItemList& items);

private:
    static void InitializeItem();
    static _bstr_t* ExaminationField(VyxREFile& file, unsigned long id);
};
