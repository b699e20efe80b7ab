// The plain labels (control id -1) and buttons of a window turned into themed ones, as themed
// dialogs, pages and sheets do with the children their templates made.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"
#include "ui/WinDef.h"

#include <memory>
#include <vector>

class CEXButton;
class CEXStatic;
class CWnd;
class ITheme;

class WENDRIL_EXPORT CThemedChildren {
public:
    CThemedChildren();
    ~CThemedChildren();
    CThemedChildren(const CThemedChildren&) = delete;
    CThemedChildren& operator=(const CThemedChildren&) = delete;

    // Undoes earlier subclassing, then themes every label without id and every button still
    // on the system's button procedure among the parent's children.
    void SubClass(HWND parent, ITheme* staticTheme, ITheme* buttonTheme);
    void SubClassStatic(CWnd* wnd, ITheme* theme);
    void SubClassButton(CWnd* wnd, ITheme* theme);
    void UnsubClassStatic();
    void UnsubClassButton();
    // Statics first, then buttons, each from the last.
    void UnsubClass();
    int GetStaticCount() const { return static_cast<int>(m_statics.size()); }
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }

private:
    std::vector<std::unique_ptr<CEXStatic>> m_statics;
    std::vector<std::unique_ptr<CEXButton>> m_buttons;
};

class CUChildInfo4Dialog;

// Where the children of a window stood when they were recorded, to scale them from there.
class WENDRIL_EXPORT CChildRecords {
public:
    CChildRecords();
    ~CChildRecords();
    CChildRecords(const CChildRecords&) = delete;
    CChildRecords& operator=(const CChildRecords&) = delete;

    // Records every child of the parent, in z-order, in the parent's client coordinates.
    void Register(HWND parent);
    void Empty();
    // Moves every recorded child that still exists by the zoom, from its recorded rectangle;
    // with comboFields the selection field of combo boxes is scaled as well.
    void Move(float zoom, bool comboFields) const;
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const CUChildInfo4Dialog* Get(int index) const;

private:
    std::vector<std::unique_ptr<CUChildInfo4Dialog>> m_records;
};
