// The spine labels of a view: places the label the Spine Label panel offers next where the
// reader clicks, moves a label by dragging it and draws every label of the view's series at
// its patient point projected onto the shown image. The labels, the panel and the label font
// live in the scout manager; the font and box settings are saved in the viewer configuration.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/framework/ScoutRecords.h"
#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIComponent.h"
#include "api/framework/VPlane.h"
#include "api/framework/VVect4D.h"
#include "base/CString.h"

#include <mutex>

class CVDataFrameInfo;
class CVDataUnit;
class CVView;
class CVWnd;
class IVParameter;
class IVScoutManager;
struct _ANNOTATE_PROPERTY_FILL;
struct _ANNOTATE_PROPERTY_LINE;

class FENDRIX_EXPORT CVUISpineLabel : public CVUIComponent {
public:
    // Modes of a gesture.
    static constexpr int kIdle = 0, kMoving = 1, kPlacing = 2, kMenuPressed = 3;

    explicit CVUISpineLabel(CVView* view);
    ~CVUISpineLabel() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override { return m_selection; }
    int Select(POINT*) override { return 0; }
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // The index of the label under the view point (its group in group), -1 for none.
    virtual int HitTest(POINT* point, int* group);
    virtual int Property();

    void GetProperties(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_FILL* fill,
                       _ANNOTATE_PROPERTY_TEXTBOX* box);
    void SetProperties(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                       const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box);

    int GetMode() const { return m_mode; }
    const CString& GetPendingText() const { return m_pending; }

    // The saved forms: "colour/height/face/bold/italic" and "shown/transparent/fill/fill
    // flag/border/border flag".
    static CString FormatFontSetting(const _ANNOTATE_PROPERTY_FONT& font);
    static CString FormatBoxSetting(const _ANNOTATE_PROPERTY_TEXTBOX& box);
    // The patient point of an image point on the plane of origin o, unit directions x and y
    // and pixel spacing (column, row); the image point itself for a frame without position.
    static CVVect4D ImageToPatient(const CVPoint2D<double>& image, const CVVect4D& o, const CVVect4D& x,
                                   const CVVect4D& y, const CVPoint2D<double>& spacing);
    // The image point of a patient point projected along the plane's normal.
    static CVPoint2D<double> PatientToImage(const CVVect4D& patient, const CVVect4D& o, const CVVect4D& x,
                                            const CVVect4D& y, const CVPoint2D<double>& spacing);

protected:
    int IsValidToolState();
    void UpdateCursor();
    int UpdateFont() { return 1; }
    IVParameter* GetParameter();
    int GetParameterEnvironmentVariables(CString& unit, int& unitIndex, int& imageIndex, IVParameter*& param);
    CString GetStudyUID();
    CString GetModifiedSeriesUID();
    CString GetInstanceUID();
    // (-1, -1) without parameter or frame.
    CVPoint2D<double> GetImagePt(const CVVect4D& patient);
    // (-1, -1, -1, -1) without parameter or frame.
    CVVect4D GetPCSPt(const CVPoint2D<double>& view);
    CVPlane GetPlane();
    int SetSpineReferencePoint(CPoint point, int index, int group, const CString& text);
    int AddSpineReferencePoint(CPoint point);
    void SaveXML();

private:
    CVView* RootView();
    CVWnd* ViewWindow();
    CVDataUnit* DataUnit();
    CVDataFrameInfo* Frame();
    IVScoutManager* Scouts() const;
    // The label record of the keys and text at a view point; false when it would land nowhere.
    bool MakeLabel(CPoint point, int index, int group, const CString& text, _SPINE_LABEL_INFO& label);
    void ClearGesture();
    // The label under the point becomes the one a press takes.
    void TakeLabelAt(POINT* point);
    void ShowContextMenu(CPoint point);

    int m_menuShown = 0;
    int m_blocked = 0;
    int m_mode = kIdle;
    int m_selection = -1;
    CPoint m_last{0, 0};
    int m_index = -1;
    int m_group = -1;
    CString m_pending;
    std::mutex m_lock;
    _ANNOTATE_PROPERTY_FONT m_font;
    _ANNOTATE_PROPERTY_TEXTBOX m_box;
};
