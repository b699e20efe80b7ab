// What the thumbnail marks of one cell read before they draw: the cell's thumbnail, its set,
// data unit, window and study, the font entry of the "OPTION" properties that fits the study,
// and the monitor's layout text.
#pragma once

#include "api/config/DemographicFontInfo.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "viewer/module/HalvexExport.h"

class CDC;
class CVComposite;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVDataUnit;
class CVThumbnailParamSet;
class CVThumbnailParameter;
class CVThumbnailView;
class CVWnd;

class HALVEX_EXPORT CVThumbnailMarkContext {
public:
    static constexpr int kOwnStudyFont = 12120;
    static constexpr int kOtherStudyFont = 12121;

    // Gathers what the component under the cell view needs; Ready() is false when the
    // "OPTION" properties, the study or the window are missing.
    explicit CVThumbnailMarkContext(CVComposite* component);
    bool Ready() const { return m_ready; }

    CVThumbnailView* cell = nullptr;
    CVThumbnailParamSet* set = nullptr;
    CVThumbnailParameter* thumbnail = nullptr;
    CVDataUnit* unit = nullptr;
    CVDataStudyInfo* study = nullptr;
    CVDataInstanceInfo* instance = nullptr;
    CVDataSeriesInfo* series = nullptr;
    CVWnd* window = nullptr;
    int index = -1;
    int monitor = 0;
    _DEMOGRAPHIC_FONTINFO font;
    COLORREF colour = 0;
    float ratio = 1.0F;
    CRect rect;

    // The monitor's layout text (layout parameter 1062); empty without a layout manager.
    CString MonitorLayoutText() const;
    // The font of the entry at the given height.
    void MakeFont(class CFont& out, int height) const;
    // Text in the entry's colour over a black one-pixel outline.
    static void DrawOutlined(CDC* dc, const CString& text, CRect area, unsigned int format, COLORREF colour);

private:
    bool m_ready = false;
};
