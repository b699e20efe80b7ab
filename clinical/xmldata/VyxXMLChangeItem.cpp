/*
 * Holds one change record, moves it to and from XML, and packs structured values into one text.
 * Names and statement lists are joined with "^" into NewValue, and ValueType tells which decoder
 * fits that text. The record itself does not decode: reading fills the texts, and the caller picks
 * DecodeXMLName or DecodeXMLStatement.
 */
#include "xmldata/VyxXMLChangeItem.h"

#include "xmldata/VyxXMLFields.h"
#include "xmldata/VyxXMLName.h"
#include "xmldata/VyxXMLStatement.h"

#include "common/VyxGF.h"

namespace vyxxmlchangeitem {

// Indexed by ValueType, so the order must follow the enum values 0, 1 and 2.
const wchar_t* const kTypeWords[] = {L"STRING", L"NAME", L"STATEMENT"};

// The text cut at every "^", each piece whole whatever its length.
void Split(const _bstr_t& text, CStringArray& parts)
{
    VyxGF::SplitText(vyxxmlfields::Str(text), L"^", 0, parts);
}

}  // namespace vyxxmlchangeitem

VyxXMLChangeItem::~VyxXMLChangeItem() = default;

void VyxXMLChangeItem::Clear()
{
    Code = Node = Attribute = OldValue = NewValue = _bstr_t(L"");
    ValueType = VYXXML_VTYPE_NONE;
}

void VyxXMLChangeItem::SetValue(int valueType, const _bstr_t& newValue)
{
    ValueType = valueType;
    NewValue = newValue;
    // The old value is emptied with each new one, so a caller who wants to record it must set
    // OldValue after this call.
    OldValue = _bstr_t(L"");
}

void VyxXMLChangeItem::SetValueName(const VyxXMLName& name)
{
    _bstr_t encoded;
    EncodeXMLName(name, encoded);
    SetValue(VYXXML_VTYPE_NAME, encoded);
}

void VyxXMLChangeItem::SetValueStatement(const VyxXMLStatement& list)
{
    _bstr_t encoded;
    EncodeXMLStatement(list, encoded);
    SetValue(VYXXML_VTYPE_STATEMENT, encoded);
}

void VyxXMLChangeItem::EncodeXMLName(const VyxXMLName& name, _bstr_t& out)
{
    using vyxxmlfields::Str;
    // All five separators are written even around empty parts, because decoding goes by position.
    // A name with only Full "F" and Given "G" becomes "F^^G^^^".
    out = _bstr_t(Str(name.Full) + L"^" + Str(name.Family) + L"^" + Str(name.Given) + L"^" + Str(name.Middle) + L"^" +
                  Str(name.Prefix) + L"^" + Str(name.Suffix));
}

void VyxXMLChangeItem::DecodeXMLName(const _bstr_t& text, VyxXMLName& name)
{
    name.Clear();
    CStringArray parts;
    vyxxmlchangeitem::Split(text, parts);
    // This order must match the one in EncodeXMLName.
    _bstr_t* targets[] = {&name.Full, &name.Family, &name.Given, &name.Middle, &name.Prefix, &name.Suffix};
    // Pieces past the sixth are ignored, and with fewer the remaining parts stay as Clear left
    // them: "A^B^C" sets Full, Family and Given only.
    const INT_PTR count = parts.GetSize() < 6 ? parts.GetSize() : 6;
    for (INT_PTR i = 0; i < count; ++i)
        *targets[i] = _bstr_t(parts.GetAt(i));
}

void VyxXMLChangeItem::EncodeXMLStatement(const VyxXMLStatement& list, _bstr_t& out)
{
    CString joined;
    for (int i = 0; i < list.GetCount(); ++i) {
        _bstr_t text;
        list.GetStatement(i, text);
        // The separator goes between statements, so a single one is stored as it is and an empty
        // list gives an empty text.
        if (i > 0)
            joined += L"^";
        joined += vyxxmlfields::Str(text);
    }
    out = _bstr_t(joined);
}

void VyxXMLChangeItem::DecodeXMLStatement(const _bstr_t& text, VyxXMLStatement& list)
{
    list.Clear();
    CStringArray parts;
    vyxxmlchangeitem::Split(text, parts);
    // Since empty pieces are dropped, "a^^c" gives two statements and positions can shift compared
    // with the encoded list.
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        if (!parts.GetAt(i).IsEmpty())
            list.AddStatement(_bstr_t(parts.GetAt(i)));
}

int VyxXMLChangeItem::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        ReadText(xml, element, L"Code", Code);
        ReadText(xml, element, L"Node", Node);
        ReadText(xml, element, L"Attribute", Attribute);
        CString word;
        xml.GetChildNodeText2(element, L"ValueType", word, 0);
        // The words match in either case, and whatever is not NAME or STATEMENT counts as a
        // string, so a successful read does not leave the type at NONE.
        if (word.CompareNoCase(L"NAME") == 0)
            ValueType = VYXXML_VTYPE_NAME;
        else if (word.CompareNoCase(L"STATEMENT") == 0)
            ValueType = VYXXML_VTYPE_STATEMENT;
        else
            ValueType = VYXXML_VTYPE_STRING;
        ReadText(xml, element, L"OldValue", OldValue);
        ReadText(xml, element, L"NewValue", NewValue);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLChangeItem::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        WriteText(xml, element, L"Code", Code);
        WriteText(xml, element, L"Node", Node);
        WriteText(xml, element, L"Attribute", Attribute);
        // Guards the index into kTypeWords. A cleared item has type -1 and ends here with 0,
        // although its first three children are already written.
        if (ValueType < VYXXML_VTYPE_STRING || ValueType > VYXXML_VTYPE_STATEMENT)
            return 0;
        xml.SetChildNodeText2(element, L"ValueType", vyxxmlchangeitem::kTypeWords[ValueType], 0);
        WriteText(xml, element, L"OldValue", OldValue);
        WriteText(xml, element, L"NewValue", NewValue);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
