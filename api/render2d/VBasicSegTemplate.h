// What a segmentation drawing tool is to its segmentation component: the template id that
// ties it to its request, the engine command and the drawing type, and the hand-over of the
// finished drawing.
#pragma once

#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVBasicSegTemplate {
public:
    CVBasicSegTemplate() = default;
    CVBasicSegTemplate(const CVBasicSegTemplate&) = default;
    CVBasicSegTemplate& operator=(const CVBasicSegTemplate&) = default;
    virtual ~CVBasicSegTemplate() = default;

    // Non-zero while the drawing is selected for editing.
    virtual int IsDrawSelected() = 0;
    virtual void SetID(int id) { m_id = id; }
    virtual int GetID() { return m_id; }
    virtual void SetCommand(int command) { m_command = command; }
    virtual int GetCommand() { return m_command; }
    virtual void SetDrawType(int type) { m_drawType = type; }
    virtual int GetDrawType() { return m_drawType; }
    // Hands the drawing to the component as a new (1) or changed (0) template.
    virtual int SaveToParam(int isNew) = 0;

private:
    int m_id = 0;
    int m_command = 0;
    int m_drawType = 0;
};
