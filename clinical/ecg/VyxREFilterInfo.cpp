#include "ecg/VyxREFilterInfo.h"

#include "utility/VyxXml.h"

namespace vyxrefilterinfo {

CString Str(const _bstr_t& text)
{
    const wchar_t* p = text;
    return p ? CString(p) : CString();
}

_bstr_t Read(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* child)
{
    CString text;
    xml.GetChildNodeText2(node, child, text, 0);
    return _bstr_t(text);
}

}  // namespace vyxrefilterinfo

VyxREFilterInfo::~VyxREFilterInfo() = default;

void VyxREFilterInfo::Clear()
{
    HighPass = LowPass = AC = _bstr_t(L"");
    bMuscle = bBaseline = 0;
}

int VyxREFilterInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        HighPass = vyxrefilterinfo::Read(xml, node, L"HighPass");
        LowPass = vyxrefilterinfo::Read(xml, node, L"LowPass");
        AC = vyxrefilterinfo::Read(xml, node, L"AC");
        bMuscle = vyxrefilterinfo::Str(vyxrefilterinfo::Read(xml, node, L"Muscle")) == L"On" ? 1 : 0;
        bBaseline = vyxrefilterinfo::Str(vyxrefilterinfo::Read(xml, node, L"Baseline")) == L"On" ? 1 : 0;
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxREFilterInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node) const
{
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        const struct {
            const wchar_t* child;
            const _bstr_t& text;
        } cutoffs[] = {{L"HighPass", HighPass}, {L"LowPass", LowPass}, {L"AC", AC}};
        for (const auto& cutoff : cutoffs) {
            xml.SetChildNodeText2(node, cutoff.child, vyxrefilterinfo::Str(cutoff.text), 0);
            xml.SetChildNodeAttribute2(node, cutoff.child, L"Unit", L"Hz", 0);
        }
        xml.SetChildNodeText2(node, L"Muscle", bMuscle ? L"On" : L"Off", 0);
        xml.SetChildNodeText2(node, L"Baseline", bBaseline ? L"On" : L"Off", 0);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
