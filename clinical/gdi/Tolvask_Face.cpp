#include "gdi/Tolvask_Face.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

void Tolvask_Face::SetFillColorFromCOLORREF(COLORREF color) { m_nFillColor = Tolvask_Util::MakeARGB(color, 255); }

int Tolvask_Face::ReadTolvask_Face(VyxXml& xml, IXMLDOMNodePtr& node)
{
    m_bFill = tolvask_xml::ReadBool(xml, node, L"fill");
    m_nFillColor =
        Tolvask_Util::StringToColor(tolvask_xml::Attribute(xml, node, L"color"), Gdiplus::Color(0xFF000000)).GetValue();
    return 1;
}

int Tolvask_Face::WriteTolvask_Face(VyxXml& xml, IXMLDOMNodePtr& node)
{
    tolvask_xml::WriteBool(xml, node, L"fill", m_bFill);
    tolvask_xml::WriteText(xml, node, L"color", Tolvask_Util::ColorToString(GetFillColor()));
    return 1;
}
