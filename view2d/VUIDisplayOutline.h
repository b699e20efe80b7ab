// The frame of a 2D cell: the selected image of the active study in the outline colour, the
// views that take part in synchronisation in orange with "LOCK" while they share one scale,
// and a dashed frame round the views of the monitor that the scout lines follow.
#pragma once

#include "api/render2d/VUIComponent.h"

#include <cstdint>

class CVDataUnit;

class CVUIDisplayOutline : public CVUIComponent {
public:
    CVUIDisplayOutline();
    CVUIDisplayOutline(const CVUIDisplayOutline& other);
    CVUIDisplayOutline& operator=(const CVUIDisplayOutline& other);
    ~CVUIDisplayOutline() override;

    int Draw(CDC* dc) override;
    // Reads the outline width and colours of the 2D settings, whatever changed; 0.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetOutlineWidth() const { return m_nOutlineWidth; }
    COLORREF GetOutlineColor() const { return m_nOutlineColor; }
    COLORREF GetCrossOutlineColor() const { return m_nCrossOutlineColor; }

protected:
    bool IsCurrentCinePlaying();

private:
    // Whether the view's data unit is the active monitor's (true when the layout names none),
    // and whether it is the monitor's that the scout lines follow.
    bool IsCurrentUnit(CVDataUnit* unit);
    bool IsScoutUnit(CVDataUnit* unit);
    void DrawScoutFrame(CDC* dc, int width, int height) const;

    int m_bShowOutline = 1;
    int m_nOutlineWidth = 1;
    COLORREF m_nOutlineColor = 0;
    COLORREF m_nCrossOutlineColor = 255;
};
