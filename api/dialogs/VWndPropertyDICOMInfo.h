// The overlay-definition window of the option sheet: three groups of eight slots, each slot one
// attribute of a fixed list of sixteen. The groups are the first eight entries of the three
// corner lists of the DEFAULT modality and layout, read from and written to the property set
// named by the sheet's group (properties 10000 to 10002).
#pragma once

#include "api/config/Layout4Demographic.h"
#include "api/host/CorbantExport.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"

#include <vector>

class CDC;
class CVProperties;

class CORBANT_EXPORT CVWndPropertyDICOMInfo : public CWnd {
public:
    static constexpr int kGroups = 3;
    static constexpr int kSlotsPerGroup = 8;
    static constexpr int kSlots = kGroups * kSlotsPerGroup;
    static constexpr int kFramedSlots = 32;
    static constexpr int kEmpty = -10;

    struct Attribute {
        const wchar_t* tagText;
        const wchar_t* name;
        int tag;
    };

    CVWndPropertyDICOMInfo();
    ~CVWndPropertyDICOMInfo() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id);
    // 1 when the set was found; the slots then show the groups.
    int InitProperties();
    int UpdateProperties();
    CDcmFieldInfoArray& GetCorner(int corner) { return m_corners[corner < 0 || corner > 2 ? 0 : corner]; }
    // The set named by the group of the nearest option sheet above the window.
    CVProperties* FindProperties() const;

    // The sixteen attributes in list order.
    static const std::vector<Attribute>& Attributes();
    // The name of a tag number; empty when the list has none.
    static CString NameOf(int tag);
    // The cell of slot s (0 to 31) for cells of w x h.
    static CRect SlotRect(int slot, int w, int h);
    // The first of slots 0 to 23 whose cell holds the point; -1 when none.
    int SlotAt(CPoint point) const;
    // A group is filled from its first slot without gaps.
    bool IsSelectable(int slot) const;
    int GetSlot(int slot) const { return slot >= 0 && slot < kSlots ? m_slots[slot] : kEmpty; }
    int GetSelectedSlot() const { return m_selected; }
    // The attribute of the selected slot by its name (case ignored; -1 when not listed), in the
    // slot and in its group's corner list.
    void AssignSelected(const CString& name);
    // What the window shows, drawn into a device context of the client size.
    void Draw(CDC& dc, const CRect& client, bool focused) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SlotsFromCorners();
    void OnLeftDown(CPoint point);
    void OnDoubleClick(CPoint point);
    void Paint();

    int m_selected = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_slots[kSlots];
    CDcmFieldInfoArray m_corners[3];
};
