/*
 * Moves text between data-map items and the string fields of a clinical XML file, matched by
 * numeric id. The first constructor call unpacks one static table into two parallel arrays, which
 * the label lookups read. Mapping walks a copy of the item list, has FieldOf find the field behind
 * an id, and lets the item's flags decide which way the text goes. The table and FieldOf each
 * spell out the same id layout, so a changed id must be changed in both.
 */
#include "xmldata/VyxXMLMapper.h"

#include "xmldata/VyxXMLFile.h"

IMPLEMENT_DYNCREATE(VyxXMLMapper, VyxDataMapper)

CUIntArray VyxXMLMapper::s_IDs;
// Parallel to s_IDs: the label at an index belongs to the id at the same index, so both are filled
// and emptied together.
CStringArray VyxXMLMapper::s_Labels;
int VyxXMLMapper::s_Inited = 0;

namespace {

// An initializer_list does not own its elements; brace-initialising this aggregate at namespace
// scope is what keeps them alive for the whole program.
struct XmlMapperRange {
    unsigned first;
    std::initializer_list<const wchar_t*> labels;
};

// Consecutive ids per range, in table order; 22 has no field of its own.
const XmlMapperRange kXmlMapperRanges[] = {
    {1, {L"DocInfo/ID", L"DocInfo/Type", L"DocInfo/Version", L"DocInfo/Author", L"DocInfo/Application",
         L"DocInfo/InstitutionName", L"DocInfo/MatchingUID"}},
    {21, {L"PatInfo/ID"}},
    {23, {L"PatInfo/Name/Full", L"PatInfo/Name/Family", L"PatInfo/Name/Given", L"PatInfo/Name/Middle",
          L"PatInfo/Name/Prefix", L"PatInfo/Name/Suffix"}},
    {29, {L"PatInfo/Gender", L"PatInfo/GenderCode", L"PatInfo/Age", L"PatInfo/AgeUnit", L"PatInfo/Race",
          L"PatInfo/Height", L"PatInfo/HeightUnit", L"PatInfo/Weight", L"PatInfo/WeightUnit", L"PatInfo/BackupID"}},
    {51, {L"OrdInfo/ID", L"OrdInfo/Date", L"OrdInfo/Time", L"OrdInfo/Department", L"OrdInfo/RoomNumber"}},
    {56, {L"OrdInfo/AuthorName/Full", L"OrdInfo/AuthorName/Family", L"OrdInfo/AuthorName/Given",
          L"OrdInfo/AuthorName/Middle", L"OrdInfo/AuthorName/Prefix", L"OrdInfo/AuthorName/Suffix"}},
    {62, {L"OrdInfo/Comment"}},
    {71, {L"StdInfo/ID", L"StdInfo/Date", L"StdInfo/Time", L"StdInfo/DeptCode", L"StdInfo/Department",
          L"StdInfo/RoomCode", L"StdInfo/RoomNumber"}},
    {78, {L"StdInfo/AuthorName/Full", L"StdInfo/AuthorName/Family", L"StdInfo/AuthorName/Given",
          L"StdInfo/AuthorName/Middle", L"StdInfo/AuthorName/Prefix", L"StdInfo/AuthorName/Suffix"}},
    {84, {L"StdInfo/DeviceInfo/Vendor", L"StdInfo/DeviceInfo/Model", L"StdInfo/DeviceInfo/Modality",
          L"StdInfo/DeviceInfo/Code", L"StdInfo/DeviceInfo/SerialNo"}},
    {89, {L"StdInfo/Status", L"StdInfo/Comment"}},
};

// Serves the patient, order author and study author names. The part is the id minus the first id
// of that name's range: 58 - 56 = 2 gives Given, as in the label table.
_bstr_t* XmlMapperNamePart(VyxXMLName& name, unsigned part)
{
    _bstr_t* parts[] = {&name.Full, &name.Family, &name.Given, &name.Middle, &name.Prefix, &name.Suffix};
    return part < 6 ? parts[part] : nullptr;
}

} // namespace

VyxXMLMapper::VyxXMLMapper(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxDataMapper(parent, inheritPrefix, prefix)
{
    if (!s_Inited) {
        s_Inited = 1;
        InitializeItem();
    }
}

VyxXMLMapper::~VyxXMLMapper() = default;

void VyxXMLMapper::InitializeItem()
{
    s_IDs.RemoveAll();
    s_Labels.RemoveAll();
    for (const XmlMapperRange& range : kXmlMapperRanges) {
        // Later ids follow from position: in the range from 84 the fourth label, DeviceInfo/Code,
        // gets 87. A label inserted mid-range shifts the ids behind it.
        unsigned id = range.first;
        for (const wchar_t* label : range.labels) {
            s_IDs.Add(id++);
            s_Labels.Add(CString(label));
        }
    }
}

// With clear 0 the caller's existing entries stay and are counted too: the table holds 56 ids, so
// an array arriving with 3 returns 59.
int VyxXMLMapper::GetMapInfo(CUIntArray& ids, CStringArray& labels, int clear)
{
    if (clear) {
        ids.RemoveAll();
        labels.RemoveAll();
    }
    for (INT_PTR i = 0; i < s_IDs.GetSize(); ++i) {
        ids.Add(s_IDs[i]);
        labels.Add(s_Labels[i]);
    }
    return static_cast<int>(ids.GetSize());
}

CString VyxXMLMapper::GetItemLabel(unsigned long id)
{
    for (INT_PTR i = 0; i < s_IDs.GetSize(); ++i)
        if (s_IDs[i] == id)
            return s_Labels[i];
    return CString();
}

int VyxXMLMapper::Mapping(VyxXMLFile& file)
{
    // MappingXMLFile erases what it handles, so it gets a local list and the mapper's own stays
    // complete.
    ItemList items = CopyItemList();
    MappingXMLFile(file, items);
    return 1;
}

// Each array is indexed by id minus the start of its range: id 36 gives index 7, Weight. The
// pointer leads into the file object and lives no longer than it.
_bstr_t* VyxXMLMapper::FieldOf(VyxXMLFile& file, unsigned id)
{
    VyxXMLDocumentInfo& doc = file.m_DocInfo;
    VyxXMLPatientInfo& patient = file.m_PatientInfo;
    VyxXMLOrderInfo& order = file.m_OrderInfo;
    VyxXMLStudyInfo& study = file.m_StudyInfo;
    if (id >= 1 && id <= 7) {
        _bstr_t* fields[] = {&doc.ID, &doc.Type, &doc.Version, &doc.Author, &doc.Application,
                             &doc.InstitutionName, &doc.MatchingUID};
        return fields[id - 1];
    }
    if (id == 21)
        return &patient.ID;
    if (id >= 23 && id <= 28)
        return XmlMapperNamePart(patient.Name, id - 23);
    if (id >= 29 && id <= 38) {
        _bstr_t* fields[] = {&patient.Gender, &patient.GenderCode, &patient.Age,    &patient.AgeUnit,
                             &patient.Race,   &patient.Height,     &patient.HeightUnit, &patient.Weight,
                             &patient.WeightUnit, &patient.BackupID};
        return fields[id - 29];
    }
    if (id >= 51 && id <= 55) {
        _bstr_t* fields[] = {&order.ID, &order.Date, &order.Time, &order.Department, &order.RoomNumber};
        return fields[id - 51];
    }
    if (id >= 56 && id <= 61)
        return XmlMapperNamePart(order.AuthorName, id - 56);
    if (id == 62)
        return &order.Comment;
    if (id >= 71 && id <= 77) {
        _bstr_t* fields[] = {&study.ID,         &study.Date,     &study.Time,      &study.DeptCode,
                             &study.Department, &study.RoomCode, &study.RoomNumber};
        return fields[id - 71];
    }
    if (id >= 78 && id <= 83)
        return XmlMapperNamePart(study.AuthorName, id - 78);
    if (id >= 84 && id <= 88) {
        VyxXMLDeviceInfo& device = study.DeviceInfo;
        _bstr_t* fields[] = {&device.Vendor, &device.Model, &device.Modality, &device.Code, &device.SerialNo};
        return fields[id - 84];
    }
    if (id == 89)
        return &study.Status;
    if (id == 90)
        return &study.Comment;
    return nullptr;
}

void VyxXMLMapper::MappingXMLFile(VyxXMLFile& file, ItemList& items)
{
    // Going down, an erase only moves elements already visited. It also means that with a writing
    // item at 0 and a reading item at 1 for one id, the reader runs first and gets the old text.
    for (size_t i = items.size(); i-- > 0;) {
        __VYX_DATAMAP_ITEM* item = items[i];
        _bstr_t* field = item ? FieldOf(file, item->nID) : nullptr;
        if (!field)
            continue;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        MappingItem(field, item);
    }
}

void VyxXMLMapper::MappingItem(_bstr_t* field, __VYX_DATAMAP_ITEM* item)
{
    if (!field || !item)
        return;
    // Bits 0 and 2 read the document into the item: the field keeps its text.
    if (item->dwFlags & 0x5) {
        // An unset _bstr_t converts to a null pointer, which is turned into empty text here.
        const wchar_t* text = *field;
        item->strValue = CString(text ? text : L"");
        return;
    }
    *field = _bstr_t(item->strValue);
}
