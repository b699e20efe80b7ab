// The table in which a report page lists the diagnosis statements: column 0 a statement with
// its leader line, column 1 the statement's comment. The line shows only where a comment is
// printed, so uncommented statements stand alone.
#pragma once

#include "ecg/DraskenExport.h"

#include "gdi/TolvaskOBJ_Table.h"

class DRASKEN_EXPORT VyxREOBJ_DiagnosisTable : public TolvaskOBJ_Table {
    DECLARE_DYNCREATE(VyxREOBJ_DiagnosisTable)

public:
    explicit VyxREOBJ_DiagnosisTable(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    VyxREOBJ_DiagnosisTable(Gdiplus::Unit unit, float x, float y, float width, float height,
                            Tolvask_Page* page = nullptr);
    ~VyxREOBJ_DiagnosisTable() override;

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;
    // Every text cell emptied, whatever it is bound to.
    void ResetData() override;
    void SetDataValue(Tolvask_DataSource* source) override;

private:
    void UpdateTies();
};
