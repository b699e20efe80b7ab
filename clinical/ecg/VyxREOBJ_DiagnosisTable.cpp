/*
 * Fills a report table from a data source, then shows or hides each row's leader line to suit its
 * comment cell. SetDataValue does both in that order; reading, writing and copying are left to
 * TolvaskOBJ_Table.
 */
#include "ecg/VyxREOBJ_DiagnosisTable.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/Tolvask_Text.h"

IMPLEMENT_DYNCREATE(VyxREOBJ_DiagnosisTable, TolvaskOBJ_Table)

VyxREOBJ_DiagnosisTable::VyxREOBJ_DiagnosisTable(Gdiplus::Unit unit, Tolvask_Page* page)
    : TolvaskOBJ_Table(unit, page)
{
}

VyxREOBJ_DiagnosisTable::VyxREOBJ_DiagnosisTable(Gdiplus::Unit unit, float x, float y, float width, float height,
                                                 Tolvask_Page* page)
    : TolvaskOBJ_Table(unit, x, y, width, height, page)
{
}

VyxREOBJ_DiagnosisTable::~VyxREOBJ_DiagnosisTable() = default;

CString VyxREOBJ_DiagnosisTable::GetClassNameW() const { return L"VyxREOBJ_DiagnosisTable"; }

int VyxREOBJ_DiagnosisTable::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    return TolvaskOBJ_Table::ReadClassFromXML(xml, node);
}

int VyxREOBJ_DiagnosisTable::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    return TolvaskOBJ_Table::WriteClassToXML(xml, node);
}

int VyxREOBJ_DiagnosisTable::Copy(Tolvask_Object* source) { return TolvaskOBJ_Table::Copy(source); }

void VyxREOBJ_DiagnosisTable::ResetData()
{
    // Cells that give no text object are passed over and keep their content.
    for (int i = 0; i < GetRowCount(); ++i)
        for (int j = 0; j < GetColumnCount(); ++j)
            if (Tolvask_Text* text = GetObject_Tolvask_Text(i, j))
                text->SetText2(L"");
}

void VyxREOBJ_DiagnosisTable::SetDataValue(Tolvask_DataSource* source)
{
    // The base call has to come first: UpdateTies judges the comment texts as they stand after it.
    TolvaskOBJ_Table::SetDataValue(source);
    UpdateTies();
}

void VyxREOBJ_DiagnosisTable::UpdateTies()
{
    if (GetColumnCount() < 2)
        return;
    for (int i = 0; i < GetRowCount(); ++i) {
        auto* tied = dynamic_cast<TolvaskOBJ_TiedText*>(GetObjectW(i, 0));
        if (!tied)
            continue;
        // A missing comment cell, or one that is no TolvaskOBJ_Text, counts as empty and hides the
        // line.
        const auto* comment = dynamic_cast<const TolvaskOBJ_Text*>(GetObjectW(i, 1));
        tied->ShowTie(comment && !comment->IsEmpty() ? 1 : 0);
    }
}
