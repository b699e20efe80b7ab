// Applies data-map items to the fields of a clinical XML data file by item id, and names the
// fields by label. The report engine's mapper handles its own ids first and chains to this one.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "sorvel/VyxDataMapper.h"

#include "base/Bstr.h"
#include "base/CString.h"
#include "base/StringArray.h"
#include "base/UIntArray.h"

#include <vector>

class VyxXMLFile;

class FEYRUN_EXPORT VyxXMLMapper : public VyxDataMapper {
    DECLARE_DYNCREATE(VyxXMLMapper)

public:
    using ItemList = std::vector<__VYX_DATAMAP_ITEM*>;

    explicit VyxXMLMapper(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxXMLMapper() override;

    // The ids and labels of the file's fields, appended; the count of ids in the output. The
    // tables fill when the first mapper is constructed.
    static int GetMapInfo(CUIntArray& ids, CStringArray& labels, int clear);
    static CString GetItemLabel(unsigned long id);

    int Mapping(VyxXMLFile& file);

    static CUIntArray s_IDs;
    static CStringArray s_Labels;
    static int s_Inited;

protected:
    // Applies and removes the items of the file's ids, last to first: of two items with one id
    // the first in the list wins. Others stay for a caller's own walk.
    void MappingXMLFile(VyxXMLFile& file, ItemList& items);
    // Flags 0: the field takes the item's value. Bit 0 or bit 2: the item reads the field.
    void MappingItem(_bstr_t* field, __VYX_DATAMAP_ITEM* item);
    // The file's field of one of the ids above; null for any other id.
    static _bstr_t* FieldOf(VyxXMLFile& file, unsigned id);

private:
    static void InitializeItem();
};
