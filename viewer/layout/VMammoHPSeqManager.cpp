/*
 * Turns the sequences of the configuration's Mammo element into the list m_sequences and back.
 * LoadSequences reads each HP_Seq through ReadGroup, where _MAMMO_HPSEQ_ITEMS::Add expands items
 * into steps; SaveSequences goes the other way through WriteGroup, which folds steps into items
 * again. The editing methods raise m_bChanged, and a save writes only when it is raised. The
 * sequence in use is marked by defaultFlag, which is not stored, so after a load the first
 * sequence is the default.
 */
#include "viewer/layout/VMammoHPSeqManager.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VSubject.h"
#include "api/host/IVMammoController.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/Library.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"

#include <cwchar>

namespace vmammohpseqmanager {

constexpr const wchar_t* kMammoPath = L"//viewer_config/General/Mammo";

IXSettingManager* SettingManager()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// Text without a leading number gives 0. The text "-1" wraps to 4294967295, the id for which
// ApplySequenceStep shows nothing.
unsigned int UnsignedOf(const CString& text)
{
    return static_cast<unsigned int>(std::wcstoul(text.GetString(), nullptr, 10));
}

int IntOf(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// A stored name of a versioned module is looked up under its plain name.
CString PlainModuleName(CString name)
{
    // For example, Abc_V9.2.dll becomes Abc.dll. As ReadGroup keeps the plain name, a later save
    // writes the plain name too.
    const int versioned = name.Find(L"_V9.");
    if (versioned >= 0)
        name = name.Left(versioned) + L".dll";
    return name;
}

void AppendItem(IXMLDOMNodePtr group, const wchar_t* id)
{
    IXMLDOMNodePtr item = AppendChildElement(group, L"Item", CString(), 0);
    SetAttribute(item, L"ID", id);
    SetAttribute(item, L"Module_Name", L"ZeltoMammo.dll");
    SetAttribute(item, L"CAD", L"0");
    SetAttribute(item, L"QUAD", L"0");
}

} // namespace vmammohpseqmanager

// Appends to all seven lists together, so that one index names the same step in each of them.
// Filling one list alone would shift its entries against the others.
void _MAMMO_HPSEQ_ITEMS::Add(unsigned int id, HMODULE module, int cadValue, int quadValue, unsigned int duplicate,
                             const CString& moduleName)
{
    const int copies = quadValue == 0 ? 1 : 4;
    // Marks the step in front, so it must run before the loop adds new entries. An ordinary step
    // and a quadrant item give the codes 5, 0, 1, 2, 3; two quadrant items in a row give 0, 1, 2,
    // 5, 0, 1, 2, 3.
    if (quadValue != 0 && !quadrantCodes.empty())
        quadrantCodes.back() = 5;
    for (int k = 0; k < copies; ++k) {
        ids.push_back(id);
        modules.push_back(module);
        cad.push_back(cadValue);
        quad.push_back(quadValue);
        quadrantCodes.push_back(quadValue == 0 ? 4 : k);
        dupIndex.push_back(duplicate);
        moduleNames.push_back(moduleName);
    }
}

// Only builds nodes below the given element; LoadSequences hands them to the settings afterwards.
void CVMammoHPSeqManager::AddDefaultContent(IXMLDOMNodePtr mammo)
{
    using vmammohpseqmanager::AppendItem;
    IXMLDOMNodePtr sequences = AppendChildElement(mammo, L"Mammo_HP_Sequences", CString(), 0);
    IXMLDOMNodePtr sequence = AppendChildElement(sequences, L"HP_Seq", CString(), 0);
    SetAttribute(sequence, L"Index", L"0");
    SetAttribute(sequence, L"Name", L"Default");
    IXMLDOMNodePtr current = AppendChildElement(sequence, L"C", CString(), 0);
    for (const wchar_t* id : {L"5002", L"5005", L"5004"})
        AppendItem(current, id);
    IXMLDOMNodePtr withPriors = AppendChildElement(sequence, L"CP", CString(), 0);
    for (const wchar_t* id : {L"5002", L"5005", L"5004", L"5000", L"5014", L"5015", L"5009", L"5011", L"5008", L"5010"})
        AppendItem(withPriors, id);
}

int CVMammoHPSeqManager::LoadSequences()
{
    using namespace vmammohpseqmanager;
    m_sequences.clear();
    IXSettingManager* settings = SettingManager();
    // Without a setting manager the default content is still built and read below, just not
    // stored.
    IXMLDOMNodePtr mammo = settings != nullptr ? settings->GetSettingNode(kMammoPath) : IXMLDOMNodePtr();
    bool created = false;
    if (!mammo) {
        mammo = CreateXMLDocument(L"Mammo", FALSE);
        created = true;
    }
    // The defaults are appended to an existing Mammo element, which keeps its other content. A
    // Mammo_HP_Sequences element that is there but empty counts as present: nothing is added and
    // the result is 0.
    if (!SelectSingleNode(mammo, L"Mammo_HP_Sequences")) {
        AddDefaultContent(mammo);
        created = true;
    }
    if (created && settings != nullptr)
        settings->SetSettingNode(L"General", L"Mammo", mammo);
    IXMLDOMNodeListPtr nodes = SelectNodes(mammo, L"Mammo_HP_Sequences/HP_Seq");
    for (long i = 0; nodes && i < nodes->Getlength(); ++i) {
        IXMLDOMNodePtr node = nodes->Getitem(i);
        _MAMMO_HPSEQ_LIST record;
        record.name = GetAttributeText(node, L"Name");
        record.studyDesc = GetAttributeText(node, L"Studydesc");
        // The list is empty only while the first record is read, so that record alone gets the
        // flag.
        record.defaultFlag = m_sequences.empty() ? 1 : 0;
        record.C = ReadGroup(node, L"C");
        record.CP = ReadGroup(node, L"CP");
        m_sequences.push_back(record);
    }
    // Default content has been passed to the settings above, so a load leaves nothing for
    // SaveSequences to write.
    m_bChanged = 0;
    return GetSequenceCount();
}

// An item with CAD and QUAD both 0 gives one step, one with only CAD set also one, and one with
// only QUAD set four. With CAD 1 and QUAD 1 it gives five: the CAD step, whose code becomes 5,
// then the quadrants 0 to 3.
_MAMMO_HPSEQ_ITEMS CVMammoHPSeqManager::ReadGroup(IXMLDOMNodePtr sequence, const wchar_t* group)
{
    using namespace vmammohpseqmanager;
    _MAMMO_HPSEQ_ITEMS items;
    IXMLDOMNodeListPtr nodes = SelectNodes(sequence, CString(group) + L"/Item");
    for (long i = 0; nodes && i < nodes->Getlength(); ++i) {
        IXMLDOMNodePtr item = nodes->Getitem(i);
        const unsigned int id = UnsignedOf(GetAttributeText(item, L"ID"));
        const CString moduleName = PlainModuleName(GetAttributeText(item, L"Module_Name"));
        // GetModuleHandleW neither loads a module nor adds a reference to it. The handle is null
        // for a module not loaded yet, and holding it does not keep the module loaded.
        HMODULE module = moduleName.IsEmpty() ? nullptr : ::GetModuleHandleW(moduleName.GetString());
        const int cad = IntOf(GetAttributeText(item, L"CAD"));
        const int quad = IntOf(GetAttributeText(item, L"QUAD"));
        const unsigned int duplicate = UnsignedOf(GetAttributeText(item, L"DupIndex"));
        if (cad == 0 && quad == 0)
            items.Add(id, module, 0, 0, duplicate, moduleName);
        if (cad != 0)
            items.Add(id, module, cad, 0, duplicate, moduleName);
        if (quad != 0)
            items.Add(id, module, 0, quad, duplicate, moduleName);
    }
    return items;
}

CString CVMammoHPSeqManager::GetSequenceName(int index) const
{
    return index >= 0 && index < GetSequenceCount() ? m_sequences[static_cast<size_t>(index)].name : CString();
}

CString CVMammoHPSeqManager::GetSequenceStudyDesc(int index) const
{
    return index >= 0 && index < GetSequenceCount() ? m_sequences[static_cast<size_t>(index)].studyDesc : CString();
}

// SelectSequenceForStudy can flag several sequences; the one with the lowest index is used.
int CVMammoHPSeqManager::GetDefaultSequenceIndex() const
{
    for (int i = 0; i < GetSequenceCount(); ++i)
        if (m_sequences[static_cast<size_t>(i)].defaultFlag != 0)
            return i;
    return -1;
}

// Accepts the -1 of GetDefaultSequenceIndex and then returns a group whose count is 0. The result
// is a copy, so later edits of m_sequences do not reach it.
_MAMMO_HPSEQ_ITEMS CVMammoHPSeqManager::GetSequenceItems(int index, int secondGroup) const
{
    if (index < 0 || index >= GetSequenceCount())
        return {};
    const _MAMMO_HPSEQ_LIST& record = m_sequences[static_cast<size_t>(index)];
    return secondGroup != 0 ? record.CP : record.C;
}

void CVMammoHPSeqManager::SetDefaultSequence(int index, int resetStep)
{
    if (index < 0 || index >= GetSequenceCount())
        return;
    // Clears the flag of all other records, which leaves exactly one default.
    for (int i = 0; i < GetSequenceCount(); ++i)
        m_sequences[static_cast<size_t>(i)].defaultFlag = i == index ? 1 : 0;
    // From -1 a step forward lands on step 0 and a step back on the last step.
    if (resetStep != 0)
        m_nCurrentStep = -1;
}

// Returns stepping to its starting state, here and in the controller. The keys of m_skip are step
// indexes of the group that was being stepped through, so they have no meaning for another group
// or sequence.
void CVMammoHPSeqManager::ResetSequenceStep()
{
    m_nCurrentStep = -1;
    m_nLastID = 0;
    if (auto* controller = GetViewerObject<IVMammoController>(corbant::kViewerMammoController))
        controller->ResetSequence();
    m_skip.clear();
}

void CVMammoHPSeqManager::SelectSequenceForStudy(CString studyDescription)
{
    // Each flag is set anew from the record's own pattern, so a default chosen earlier by
    // SetDefaultSequence does not outlast this call.
    bool matched = false;
    for (_MAMMO_HPSEQ_LIST& record : m_sequences) {
        record.defaultFlag = CVLayoutProtocols::MatchSelectorPattern(record.studyDesc, studyDescription) != 0 ? 1 : 0;
        matched = matched || record.defaultFlag != 0;
        m_nCurrentStep = -1;
    }
    // With an empty list this does nothing, because index 0 is out of range.
    if (!matched)
        SetDefaultSequence(0, 1);
    // Sent after the flags are final, and also when the same sequence was chosen again.
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr)
        subject->Notify(172);
}

namespace vmammohpseqmanager {

// Room for a module's full path name.
constexpr DWORD kModulePathLength = 4096;

CString Decimal(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

// The name an entry is stored under: the one read, else the loaded module's file name.
CString StoredModuleName(const _MAMMO_HPSEQ_ITEMS& items, size_t k)
{
    // With neither a stored name nor a module handle the result is an empty text, and the step is
    // still written.
    if (k < items.moduleNames.size() && !items.moduleNames[k].IsEmpty())
        return items.moduleNames[k];
    if (items.modules[k] == nullptr)
        return CString();
    wchar_t path[kModulePathLength] = {};
    if (::GetModuleFileNameW(items.modules[k], path, kModulePathLength) == 0)
        return CString();
    CString name(path);
    return name.Mid(name.ReverseFind(L'/') + 1);
}

// The five attribute texts of an item, compared as texts so that no value becomes part of a
// query.
bool GroupHoldsItem(IXMLDOMNodePtr group, const CString (&values)[5])
{
    // The names must stand in the same order as the values built in WriteGroup, since the two
    // arrays are compared position by position.
    static constexpr const wchar_t* kNames[5] = {L"ID", L"Module_Name", L"CAD", L"QUAD", L"DupIndex"};
    IXMLDOMNodeListPtr items = SelectNodes(group, L"Item");
    for (long i = 0; items && i < items->Getlength(); ++i) {
        IXMLDOMNodePtr item = items->Getitem(i);
        bool same = true;
        for (int a = 0; a < 5 && same; ++a)
            same = GetAttributeText(item, kNames[a]) == values[a];
        if (same)
            return true;
    }
    return false;
}

} // namespace vmammohpseqmanager

// Writes one item for each distinct set of five values. Items that differ only in DupIndex are
// both kept, while exact repeats are stored once. An item read with both CAD and QUAD set comes
// out as two items, which read back as the same five steps. The quadrant codes are not written,
// because Add works them out again.
void CVMammoHPSeqManager::WriteGroup(IXMLDOMNodePtr sequence, const wchar_t* name, const _MAMMO_HPSEQ_ITEMS& items)
{
    using namespace vmammohpseqmanager;
    IXMLDOMNodePtr group = AppendChildElement(sequence, name, CString(), 0);
    for (size_t k = 0; k < items.ids.size(); ++k) {
        const CString values[5] = {Decimal(items.ids[k]), StoredModuleName(items, k), Decimal(items.cad[k]),
                                   Decimal(items.quad[k]), Decimal(items.dupIndex[k])};
        // The four entries of a quadrant item are stored as the one item they were read from.
        if (GroupHoldsItem(group, values))
            continue;
        IXMLDOMNodePtr item = AppendChildElement(group, L"Item", CString(), 0);
        SetAttribute(item, L"ID", values[0]);
        SetAttribute(item, L"Module_Name", values[1]);
        SetAttribute(item, L"CAD", values[2]);
        SetAttribute(item, L"QUAD", values[3]);
        SetAttribute(item, L"DupIndex", values[4]);
    }
}

int CVMammoHPSeqManager::SaveSequences()
{
    using namespace vmammohpseqmanager;
    IXSettingManager* settings = SettingManager();
    IXMLDOMNodePtr mammo = settings != nullptr ? settings->GetSettingNode(kMammoPath) : IXMLDOMNodePtr();
    // Without a setting manager mammo is null too, so the use of settings further down is reached
    // only when there is one.
    if (!mammo || m_bChanged == 0)
        return 0;
    IXMLDOMNodePtr sequences = CreateXMLDocument(L"Mammo_HP_Sequences", FALSE);
    for (size_t n = 0; n < m_sequences.size(); ++n) {
        const _MAMMO_HPSEQ_LIST& record = m_sequences[n];
        IXMLDOMNodePtr sequence = AppendChildElement(sequences, L"HP_Seq", CString(), 0);
        // The index is the current place in the list, so the numbers run on without a gap after a
        // removal: of 0, 1, 2 without the middle one, 0 and 1 remain.
        SetAttribute(sequence, L"Index", Decimal(static_cast<long long>(n)));
        SetAttribute(sequence, L"Name", record.name);
        SetAttribute(sequence, L"Studydesc", record.studyDesc);
        WriteGroup(sequence, L"C", record.C);
        WriteGroup(sequence, L"CP", record.CP);
    }
    settings->SetSettingNode(L"General/Mammo", L"Mammo_HP_Sequences", sequences);
    m_bChanged = 0;
    return 1;
}

// Copies the record whole, its defaultFlag included, and leaves the flags of the other sequences
// alone.
void CVMammoHPSeqManager::SetSequence(int index, const _MAMMO_HPSEQ_LIST& record)
{
    if (index >= 0 && index < GetSequenceCount())
        m_sequences[static_cast<size_t>(index)] = record;
    else
        m_sequences.push_back(record);
    m_bChanged = 1;
}

void CVMammoHPSeqManager::UpdateSequence(int index, const _MAMMO_HPSEQ_LIST& record)
{
    if (index < 0 || index >= GetSequenceCount())
        return;
    m_sequences[static_cast<size_t>(index)] = record;
    m_bChanged = 1;
}

void CVMammoHPSeqManager::RemoveSequence(int index)
{
    if (index < 0 || index >= GetSequenceCount())
        return;
    // Later sequences move down by one index. Removing the flagged one can leave no default, and
    // GetDefaultSequenceIndex then returns -1.
    m_sequences.erase(m_sequences.begin() + index);
    m_bChanged = 1;
}
