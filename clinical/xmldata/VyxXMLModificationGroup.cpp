/*
 * Keeps the edit history of a document and moves a DOM backward or forward through it.
 * ApplyModifications turns a pair of positions into a run of undo or redo steps, and both kinds
 * end in ApplyValues, which differs only in whether it writes a change's old or new value. The
 * list owns its modifications; reading appends to it, while writing rebuilds the element's
 * children from it. COM errors raised during XML work are caught and reported as 0.
 */
#include "xmldata/VyxXMLModificationGroup.h"

#include "xmldata/VyxXMLChangeItem.h"
#include "xmldata/VyxXMLFields.h"
#include "xmldata/VyxXMLModification.h"
#include "xmldata/VyxXMLName.h"
#include "xmldata/VyxXMLStatement.h"

#include "base/Exception.h"

VyxXMLModificationGroup::VyxXMLModificationGroup() = default;

VyxXMLModificationGroup::~VyxXMLModificationGroup() = default;

void VyxXMLModificationGroup::Clear()
{
    m_arrModification.clear();
}

int VyxXMLModificationGroup::GetCount() const
{
    return static_cast<int>(m_arrModification.size());
}

// The group keeps ownership, so the pointer is good only until Clear or until DetachLast hands
// that modification out and its new owner destroys it.
VyxXMLModification* VyxXMLModificationGroup::GetModification(int index) const
{
    if (index < 0 || index >= GetCount())
        throw CInvalidArgException();
    return m_arrModification[static_cast<size_t>(index)].get();
}

int VyxXMLModificationGroup::Add(std::unique_ptr<VyxXMLModification> modification)
{
    if (!modification)
        return -1;
    m_arrModification.push_back(std::move(modification));
    return GetCount() - 1;
}

std::unique_ptr<VyxXMLModification> VyxXMLModificationGroup::DetachLast()
{
    if (m_arrModification.empty())
        return nullptr;
    std::unique_ptr<VyxXMLModification> last = std::move(m_arrModification.back());
    // The move leaves a null pointer in the last slot; popping it keeps the count right and the
    // list free of nulls, which the other methods dereference unchecked.
    m_arrModification.pop_back();
    return last;
}

int VyxXMLModificationGroup::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        const int count = xml.GetNodeCount2(element, L"Modification");
        for (int i = 0; i < count; ++i) {
            auto modification = std::make_unique<VyxXMLModification>();
            // Unreadable modifications are left out, so a history position counts the loaded ones
            // and not the nodes in the XML.
            if (modification->ReadFromXML(xml, xml.GetChildNode2(element, L"Modification", i)))
                m_arrModification.push_back(std::move(modification));
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLModificationGroup::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        xml.RemoveChildNodeAll(element);
        for (int i = 0; i < GetCount(); ++i) {
            IXMLDOMNodePtr node = xml.AddChildNode2(element, L"Modification", L"", i);
            // Stricter than the change items inside a modification: one modification that fails
            // ends the write, with the earlier ones already in the element.
            if (!node || !m_arrModification[static_cast<size_t>(i)]->WriteToXML(xml, node))
                return 0;
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

// Position -1 is the state before the first modification, so it is a valid target. Equal positions
// return 0, the same result as a bad target or a missing root.
int VyxXMLModificationGroup::ApplyModifications(VyxXml& xml, const wchar_t* rootPath, int from, int to) const
{
    if (to < -1 || to >= GetCount() || to == from)
        return 0;
    try {
        IXMLDOMNodePtr root = xml.GetNode2(rootPath, 0);
        if (!root)
            return 0;
        if (from < to) {
            // The modification at from is already in the DOM, so redo starts one later: from 0 to
            // 2 applies 1, then 2.
            for (int i = from + 1; i <= to; ++i)
                RedoModification(xml, root, *m_arrModification[static_cast<size_t>(i)]);
        } else {
            // Undo runs newest first and stops before to, whose modification stays in effect: from
            // 2 to 0 undoes 2, then 1, and a target of -1 also undoes 0. Positions without a
            // modification are passed over.
            for (int i = from; i > to; --i)
                if (i >= 0 && i < GetCount())
                    UndoModification(xml, root, *m_arrModification[static_cast<size_t>(i)]);
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

void VyxXMLModificationGroup::UndoModification(VyxXml& xml, const IXMLDOMNodePtr& root,
                                               const VyxXMLModification& modification) const
{
    ApplyValues(xml, root, modification, 0);
}

void VyxXMLModificationGroup::RedoModification(VyxXml& xml, const IXMLDOMNodePtr& root,
                                               const VyxXMLModification& modification) const
{
    ApplyValues(xml, root, modification, 1);
}

void VyxXMLModificationGroup::ApplyValues(VyxXml& xml, const IXMLDOMNodePtr& root,
                                          const VyxXMLModification& modification, int useNew) const
{
    using vyxxmlfields::Str;
    for (int i = 0; i < modification.GetCount(); ++i) {
        // The index is in range and the list takes in no null items, so the result can be
        // dereferenced directly.
        const VyxXMLChangeItem& item = *modification.GetChange(i);
        const CString path = Str(item.Node);
        if (path.IsEmpty())
            continue;
        IXMLDOMNodePtr element = xml.GetNodeCount2(root, path) > 0 ? xml.GetChildNode2(root, path, 0) : nullptr;
        // A missing element is created in both directions, so an undo may also add one in order to
        // hold the old value.
        if (!element)
            element = xml.AddChildNode2(root, path, L"", 0);
        if (!element)
            continue;
        const _bstr_t& value = useNew ? item.NewValue : item.OldValue;
        switch (item.ValueType) {
        // A string change goes to the named attribute, or to the element's text if no attribute is
        // given.
        case VYXXML_VTYPE_STRING:
            if (!vyxxmlfields::IsBlank(item.Attribute))
                xml.SetNodeAttribute2(element, Str(item.Attribute), Str(value));
            else
                VyxXml::SetNodeText2(element, Str(value));
            break;
        // The whole name is packed in one string; it is decoded and written out as separate child
        // elements.
        case VYXXML_VTYPE_NAME: {
            VyxXMLName name;
            VyxXMLChangeItem::DecodeXMLName(value, name);
            name.WriteToXML(xml, element);
            break;
        }
        case VYXXML_VTYPE_STATEMENT: {
            VyxXMLStatement list;
            VyxXMLChangeItem::DecodeXMLStatement(value, list);
            list.WriteToXML(xml, element);
            break;
        }
        // An unknown type writes no value, though the element may have been added above.
        default:
            break;
        }
    }
}
