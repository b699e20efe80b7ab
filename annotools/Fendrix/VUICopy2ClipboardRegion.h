// The region-copy tool: a rectangle dragged over a 2D view is copied, clipped to the view, to
// the clipboard on release. It stores nothing and is never selected; once it has copied, its
// manager removes it.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUICopy2ClipboardRegion : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kReady = 0;
    static constexpr int kFinished = 4;
    static constexpr int kDragging = 6;

    CVUICopy2ClipboardRegion(CVUIAnnotateManager* manager, int id);
    ~CVUICopy2ClipboardRegion() override;

    // Annotation side: nothing is loaded, stored or selected.
    int SetAnnotateInfo(ANNOTATE_INFO*, int) override { return 0; }
    int IsRemovable() override { return 0; }
    int IsThisInRect(CRect) override { return 0; }
    void GetAnnotateInfo(int&, int&, ANNOTATE_INFO*) override {}
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE*, const _ANNOTATE_PROPERTY_FONT*, const _ANNOTATE_PROPERTY_FILL*,
                         const _ANNOTATE_PROPERTY_TEXTBOX*) override {}

    // Component side.
    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int, CPoint) override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    int Reset() override;

    // The rectangle clipped to the manager's view; unchanged without a view.
    CRect ValidRegion(CRect rect) const;
    // The dragged rectangle, normalised and clipped.
    CRect CurrentRegion() const;

protected:
    int SetParamAnnotate(int) override { return -1; }

private:
    void DrawCurrentRectangle(CDC* dc);
    void ClearDrag();

    CVUIAnnotateManager* m_manager;
    int m_startX = 0;
    int m_startY = 0;
    int m_currentX = 0;
    int m_currentY = 0;
    int m_pressX = 0;
    int m_pressY = 0;
};
