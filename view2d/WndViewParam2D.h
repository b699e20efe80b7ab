// The 2D view-parameter panel that layout dialogs and the protocol editor embed.
#pragma once

#include "api/render2d/VWndViewParam.h"

class CVWndViewParam2D : public CVWndViewParam {
public:
    explicit CVWndViewParam2D(SIZE size) : CVWndViewParam(CSize(size.cx, size.cy)) {}
    ~CVWndViewParam2D() override = default;

    // Taken before the window is created.
    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    SIZE GetPanelSize() const { return SIZE{CVWndViewParam::GetPanelSize().cx, CVWndViewParam::GetPanelSize().cy}; }

    // The panel's pages come with the 2D view-parameter window; until then it keeps the node.
    int SetViewParam(void* value) override { (void)value; return 0; }
    int SetPropertyNode(IXMLDOMNodePtr node) override
    {
        m_property = node;
        return 1;
    }
    int ApplyViewParam(void* value) override { (void)value; return 0; }
    int ResetViewParam(int flag) override { (void)flag; return 0; }
    IXMLDOMNodePtr GetPropertyNode() const { return m_property; }

private:
    float m_scale = 1.0F;
    IXMLDOMNodePtr m_property;
};
