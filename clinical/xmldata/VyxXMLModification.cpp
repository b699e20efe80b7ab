/*
 * Holds one edit's identifying texts and its owned list of changes, and carries both to and from
 * an XML element. The texts are direct children of the element, while the changes sit as Item
 * nodes under a Changes child. Reading appends to the list and writing replaces the Changes
 * content.
 */
#include "xmldata/VyxXMLModification.h"

#include "xmldata/VyxXMLChangeItem.h"
#include "xmldata/VyxXMLFields.h"

VyxXMLModification::VyxXMLModification() = default;

// Defined here because the header only forward-declares VyxXMLChangeItem, and unique_ptr needs the
// complete type to delete it.
VyxXMLModification::~VyxXMLModification() = default;

void VyxXMLModification::Clear()
{
    UID = Date = Time = UserID = UserName = _bstr_t(L"");
    m_arrChange.clear();
}

int VyxXMLModification::GetCount() const
{
    return static_cast<int>(m_arrChange.size());
}

// The pointer is borrowed: the list keeps ownership, and Clear destroys the item.
VyxXMLChangeItem* VyxXMLModification::GetChange(int index) const
{
    return index >= 0 && index < GetCount() ? m_arrChange[static_cast<size_t>(index)].get() : nullptr;
}

int VyxXMLModification::AddChange(VyxXMLChangeItem* item)
{
    if (!item)
        return -1;
    m_arrChange.emplace_back(item);
    return GetCount() - 1;
}

int VyxXMLModification::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        ReadText(xml, element, L"UID", UID);
        ReadText(xml, element, L"Date", Date);
        ReadText(xml, element, L"Time", Time);
        ReadText(xml, element, L"UserID", UserID);
        ReadText(xml, element, L"UserName", UserName);
        IXMLDOMNodePtr changes = FindChild(xml, element, L"Changes");
        // An edit without a Changes node is valid and simply adds no changes.
        if (!changes)
            return 1;
        const int count = xml.GetNodeCount2(changes, L"Item");
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<VyxXMLChangeItem>();
            // An item that cannot be read is dropped and the later ones close up: if the second of
            // three fails, the third gets index 1 in a list that was empty.
            if (item->ReadFromXML(xml, xml.GetChildNode2(changes, L"Item", i)))
                m_arrChange.push_back(std::move(item));
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLModification::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        WriteText(xml, element, L"UID", UID);
        WriteText(xml, element, L"Date", Date);
        WriteText(xml, element, L"Time", Time);
        WriteText(xml, element, L"UserID", UserID);
        WriteText(xml, element, L"UserName", UserName);
        IXMLDOMNodePtr changes = FindChild(xml, element, L"Changes");
        // Emptying an existing node first keeps Items of an earlier, longer list from surviving
        // the rewrite.
        if (changes)
            xml.RemoveChildNodeAll(changes);
        else
            changes = xml.AddChildNode2(element, L"Changes", L"", 0);
        if (!changes)
            return 0;
        for (int i = 0; i < GetCount(); ++i) {
            IXMLDOMNodePtr item = xml.AddChildNode2(changes, L"Item", L"", i);
            if (!item)
                return 0;
            // An item of an unknown value type is left incomplete; the others still go in.
            m_arrChange[static_cast<size_t>(i)]->WriteToXML(xml, item);
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
