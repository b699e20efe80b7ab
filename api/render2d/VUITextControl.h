// A caption line in a corner of a view: prefix, value and suffix, the value being one parameter
// of the view's function unit for the image shown. Drawn outlined; a click on the value opens a
// list of choices at the text, and the chosen one is written back to the parameter.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

#include <memory>
#include <vector>

class CVDlgUITextControlBkgnd;
class CVView;

class CORBANT_EXPORT CVUITextControl : public CVUIComponent {
public:
    enum Corner : int { kTopLeft = 1000, kBottomLeft = 1001, kTopRight = 1002, kBottomRight = 1003 };
    static constexpr UINT kPercentKind = 103;
    static constexpr WORD kHandCursor = 317;
    static constexpr UINT kColourOption = 12092;
    static constexpr COLORREF kDefaultColour = 0x408080;

    CVUITextControl(CVView* view, UINT kind, int corner, int line, UINT parameterId);
    ~CVUITextControl() override;
    CVUITextControl(const CVUITextControl&) = delete;
    CVUITextControl& operator=(const CVUITextControl&) = delete;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    using CVUIComponent::HitTest;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override { return 0; }
    int Select(POINT* point) override;
    int UnSelectAll() override { return 0; }
    int Enable(int enable) override;
    int Reset() override { return 0; }
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // The hover test: 2 when the pointer went onto or off the value, else 0.
    virtual int HitTest(POINT* point, int flags);

    void SetWindowTextW(const CString& text) { m_text = text; }
    CString GetWindowTextW() const { return m_text; }
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);
    void RemoveAllString();
    // -1 for an index outside the list, else the new count.
    int RemoveString(int index);
    int GetStringCount() const { return static_cast<int>(m_choices.size()); }
    CString GetString(int index) const;
    void SetDefaultValue(const CString& text, const CString& prefix, const CString& suffix);
    void SetDefaultValue(int index, const CString& prefix, const CString& suffix);
    // The property of the root view's state's property set; 1 without that set.
    int IsEnableFromProperty(UINT propertyId);
    // Opens the picker; 2 when a value was chosen, 0 when it was cancelled.
    int MakeControl();

    int GetFontHeight() const { return m_fontHeight; }
    int IsHovered() const { return m_hover; }
    CRect GetHitRect() const { return m_hitRect; }

protected:
    // Shows the picker modally; its answer (IDOK, IDCANCEL).
    virtual INT_PTR RunPicker(CVDlgUITextControlBkgnd& picker);

private:
    std::uint64_t ValueId();
    int ImageOffset();
    void ReadValue();
    void RefreshMPRThickness();
    COLORREF TextColour();

    int m_fontHeight = 0;
    int m_hover = 0;
    int m_line;
    int m_corner;
    UINT m_kind;
    UINT m_parameterId;
    CRect m_hitRect{0, 0, 0, 0};
    CString m_text;
    CString m_prefix;
    CString m_suffix;
    std::vector<std::unique_ptr<CString>> m_choices;
    CVView* m_view;
};
