// A grid of cells on a page: each cell holds its own drawing object, an optional border
// style, a row and column span for merged blocks and a data binding. Column widths and row
// heights are kept in the table's design unit; the design size follows their sums.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/Tolvask_Cell.h"
#include "gdi/Tolvask_Object.h"

#include "base/Bstr.h"

#include <functional>
#include <memory>
#include <vector>

// The table header uses these three types only through pointers, so a declaration is enough here;
// code that calls into a returned object needs the full class header.
class Tolvask_Face;
class Tolvask_Font;
class Tolvask_Text;

// Selections of the "Ex" setters: 1 one cell, 2 one column, 3 columns, 4 one row, 5 rows,
// 6 a block.
struct __TOLVASKOBJ_TABLEITEM {
    // A default-made item already selects something: type 1 with row 0 and column 0 is a single
    // cell, not an empty selection.
    unsigned nType = 1;
    int nRow = 0;
    int nColumn = 0;
    int nLastRow = 0;
    int nLastColumn = 0;
};

// Neither the table nor its cell struct has a field for text or font. Those belong to the object
// in the cell, so a covered cell, whose object is null, has nothing to carry them.
class TOLVASK_EXPORT TolvaskOBJ_Table : public Tolvask_Object {
    DECLARE_DYNCREATE(TolvaskOBJ_Table)

public:
    // A file may ask for no more cells than this; a larger table is refused.
    static constexpr long long kMaxCells = 10000;

    // The two owning pointers make a cell movable but not copyable. Duplicating a grid therefore
    // means building new styles and objects cell by cell; assigning one cell vector to another
    // does not compile.
    struct __TABLE_CELL {
        std::unique_ptr<Tolvask_Cell> pStyle;     // null: the table style
        std::unique_ptr<Tolvask_Object> pObject;  // null: covered by a merged block
        // Spans start at 0, not 1, so code that fills a cell has to set them itself before they
        // describe even an unmerged cell.
        int nRowSpan = 0;
        int nColumnSpan = 0;
        unsigned nValueID = 0;
        int nValueIndex = 0;
    };

    // With both arguments defaulted this is also the default constructor, which DECLARE_DYNCREATE
    // needs to make a table by runtime class.
    explicit TolvaskOBJ_Table(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Table(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Table() override;

    // The counts arrive unsigned but are kept as int. kMaxCells is a long long so that a product
    // taken in that type can be compared without wrapping: 65536 by 65536 is 4294967296, which
    // would be 0 in 32 bits.
    int Create(unsigned rows, unsigned columns, float columnWidth, float rowHeight);
    void Destroy();
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    // This is the live style, not a copy. A change made through it reaches each cell whose own
    // style pointer is null.
    Tolvask_Cell& GetTableStyle() { return m_Style; }
    // The cell keeps ownership, so the caller must not delete the result or hold it after the
    // cell's object is replaced or the table is destroyed.
    Tolvask_Object* GetObjectW(int row, int column) const;
    Tolvask_Text* GetObject_Tolvask_Text(int row, int column) const;
    Tolvask_Font* GetObject_Tolvask_Font(int row, int column) const;
    Tolvask_Face* GetObject_Tolvask_Face(int row, int column) const;
    int GetRowSpan(int row, int column) const;
    int GetColumnSpan(int row, int column) const;
    float GetColumnWidth(int column) const;
    float GetRowHeight(int row) const;

    // The argument count picks the overload: SetColumnWidth(3) passes a width of 3, while
    // SetColumnWidth(3, 20) gives column 3 a width of 20.
    void SetColumnWidth(float width);
    void SetColumnWidth(int column, float width);
    void SetRowHeight(float height);
    void SetRowHeight(int row, float height);
    int MergeCell(int row1, int column1, int row2, int column2);
    int SplitBack(int row, int column);
    int SplitCell(int, int, int, int) { return 0; }

    void SetTextAlign(int row, int column, int which, Gdiplus::StringAlignment horizontal,
                      Gdiplus::StringAlignment vertical);
    void SetTextAlignEx(const __TOLVASKOBJ_TABLEITEM& item, int which, Gdiplus::StringAlignment horizontal,
                        Gdiplus::StringAlignment vertical);
    void SetFont(int row, int column, const wchar_t* name, float size, Gdiplus::Unit unit, Gdiplus::FontStyle style);
    void SetFontEx(const __TOLVASKOBJ_TABLEITEM& item, const wchar_t* name, float size, Gdiplus::Unit unit,
                   Gdiplus::FontStyle style);
    void SetFontName(int row, int column, const wchar_t* name);
    void SetFontNameEx(const __TOLVASKOBJ_TABLEITEM& item, const wchar_t* name);
    void SetFontSize(int row, int column, float size, Gdiplus::Unit unit);
    void SetFontSizeEx(const __TOLVASKOBJ_TABLEITEM& item, float size, Gdiplus::Unit unit);
    void SetFontStyle(int row, int column, Gdiplus::FontStyle style);
    void SetFontStyleEx(const __TOLVASKOBJ_TABLEITEM& item, Gdiplus::FontStyle style);
    void SetTextColor(int row, int column, Gdiplus::Color color);
    void SetTextColorEx(const __TOLVASKOBJ_TABLEITEM& item, Gdiplus::Color color);
    void SetFillColor(int row, int column, Gdiplus::Color color);
    void SetFillColorEx(const __TOLVASKOBJ_TABLEITEM& item, Gdiplus::Color color);
    // The text is a non-const reference, so it needs a named _bstr_t; for a literal or plain wide
    // string use SetText2.
    void SetText(int row, int column, _bstr_t& text);
    void SetTextEx(const __TOLVASKOBJ_TABLEITEM& item, _bstr_t& text);
    void SetText2(int row, int column, const wchar_t* text);
    void SetTextEx2(const __TOLVASKOBJ_TABLEITEM& item, const wchar_t* text);
    int SetCellStyle(int row, int column, Tolvask_Cell* style);
    int SetCellStyleEx(const __TOLVASKOBJ_TABLEITEM& item, Tolvask_Cell* style);
    int SetCellObject(int row, int column, const CRuntimeClass* runtimeClass);
    int SetCellObjectEx(const __TOLVASKOBJ_TABLEITEM& item, const CRuntimeClass* runtimeClass);
    int SetCellValue(int row, int column, unsigned valueId, int index);
    int SetCellValueEx(const __TOLVASKOBJ_TABLEITEM& item, unsigned valueId, int index);

    // Default arguments come from the static type of the call, so a call through a Tolvask_Object
    // pointer uses the defaults declared there, not these.
    void SetDesignRect(float x, float y, float width, float height, unsigned referenceId = 0,
                       TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR,
                       TOLVASK_ALIGNMENT anchorY = TOLVASK_ALIGN_NEAR) override;
    void SetDesignInfo(__TOLVASK_OBJECT_INFO& info) override;
    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    void ResetData() override;
    void SetDataValue(Tolvask_DataSource* source) override;
    int Copy(Tolvask_Object* source) override;

protected:
    int CreateEmpty(unsigned rows, unsigned columns, float columnWidth, float rowHeight);
    // The result points at a stored cell and goes stale once the grid is rebuilt.
    __TABLE_CELL* GetTableCell(int row, int column);
    const __TABLE_CELL* GetTableCell(int row, int column) const;
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    // Runs the step on every cell of the selection, row by row; false for a rejected one.
    bool ForEachCell(const __TOLVASKOBJ_TABLEITEM& item, const std::function<bool(int, int, __TABLE_CELL&)>& step);
    void ForOneCell(int row, int column, const std::function<void(__TABLE_CELL&)>& step);
    Tolvask_Object* NewTextObject();
    // Needed after a change to a width or height, because the sums are the size: three columns of
    // 20 and two rows of 10 make 60 by 20.
    void UpdateDesignSize();
    // The style is a reference, so the caller has to choose between the cell's own style and the
    // table's before calling.
    void DrawBorders(Gdiplus::Graphics* graphics, Tolvask_Cell& style, Gdiplus::RectF cell, int zoom,
                     int pixelsPerMM);

    Tolvask_Cell m_Style;
    // The counts, the cells and the width and height lists describe one grid and have to change
    // together.
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<std::vector<__TABLE_CELL>> m_Cells;
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
};
