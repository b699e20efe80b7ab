// The rendering unit's two buttons for its transfer function, drawn in the rendering's bottom
// right corner (the patient texts keep the other corners) while the mouse is near them or the
// editor shows: "OTF" shows or hides the editor beside the view, "Presets" opens the editor
// with its preset gallery. The panel owns the editor window.
#pragma once

#include "base/CString.h"
#include "ui/Rect.h"

#include <memory>

class CDC;
class CVDlgOTFControl;
class CWnd;

class CV3DUnitOTFPanel {
public:
    enum Button { kNone, kEditor, kPresets };

    CV3DUnitOTFPanel();
    ~CV3DUnitOTFPanel();

    // The buttons' places in a rendering cell.
    static CRect ButtonRect(const CRect& cell, Button button);
    void Draw(CDC* dc, const CRect& cell);
    Button HitTest(const CRect& cell, POINT point) const;
    // Acts on a button: the editor for the data of the view's relation, its window a child of
    // the view's window.
    void Press(Button button, int relationId, CWnd* viewWindow);
    // The view's data is going away or changed.
    void ForgetData();
    bool IsEditorShown() const;
    // The mouse at a point of the cell: true when the buttons' showing changed.
    bool Hover(const CRect& cell, POINT point);
    bool IsHovered() const { return m_hovered; }
    CVDlgOTFControl* GetEditor() const { return m_editor.get(); }

private:
    std::unique_ptr<CVDlgOTFControl> m_editor;
    bool m_hovered = false;
};
