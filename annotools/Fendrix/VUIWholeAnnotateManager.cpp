/*
 * Passes a view's mouse, key and paste input to a 2D annotation manager and, where one exists, a
 * 3D one, and moves what is multi-selected in both as one group. With a multi-selection, a left
 * press goes through DoOperate, which sets m_groupMode: 3 when the press cleared the selection, 4
 * for moving the group, 5 for hit code 3. While the mode is set, left-button moves and releases
 * stop here and do not reach the children. Otherwise the children are asked in turn until one
 * answers 2 or more. The mode lasts until the next press resets it.
 */
#include "Fendrix/VUIWholeAnnotateManager.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VStateVariables.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "ui/User.h"

// With with3D at 0, m_manager3D stays null, which is why every use of it is checked.
CVUIWholeAnnotateManager::CVUIWholeAnnotateManager(CVView* view, int with3D) : CVUIComponent(0), m_view(view)
{
    m_manager2D = new CVUIAnnotateManager(view, this, 0);
    m_manager2D->SetPriority(0);
    AddComponent(m_manager2D); // owned as a child; the member only points to it
    if (with3D != 0) {
        m_manager3D = new CVUIAnnotateManager(view, this, 1);
        m_manager3D->SetPriority(0);
        AddComponent(m_manager3D);
    }
}

CVUIWholeAnnotateManager::~CVUIWholeAnnotateManager() = default;

int CVUIWholeAnnotateManager::PasteClipBoardAnnotate()
{
    const int result = m_manager2D != nullptr ? m_manager2D->PasteClipBoardAnnotate() : 0;
    // Only a 2 from the 2D manager ends the paste; after any other answer the 3D manager is asked
    // and its answer replaces the first.
    if (m_manager3D != nullptr && result != 2)
        return m_manager3D->PasteClipBoardAnnotate();
    return result;
}

int CVUIWholeAnnotateManager::CreateAnnotate(unsigned int flags, POINT* point)
{
    if ((flags & MK_LBUTTON) == 0 || (flags & MK_RBUTTON) != 0 || m_manager2D == nullptr)
        return 0;
    const int result = m_manager2D->CreateNewAnnotate(flags, point);
    if (result != 0)
        return result;
    return m_manager3D != nullptr ? m_manager3D->CreateNewAnnotate(flags, point) : 0;
}

int CVUIWholeAnnotateManager::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    int id = -1;
    // The call needs somewhere to put an id, but only the hit code is used here.
    const int result = m_manager2D->HitTestMultiAnnotates(CPoint(*point), id);
    if (result == 0 && m_manager3D != nullptr)
        return m_manager3D->HitTestMultiAnnotates(CPoint(*point), id);
    return result;
}

// Needs a point, which StartDragging has checked.
int CVUIWholeAnnotateManager::DoOperate(POINT* point)
{
    m_lastGroupHit = HitTest(point);
    switch (m_lastGroupHit) {
    case 3:
        m_groupMode = 5;
        return 2;
    case 4:
        m_lastX = point->x;
        m_lastY = point->y;
        m_groupMode = 4;
        return 2;
    case 0:
        // Nothing of the group was hit, but a child reports a selection of its own: the press is
        // left to the children and the group stays selected.
        if (IsSelected() != 0)
            return 0;
        m_manager2D->UnSelectAll();
        if (m_manager3D != nullptr)
            m_manager3D->UnSelectAll();
        m_groupMode = 3;
        return 2;
    default:
        return 2;
    }
}

int CVUIWholeAnnotateManager::StartDragging(unsigned int flags, POINT* point)
{
    m_groupMode = 0;
    int result = 0;
    const int multi = m_manager2D->GetMultiSelectedCount() +
                      (m_manager3D != nullptr ? m_manager3D->GetMultiSelectedCount() : 0);
    if ((flags & MK_LBUTTON) != 0 && multi > 0 && point != nullptr)
        result = DoOperate(point);
    // The children get the press even after DoOperate has dealt with it, and their answers replace
    // its result. What carries over to Dragging is m_groupMode.
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVUIComponent* child = GetUIComponent(i)) {
            result = child->StartDragging(flags, point);
            if (result >= 2)
                return 2;
        }
    }
    return result;
}

int CVUIWholeAnnotateManager::Dragging(unsigned int flags, POINT* point)
{
    if ((flags & MK_LBUTTON) != 0 && m_groupMode == 4 && point != nullptr) {
        // The step is the old position minus the new one: moving right from 100 to 108 passes -8.
        // The position is then updated, so each call passes only the latest step.
        m_manager2D->MoveSelectedAnnotates(m_lastX - point->x, m_lastY - point->y);
        if (m_manager3D != nullptr)
            m_manager3D->MoveSelectedAnnotates(m_lastX - point->x, m_lastY - point->y);
        m_lastX = point->x;
        m_lastY = point->y;
    }
    // Modes 3 and 5 take the move without doing anything, so the children do not start a drag of
    // their own.
    if ((flags & MK_LBUTTON) != 0 && m_groupMode != 0)
        return 2;
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVUIComponent* child = GetUIComponent(i)) {
            result = child->Dragging(flags, point);
            if (result >= 2)
                return 2;
        }
    }
    return result;
}

int CVUIWholeAnnotateManager::EndDragging(unsigned int flags, POINT* point)
{
    if ((flags & MK_LBUTTON) != 0) {
        if (m_groupMode == 4) {
            m_manager2D->ArrangeSelectedAnnotates();
            if (m_manager3D != nullptr)
                m_manager3D->ArrangeSelectedAnnotates();
        }
        if (m_groupMode != 0)
            return 2;
    }
    bool some = false;
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVUIComponent* child = GetUIComponent(i)) {
            result = child->EndDragging(flags, point);
            if (result >= 2)
                return 2;
            // A 1 is remembered because the next child overwrites result: answers of 1 and then 0
            // still give 1.
            some = some || result == 1;
        }
    }
    if (some)
        return 1;
    // Only a negative answer of the last child gets this far, as 1 and everything from 2 up has
    // been dealt with.
    if (result != 0)
        return result;
    // Reached only when the flags lack the left button, since with it any set mode has already
    // returned 2.
    return m_groupMode == 3 ? 1 : 0;
}

int CVUIWholeAnnotateManager::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVUIComponent* child = GetUIComponent(i)) {
            result = child->KeyDown(key, repeat, flags);
            if (result >= 2)
                return 2;
        }
    }
    // 27 is the Escape key. It clears both selections, but only if the last child asked answered
    // 0.
    if (result != 0 || (key & 0xFFFF) != 27)
        return result;
    int cleared = m_manager2D->UnSelectAll();
    // The |= calls the 3D manager whatever the 2D one answered, and reports a change in either.
    if (m_manager3D != nullptr)
        cleared |= m_manager3D->UnSelectAll();
    return cleared;
}

int CVUIWholeAnnotateManager::Select(POINT* point)
{
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVUIComponent* child = GetUIComponent(i)) {
            result = child->Select(point);
            if (result > 1)
                return 2;
        }
    }
    return result;
}

int CVUIWholeAnnotateManager::IsSelected()
{
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIComponent* child = GetUIComponent(i)) {
            const int result = child->IsSelected();
            // A child's answer of 1 does not count as selected here and ends up as 0.
            if (result > 1)
                return result;
        }
    return 0;
}

int CVUIWholeAnnotateManager::SetPosition(RECT* rect)
{
    // A null rectangle keeps the position held here, but it is still passed on to both managers.
    if (rect != nullptr)
        m_position = *rect;
    m_manager2D->SetPosition(rect);
    if (m_manager3D != nullptr)
        m_manager3D->SetPosition(rect);
    return 0;
}

int CVUIWholeAnnotateManager::GetToolAttribute()
{
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    CVStateVariables* group = states != nullptr && m_view != nullptr ? states->GetStateVariable(m_view->GetStateName())
                                                                     : nullptr;
    if (group == nullptr)
        return 0;
    unsigned int value = 0;
    // The -1 is set beforehand, so it is what comes back if GetParam writes nothing.
    int result = -1;
    group->GetParam(1, &value, &result);
    return result;
}
