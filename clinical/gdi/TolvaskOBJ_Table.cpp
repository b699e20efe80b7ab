/*
 * Holds a grid of cells and draws it with borders, each cell owning an optional object, an
 * optional style and a reference to a data value. Row and column counts, the cell grid and the two
 * size lists have to agree, so CreateEmpty sets them together and Destroy clears them together. In
 * a merged area the top left cell keeps the object and the spans, while the covered cells have no
 * object and spans of 0. Setters address one cell or, through ForEachCell, a selection;
 * SetDataValue fills in texts before OnDraw places the objects.
 */
#include "gdi/TolvaskOBJ_Table.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Face.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include "common/VyxGF.h"
#include "utility/VyxXml.h"

#include <charconv>
#include <string>

IMPLEMENT_DYNCREATE(TolvaskOBJ_Table, Tolvask_Object)

namespace tolvask_table {

// "%f" in the C locale, as the file keeps sizes.
CString SixDecimals(float value)
{
    // The largest float has 39 digits before the point; with sign, point and six decimals that
    // makes 47 characters.
    char buffer[64];
    // Independent of the locale, so no decimal comma can be taken for the separator between two
    // sizes. No terminating zero is written, hence the string built from the range.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    return r.ec == std::errc() ? CString(std::string(buffer, r.ptr).c_str()) : CString(L"0.000000");
}

// 50 and 25.5 become "50.000000,25.500000", the form SplitSizes reads back.
CString JoinSizes(const std::vector<float>& sizes)
{
    CString text;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i)
            text += L",";
        text += SixDecimals(sizes[i]);
    }
    return text;
}

// The first `count` numbers of the text; missing ones take the fallback.
std::vector<float> SplitSizes(const CString& text, int count, float fallback)
{
    // Starting from the fallback covers both gaps and a short list: "10,,30" with a count of 4 and
    // a fallback of 50 gives 10, 50, 30, 50. Numbers beyond the count are ignored.
    std::vector<float> sizes(static_cast<size_t>(count), fallback);
    int index = 0;
    int start = 0;
    while (index < count && start <= text.GetLength() && !text.IsEmpty()) {
        int comma = text.Find(L',', start);
        // The last number has no comma after it and runs to the end of the text; start then moves
        // past the end and stops the loop.
        if (comma < 0)
            comma = text.GetLength();
        const CString part = text.Mid(start, comma - start);
        if (!VyxGF::IsEmpty(part))
            sizes[static_cast<size_t>(index)] = static_cast<float>(VyxGF::StringToDouble(part));
        ++index;
        start = comma + 1;
    }
    return sizes;
}

}  // namespace tolvask_table

TolvaskOBJ_Table::TolvaskOBJ_Table(Gdiplus::Unit unit, Tolvask_Page* page) : Tolvask_Object(unit, page) {}

TolvaskOBJ_Table::TolvaskOBJ_Table(Gdiplus::Unit unit, float x, float y, float width, float height,
                                   Tolvask_Page* page)
    : Tolvask_Object(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Table::~TolvaskOBJ_Table() = default;

CString TolvaskOBJ_Table::GetClassNameW() const { return L"TolvaskOBJ_Table"; }

// The caller owns the new object; the callers here hand it straight to the cell's pointer.
Tolvask_Object* TolvaskOBJ_Table::NewTextObject() { return new TolvaskOBJ_Text(GetDesignUnit(), GetPage()); }

// The design size is the sum of the lists: three columns of 50 and two rows of 25 give 150 x 50.
// It has to be called after every change to either list, or the table's size no longer fits what
// is drawn.
void TolvaskOBJ_Table::UpdateDesignSize()
{
    float width = 0, height = 0;
    for (float w : m_ColumnWidths)
        width += w;
    for (float h : m_RowHeights)
        height += h;
    Tolvask_Object::SetDesignSize(width, height);
}

// Deletes the cells with their objects and styles. The default style and the design size stay as
// they are.
void TolvaskOBJ_Table::Destroy()
{
    m_Cells.clear();
    m_ColumnWidths.clear();
    m_RowHeights.clear();
    m_nRows = m_nColumns = 0;
}

// Makes a grid whose cells have no objects yet; OnDraw skips such cells until they get one. The
// old content is gone even when the new size is refused.
int TolvaskOBJ_Table::CreateEmpty(unsigned rows, unsigned columns, float columnWidth, float rowHeight)
{
    Destroy();
    // Widened before multiplying: 65536 rows by 65536 columns would come out as 0 in 32 bits and
    // pass the limit.
    if (rows == 0 || columns == 0 || static_cast<long long>(rows) * columns > kMaxCells)
        return 0;
    m_nRows = static_cast<int>(rows);
    m_nColumns = static_cast<int>(columns);
    m_Cells.resize(rows);
    for (auto& row : m_Cells)
        row.resize(columns);
    m_ColumnWidths.assign(columns, columnWidth);
    m_RowHeights.assign(rows, rowHeight);
    UpdateDesignSize();
    return 1;
}

// CreateEmpty plus a text object in each cell, with spans of 1, meaning that the cell covers just
// itself.
int TolvaskOBJ_Table::Create(unsigned rows, unsigned columns, float columnWidth, float rowHeight)
{
    if (!CreateEmpty(rows, columns, columnWidth, rowHeight))
        return 0;
    for (auto& row : m_Cells)
        for (auto& cell : row) {
            cell.pObject.reset(NewTextObject());
            cell.pObject->SetDesignSize(columnWidth, rowHeight);
            cell.nRowSpan = cell.nColumnSpan = 1;
        }
    return 1;
}

// The bounds check that the by-cell methods rely on: null outside the grid, and for any position
// in an empty table because both counts are 0. The pointer is good only until the grid is rebuilt.
TolvaskOBJ_Table::__TABLE_CELL* TolvaskOBJ_Table::GetTableCell(int row, int column)
{
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns)
        return nullptr;
    return &m_Cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

const TolvaskOBJ_Table::__TABLE_CELL* TolvaskOBJ_Table::GetTableCell(int row, int column) const
{
    // The cast is sound because the other overload only looks the cell up and changes nothing.
    return const_cast<TolvaskOBJ_Table*>(this)->GetTableCell(row, column);
}

// Null has two meanings: the position is outside the grid, or the cell has no object, as when a
// merged area covers it. The object stays owned by the cell.
Tolvask_Object* TolvaskOBJ_Table::GetObjectW(int row, int column) const
{
    const __TABLE_CELL* cell = GetTableCell(row, column);
    return cell ? cell->pObject.get() : nullptr;
}

Tolvask_Text* TolvaskOBJ_Table::GetObject_Tolvask_Text(int row, int column) const
{
    // The style classes are separate bases of a cell's object, so the cast goes across the
    // hierarchy at run time. It gives null for an object without that base and for a cell without
    // an object.
    return dynamic_cast<Tolvask_Text*>(GetObjectW(row, column));
}

Tolvask_Font* TolvaskOBJ_Table::GetObject_Tolvask_Font(int row, int column) const
{
    return dynamic_cast<Tolvask_Font*>(GetObjectW(row, column));
}

Tolvask_Face* TolvaskOBJ_Table::GetObject_Tolvask_Face(int row, int column) const
{
    return dynamic_cast<Tolvask_Face*>(GetObjectW(row, column));
}

// 0 for a position outside the grid and also for a cell covered by a merge.
int TolvaskOBJ_Table::GetRowSpan(int row, int column) const
{
    const __TABLE_CELL* cell = GetTableCell(row, column);
    return cell ? cell->nRowSpan : 0;
}

int TolvaskOBJ_Table::GetColumnSpan(int row, int column) const
{
    const __TABLE_CELL* cell = GetTableCell(row, column);
    return cell ? cell->nColumnSpan : 0;
}

float TolvaskOBJ_Table::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_nColumns ? m_ColumnWidths[static_cast<size_t>(column)] : 0.0f;
}

float TolvaskOBJ_Table::GetRowHeight(int row) const
{
    return row >= 0 && row < m_nRows ? m_RowHeights[static_cast<size_t>(row)] : 0.0f;
}

void TolvaskOBJ_Table::SetColumnWidth(float width)
{
    // Without this check a table with no cells would have its design size set to 0 x 0.
    if (m_Cells.empty())
        return;
    m_ColumnWidths.assign(static_cast<size_t>(m_nColumns), width);
    UpdateDesignSize();
}

void TolvaskOBJ_Table::SetColumnWidth(int column, float width)
{
    if (column < 0 || column >= m_nColumns)
        return;
    m_ColumnWidths[static_cast<size_t>(column)] = width;
    UpdateDesignSize();
}

void TolvaskOBJ_Table::SetRowHeight(float height)
{
    if (m_Cells.empty())
        return;
    m_RowHeights.assign(static_cast<size_t>(m_nRows), height);
    UpdateDesignSize();
}

void TolvaskOBJ_Table::SetRowHeight(int row, float height)
{
    if (row < 0 || row >= m_nRows)
        return;
    m_RowHeights[static_cast<size_t>(row)] = height;
    UpdateDesignSize();
}

// Undoes a merge from its top left cell, which keeps its object and style. The covered cells get
// new text objects; what they held before the merge is not restored, but their value references
// were never removed and apply again.
int TolvaskOBJ_Table::SplitBack(int row, int column)
{
    __TABLE_CELL* anchor = GetTableCell(row, column);
    if (!anchor)
        return 0;
    // Read before the spans are set to 1, as they give the area to walk.
    const int rows = anchor->nRowSpan;
    const int columns = anchor->nColumnSpan;
    anchor->nRowSpan = anchor->nColumnSpan = 1;
    for (int i = row; i < row + rows; ++i)
        for (int j = column; j < column + columns; ++j) {
            __TABLE_CELL* cell = GetTableCell(i, j);
            // Spans read from a document are not checked against the grid, so the area can reach
            // past its edge.
            if (!cell || cell == anchor)
                continue;
            cell->pObject.reset(NewTextObject());
            cell->nRowSpan = cell->nColumnSpan = 1;
        }
    return 1;
}

// Merges the block between two opposite corners, given in any order: (3, 2) and (1, 1) make the
// anchor (1, 1) with a row span of 3 and a column span of 2. The anchor keeps its object, while
// the objects and styles of the other cells are deleted. A single cell is no merge and gives 0.
int TolvaskOBJ_Table::MergeCell(int row1, int column1, int row2, int column2)
{
    if (!GetTableCell(row1, column1) || !GetTableCell(row2, column2))
        return 0;
    if (row1 > row2)
        std::swap(row1, row2);
    if (column1 > column2)
        std::swap(column1, column2);
    if (row1 == row2 && column1 == column2)
        return 0;
    // Merges anchored inside the block are split first. One that reaches beyond the block would
    // otherwise leave cells outside it with no object and no anchor covering them.
    for (int i = row1; i <= row2; ++i)
        for (int j = column1; j <= column2; ++j)
            if (GetTableCell(i, j)->nRowSpan > 1 || GetTableCell(i, j)->nColumnSpan > 1)
                SplitBack(i, j);
    for (int i = row1; i <= row2; ++i)
        for (int j = column1; j <= column2; ++j) {
            if (i == row1 && j == column1)
                continue;
            __TABLE_CELL* cell = GetTableCell(i, j);
            cell->pStyle.reset();
            cell->pObject.reset();
            // A span of 0 marks the cell as covered; together with the missing object it keeps
            // OnDraw from drawing over the anchor.
            cell->nRowSpan = cell->nColumnSpan = 0;
        }
    __TABLE_CELL* anchor = GetTableCell(row1, column1);
    anchor->nRowSpan = row2 - row1 + 1;
    anchor->nColumnSpan = column2 - column1 + 1;
    return 1;
}

// Runs the step over a selection row by row and stops at the first step that returns false; the
// cells handled before that keep their changes. The result is true only when no step refused.
bool TolvaskOBJ_Table::ForEachCell(const __TOLVASKOBJ_TABLEITEM& item,
                                   const std::function<bool(int, int, __TABLE_CELL&)>& step)
{
    if (m_Cells.empty())
        return false;
    // Starts as the whole grid, and each type narrows only the sides it names: 1 one cell, 2 a
    // column, 3 a range of columns, 4 a row, 5 a range of rows, 6 a block.
    int r0 = 0, r1 = m_nRows - 1, c0 = 0, c1 = m_nColumns - 1;
    switch (item.nType) {
    case 1: r0 = r1 = item.nRow; c0 = c1 = item.nColumn; break;
    case 2: c0 = c1 = item.nColumn; break;
    case 3: c0 = item.nColumn; c1 = item.nLastColumn; break;
    case 4: r0 = r1 = item.nRow; break;
    case 5: r0 = item.nRow; r1 = item.nLastRow; break;
    case 6: r0 = item.nRow; r1 = item.nLastRow; c0 = item.nColumn; c1 = item.nLastColumn; break;
    default: return false;
    }
    // Both ends are checked before the first step, so a selection that leaves the grid changes no
    // cell at all.
    const auto rowOk = [this](int r) { return r >= 0 && r < m_nRows; };
    const auto columnOk = [this](int c) { return c >= 0 && c < m_nColumns; };
    if (!rowOk(r0) || !rowOk(r1) || !columnOk(c0) || !columnOk(c1))
        return false;
    for (int i = r0; i <= r1; ++i)
        for (int j = c0; j <= c1; ++j)
            if (!step(i, j, m_Cells[static_cast<size_t>(i)][static_cast<size_t>(j)]))
                return false;
    return true;
}

// A position outside the grid is passed over silently, so the setters built on this report
// nothing.
void TolvaskOBJ_Table::ForOneCell(int row, int column, const std::function<void(__TABLE_CELL&)>& step)
{
    if (__TABLE_CELL* cell = GetTableCell(row, column))
        step(*cell);
}

namespace tolvask_table {

// Null when the cell has no object or its object lacks that base; the setters then leave the cell
// alone.
template <typename Style>
Style* StyleOf(TolvaskOBJ_Table::__TABLE_CELL& cell)
{
    return dynamic_cast<Style*>(cell.pObject.get());
}

}  // namespace tolvask_table

// Defines two methods for each setter: Name for one cell and NameEx for a selection. Call is
// pasted after "s->", so in a call of several statements the later ones carry their own "s->", as
// in SetFont. The parameter list comes last because it may contain commas. The selection form
// returns true even for a cell without the style, so that mixed cell types do not end the loop.
#define TOLVASK_TABLE_STYLE_SETTER(Name, Style, Call, ...)                                     \
    void TolvaskOBJ_Table::Name(int row, int column, __VA_ARGS__)                                         \
    {                                                                                                      \
        ForOneCell(row, column, [&](__TABLE_CELL& cell) {                                                  \
            if (Style* s = tolvask_table::StyleOf<Style>(cell)) {                                          \
                s->Call;                                                                                   \
            }                                                                                              \
        });                                                                                                \
    }                                                                                                      \
    void TolvaskOBJ_Table::Name##Ex(const __TOLVASKOBJ_TABLEITEM& item, __VA_ARGS__)                       \
    {                                                                                                      \
        ForEachCell(item, [&](int, int, __TABLE_CELL& cell) {                                              \
            if (Style* s = tolvask_table::StyleOf<Style>(cell)) {                                          \
                s->Call;                                                                                   \
            }                                                                                              \
            return true;                                                                                   \
        });                                                                                                \
    }

// The by-cell and selection forms of the setters that change one style of a cell's object.
TOLVASK_TABLE_STYLE_SETTER(SetFont, Tolvask_Font, SetFontName(name); s->SetFontSize(size, unit);
                           s->SetFontStyle(style), const wchar_t* name, float size, Gdiplus::Unit unit,
                           Gdiplus::FontStyle style)
TOLVASK_TABLE_STYLE_SETTER(SetFontName, Tolvask_Font, SetFontName(name), const wchar_t* name)
TOLVASK_TABLE_STYLE_SETTER(SetFontSize, Tolvask_Font, SetFontSize(size, unit), float size, Gdiplus::Unit unit)
TOLVASK_TABLE_STYLE_SETTER(SetFontStyle, Tolvask_Font, SetFontStyle(style), Gdiplus::FontStyle style)
TOLVASK_TABLE_STYLE_SETTER(SetTextColor, Tolvask_Text, SetTextColor(color), Gdiplus::Color color)
TOLVASK_TABLE_STYLE_SETTER(SetFillColor, Tolvask_Face, SetFillColor(color), Gdiplus::Color color)
TOLVASK_TABLE_STYLE_SETTER(SetText, Tolvask_Text, SetText(text), _bstr_t& text)
#undef TOLVASK_TABLE_STYLE_SETTER

namespace tolvask_table {

// 0 sets the horizontal alignment, 1 the vertical one and 3 both; any other value changes nothing.
void Align(Tolvask_Text& text, int which, Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical)
{
    if (which == 0 || which == 3)
        text.SetTextAlignHorizontal(horizontal);
    if (which == 1 || which == 3)
        text.SetTextAlignVertical(vertical);
}

}  // namespace tolvask_table

void TolvaskOBJ_Table::SetTextAlign(int row, int column, int which, Gdiplus::StringAlignment horizontal,
                                    Gdiplus::StringAlignment vertical)
{
    if (Tolvask_Text* text = GetObject_Tolvask_Text(row, column))
        tolvask_table::Align(*text, which, horizontal, vertical);
}

void TolvaskOBJ_Table::SetTextAlignEx(const __TOLVASKOBJ_TABLEITEM& item, int which,
                                      Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical)
{
    ForEachCell(item, [&](int, int, __TABLE_CELL& cell) {
        if (auto* text = tolvask_table::StyleOf<Tolvask_Text>(cell))
            tolvask_table::Align(*text, which, horizontal, vertical);
        // Cells without text are skipped and do not stop the selection.
        return true;
    });
}

void TolvaskOBJ_Table::SetText2(int row, int column, const wchar_t* text)
{
    if (Tolvask_Text* t = GetObject_Tolvask_Text(row, column))
        t->SetText2(text);
}

void TolvaskOBJ_Table::SetTextEx2(const __TOLVASKOBJ_TABLEITEM& item, const wchar_t* text)
{
    ForEachCell(item, [&](int, int, __TABLE_CELL& cell) {
        if (auto* t = tolvask_table::StyleOf<Tolvask_Text>(cell))
            t->SetText2(text);
        return true;
    });
}

// The cell gets its own copy, so the caller keeps the style it passed. Null removes the cell's
// style, and OnDraw goes back to the table's default one.
int TolvaskOBJ_Table::SetCellStyle(int row, int column, Tolvask_Cell* style)
{
    __TABLE_CELL* cell = GetTableCell(row, column);
    if (!cell)
        return 0;
    cell->pStyle.reset(style ? new Tolvask_Cell(*style) : nullptr);
    return 1;
}

int TolvaskOBJ_Table::SetCellStyleEx(const __TOLVASKOBJ_TABLEITEM& item, Tolvask_Cell* style)
{
    // Goes through SetCellStyle so that each cell owns a separate copy.
    return ForEachCell(item, [&](int i, int j, __TABLE_CELL&) { return SetCellStyle(i, j, style) != 0; }) ? 1 : 0;
}

// Replaces the cell's object with a new one of the given class; the text, font and colours set on
// the old object go with it. Spans, cell style and value reference stay.
int TolvaskOBJ_Table::SetCellObject(int row, int column, const CRuntimeClass* runtimeClass)
{
    __TABLE_CELL* cell = GetTableCell(row, column);
    // The class check is what makes the static cast below valid.
    if (!cell || !runtimeClass || !runtimeClass->IsDerivedFrom(RUNTIME_CLASS(Tolvask_Object)))
        return 0;
    auto* object = static_cast<Tolvask_Object*>(runtimeClass->CreateObject());
    // MFC returns null for a class that does not support dynamic creation; the old object is then
    // kept.
    if (!object)
        return 0;
    cell->pObject.reset(object);
    return 1;
}

int TolvaskOBJ_Table::SetCellObjectEx(const __TOLVASKOBJ_TABLEITEM& item, const CRuntimeClass* runtimeClass)
{
    return ForEachCell(item, [&](int i, int j, __TABLE_CELL&) { return SetCellObject(i, j, runtimeClass) != 0; })
               ? 1
               : 0;
}

int TolvaskOBJ_Table::SetCellValue(int row, int column, unsigned valueId, int index)
{
    __TABLE_CELL* cell = GetTableCell(row, column);
    if (!cell)
        return 0;
    cell->nValueID = valueId;
    cell->nValueIndex = index;
    return 1;
}

// Gives all cells of the selection the same value id and numbers them row by row: a 2 x 2 block
// with index 5 gets 5 and 6 in its first row, 7 and 8 in its second. Cells covered by a merge use
// up a number too.
int TolvaskOBJ_Table::SetCellValueEx(const __TOLVASKOBJ_TABLEITEM& item, unsigned valueId, int index)
{
    int next = index;
    return ForEachCell(item, [&](int, int, __TABLE_CELL& cell) {
               cell.nValueID = valueId;
               cell.nValueIndex = next++;
               return true;
           })
               ? 1
               : 0;
}

// Only the position is taken; width and height are ignored because the size follows from the
// columns and rows.
void TolvaskOBJ_Table::SetDesignRect(float x, float y, float, float, unsigned referenceId, TOLVASK_ALIGNMENT anchorX,
                                     TOLVASK_ALIGNMENT anchorY)
{
    SetDesignPos(x, y, referenceId, anchorX, anchorY);
}

void TolvaskOBJ_Table::SetDesignInfo(__TOLVASK_OBJECT_INFO& info)
{
    // The size bit is cleared in a copy, so the caller's info is left unchanged.
    __TOLVASK_OBJECT_INFO kept = info;
    kept.nMask &= ~TOLVASK_INFO_SIZE;
    Tolvask_Object::SetDesignInfo(kept);
}

void TolvaskOBJ_Table::ResetData()
{
    for (auto& row : m_Cells)
        for (auto& cell : row)
            if (cell.nValueID == GetValueID())
                if (auto* text = tolvask_table::StyleOf<Tolvask_Text>(cell))
                    text->SetText2(L"");
}

// Puts the source's values into the cells that have a value id and an object with text. Id 0 means
// that no value is bound, and such a cell keeps its text.
void TolvaskOBJ_Table::SetDataValue(Tolvask_DataSource* source)
{
    for (auto& row : m_Cells)
        for (auto& cell : row) {
            auto* text = tolvask_table::StyleOf<Tolvask_Text>(cell);
            if (!cell.nValueID || !text)
                continue;
            // No source empties the bound cells rather than leaving the values of an earlier one.
            if (!source) {
                text->SetText2(L"");
                continue;
            }
            // The page's offset for the id is added to the cell's own index: offset 10 and index 3
            // read value 13. Without a page the index counts alone.
            const int offset = GetPage() ? GetPage()->GetValueOffset(cell.nValueID) : 0;
            text->SetText(source->GetValueEx(cell.nValueID, offset + cell.nValueIndex));
            cell.pObject->SetModify(1);
        }
}

int TolvaskOBJ_Table::Copy(Tolvask_Object* source)
{
    if (auto* table = DYNAMIC_DOWNCAST(TolvaskOBJ_Table, source); table && table != this) {
        // Needed even though CreateEmpty clears as well: m_Style and the grid are replaced
        // together, and an empty source must leave this table empty.
        Destroy();
        m_Style = table->m_Style;
        // The zero sizes are placeholders, replaced at once by the source's lists. An empty source
        // is refused here, and the cell loop is skipped.
        if (CreateEmpty(static_cast<unsigned>(table->m_nRows), static_cast<unsigned>(table->m_nColumns), 0, 0)) {
            m_ColumnWidths = table->m_ColumnWidths;
            m_RowHeights = table->m_RowHeights;
            for (int i = 0; i < m_nRows; ++i)
                for (int j = 0; j < m_nColumns; ++j) {
                    const __TABLE_CELL& from = table->m_Cells[static_cast<size_t>(i)][static_cast<size_t>(j)];
                    __TABLE_CELL& to = m_Cells[static_cast<size_t>(i)][static_cast<size_t>(j)];
                    if (from.pStyle)
                        to.pStyle = std::make_unique<Tolvask_Cell>(*from.pStyle);
                    if (from.pObject) {
                        // Created through the runtime class, so the copy has the type of the
                        // source's object; its own Copy then takes over the content. Sharing the
                        // object is not possible, as each cell deletes its own.
                        auto* copy = static_cast<Tolvask_Object*>(from.pObject->GetRuntimeClass()->CreateObject());
                        if (copy) {
                            copy->Copy(from.pObject.get());
                            to.pObject.reset(copy);
                        }
                    }
                    to.nRowSpan = from.nRowSpan;
                    to.nColumnSpan = from.nColumnSpan;
                    to.nValueID = from.nValueID;
                    to.nValueIndex = from.nValueIndex;
                }
        }
    }
    // Comes after CreateEmpty, whose zero widths and heights set the design size to 0 x 0, so
    // nothing the base takes over is overwritten by that.
    return Tolvask_Object::Copy(source);
}

// Takes the cell's rectangle in the page unit already; the unit, zoom and resolution serve only to
// make the pens.
void TolvaskOBJ_Table::DrawBorders(Gdiplus::Graphics* graphics, Tolvask_Cell& style, Gdiplus::RectF c, int zoom,
                                   int pixelsPerMM)
{
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    const float right = c.X + c.Width, bottom = c.Y + c.Height;
    // Indexed by border type, so the order has to match the enum: top, left, bottom, right, then
    // the rising and the falling diagonal. A cell at (10, 20) of 50 x 25 has its right edge at 60
    // and its bottom at 45.
    const float lines[TOLVASK_BORDER_COUNT][4] = {{c.X, c.Y, right, c.Y},   {c.X, c.Y, c.X, bottom},
                                                  {c.X, bottom, right, bottom}, {right, c.Y, right, bottom},
                                                  {c.X, bottom, right, c.Y}, {c.X, c.Y, right, bottom}};
    for (int b = 0; b < TOLVASK_BORDER_COUNT; ++b) {
        const auto border = static_cast<TOLVASK_BORDER_TYPE>(b);
        // A border without a pen is passed over; ReleasePen is reached only after a successful
        // CreatePen.
        if (style.IsPenNull(border) || !style.CreatePen(border, unit, pixelsPerMM, zoom))
            continue;
        graphics->DrawLine(style.GetPen(border), lines[b][0], lines[b][1], lines[b][2], lines[b][3]);
        style.ReleasePen(border);
    }
}

// Walks the grid from the top left of the rectangle, with x and y in the page unit and the cell
// sizes in the design unit. A merged cell is drawn once, from its anchor, at the size of all the
// columns and rows it spans.
void TolvaskOBJ_Table::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF, Gdiplus::RectF r, int zoom,
                              int pixelsPerMM)
{
    if (m_Cells.empty())
        return;
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    const auto converted = [&](float v) {
        return Tolvask_Util::ConvertUnitAndZoom(v, GetDesignUnit(), unit, zoom, pixelsPerMM);
    };
    float y = r.Y;
    for (int i = 0; i < m_nRows; ++i) {
        float x = r.X;
        for (int j = 0; j < m_nColumns; ++j) {
            __TABLE_CELL& cell = m_Cells[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (cell.pObject) {
                float w = 0, h = 0;
                // Spans from a document can reach past the last column; the limit keeps the index
                // inside the list of widths.
                for (int k = j; k < std::min(m_nColumns, j + cell.nColumnSpan); ++k)
                    w += m_ColumnWidths[static_cast<size_t>(k)];
                for (int k = i; k < std::min(m_nRows, i + cell.nRowSpan); ++k)
                    h += m_RowHeights[static_cast<size_t>(k)];
                DrawBorders(graphics, cell.pStyle ? *cell.pStyle : m_Style, Gdiplus::RectF(x, y, converted(w), converted(h)),
                            zoom, pixelsPerMM);
                Tolvask_Object& object = *cell.pObject;
                object.SetPixelPerMM(pixelsPerMM);
                object.SetDesignUnit(GetDesignUnit());
                // The base version is called on purpose: a table as a cell's object would drop the
                // width and height in its own SetDesignRect. A line gets the cell's corners (0, 0)
                // and (w, h) as its end points.
                object.Tolvask_Object::SetDesignRect(0, 0, w, h);
                object.Draw(graphics, x, y, zoom);
            }
            // Moves on by this column alone, also for covered cells and after a wide merged one,
            // so that the columns stay aligned in every row.
            x += converted(m_ColumnWidths[static_cast<size_t>(j)]);
        }
        y += converted(m_RowHeights[static_cast<size_t>(i)]);
    }
}

// Rebuilds the table from the node. The grid has to exist before the sizes and cells are read into
// it; a size over the limit gives 0 and leaves the table empty, while a count of 0 or less gives
// an empty table and 1.
int TolvaskOBJ_Table::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    Destroy();
    const int rows = ReadInt(xml, node, L"row");
    const int columns = ReadInt(xml, node, L"col");
    // A size no report holds would take the memory of the whole program.
    if (rows > 0 && columns > 0 && static_cast<long long>(rows) * columns > kMaxCells)
        return 0;
    // The default cell of 50 x 25 pixels in the design unit, also used for sizes missing from the
    // two lists.
    const float width = Tolvask_Util::ConvertUnit(50, Gdiplus::UnitPixel, GetDesignUnit(), GetPixelPerMM());
    const float height = Tolvask_Util::ConvertUnit(25, Gdiplus::UnitPixel, GetDesignUnit(), GetPixelPerMM());
    if (rows > 0 && columns > 0)
        CreateEmpty(static_cast<unsigned>(rows), static_cast<unsigned>(columns), width, height);
    if (IXMLDOMNodePtr style = FindChild(xml, node, L"DefaultStyle"))
        m_Style.ReadTolvask_Cell(xml, style);
    if (m_Cells.empty())
        return 1;
    CString text;
    xml.GetChildNodeText2(node, L"RowHeight", text, 0);
    m_RowHeights = tolvask_table::SplitSizes(text, m_nRows, height);
    text.Empty();
    xml.GetChildNodeText2(node, L"ColWidth", text, 0);
    m_ColumnWidths = tolvask_table::SplitSizes(text, m_nColumns, width);
    // CreateEmpty computed the size from the defaults, so it has to be computed again from the
    // lists just read.
    UpdateDesignSize();
    IXMLDOMNodePtr metrics = FindChild(xml, node, L"Metrics");
    const int count = metrics ? xml.GetNodeCount2(metrics, L"Cell") : 0;
    for (int k = 0; k < count; ++k) {
        IXMLDOMNodePtr element = xml.GetChildNode2(metrics, L"Cell", k);
        // The cell is found by its own row and column, so the order of the elements does not
        // matter. A position outside the grid is skipped, and a second element for the same cell
        // replaces the first one's object and style.
        __TABLE_CELL* cell = GetTableCell(ReadInt(xml, element, L"row"), ReadInt(xml, element, L"col"));
        if (!cell)
            continue;
        cell->nRowSpan = ReadInt(xml, element, L"row_scale");
        cell->nColumnSpan = ReadInt(xml, element, L"col_scale");
        cell->nValueID = static_cast<unsigned>(ReadInt(xml, element, L"value"));
        cell->nValueIndex = ReadInt(xml, element, L"value_idx");
        const CString name = Attribute(xml, element, L"class");
        std::unique_ptr<Tolvask_Object> object(Tolvask_Object::CreateObject(name));
        // Cleared before the check below, so a cell whose class gives no object ends up without
        // object and style but keeps its spans and value reference.
        cell->pObject.reset();
        cell->pStyle.reset();
        if (!object)
            continue;
        if (IXMLDOMNodePtr style = FindChild(xml, element, L"Style")) {
            cell->pStyle = std::make_unique<Tolvask_Cell>();
            cell->pStyle->ReadTolvask_Cell(xml, style);
        }
        if (IXMLDOMNodePtr content = FindChild(xml, element, name))
            object->ReadClassFromXML(xml, content);
        // Handed over only after its content has been read; until then the local pointer owns it.
        cell->pObject = std::move(object);
    }
    return 1;
}

// Writes the grid in the form ReadClassFromXML expects: the counts, the default style, the two
// size lists and one element for each cell. The names of elements and attributes have to stay the
// same in both methods.
int TolvaskOBJ_Table::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteInt(xml, node, L"row", m_nRows);
    WriteInt(xml, node, L"col", m_nColumns);
    if (IXMLDOMNodePtr style = AppendChild(xml, node, L"DefaultStyle"))
        m_Style.WriteTolvask_Cell(xml, style);
    if (IXMLDOMNodePtr heights = AppendChild(xml, node, L"RowHeight"))
        xml.SetNodeText2(heights, tolvask_table::JoinSizes(m_RowHeights));
    if (IXMLDOMNodePtr widths = AppendChild(xml, node, L"ColWidth"))
        xml.SetNodeText2(widths, tolvask_table::JoinSizes(m_ColumnWidths));
    IXMLDOMNodePtr metrics = AppendChild(xml, node, L"Metrics");
    // Without the parent element no cells can be written, yet the result is still 1.
    if (!metrics)
        return 1;
    for (int i = 0; i < m_nRows; ++i)
        for (int j = 0; j < m_nColumns; ++j) {
            __TABLE_CELL& cell = m_Cells[static_cast<size_t>(i)][static_cast<size_t>(j)];
            IXMLDOMNodePtr element = AppendChild(xml, metrics, L"Cell");
            if (!element)
                continue;
            // Covered cells are written too, with no class name and spans of 0, so that a merged
            // area comes back as it was.
            const CString name = cell.pObject ? cell.pObject->GetClassNameW() : CString();
            WriteText(xml, element, L"class", name);
            WriteInt(xml, element, L"row", i);
            WriteInt(xml, element, L"col", j);
            WriteInt(xml, element, L"row_scale", cell.nRowSpan);
            WriteInt(xml, element, L"col_scale", cell.nColumnSpan);
            WriteInt(xml, element, L"value", static_cast<int>(cell.nValueID));
            WriteInt(xml, element, L"value_idx", cell.nValueIndex);
            // Style and content are kept only for cells with an object, matching the reader, which
            // looks for them only once it has created one.
            if (!cell.pObject)
                continue;
            if (cell.pStyle)
                if (IXMLDOMNodePtr style = AppendChild(xml, element, L"Style"))
                    cell.pStyle->WriteTolvask_Cell(xml, style);
            // The content element carries the class name, under which the reader looks for it.
            if (IXMLDOMNodePtr content = AppendChild(xml, element, name))
                cell.pObject->WriteClassToXML(xml, content);
        }
    return 1;
}
