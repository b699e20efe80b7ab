// The base of the clinical measurement tools (Cobb angles, acetabular angle, centre lines,
// ratios, limb lengths, parallel lines): the operations they share whatever their figure, the
// size of a text as the tool draws it, the hit test of one line segment, the round marks at a
// segment's ends, and a second text with its rectangle kept three times over as the first.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureTool.h"

struct ANNOTATE_BASIC;
template <int Points, int Texts>
struct ANNOTATE_POINTS_RECORD;

class FENDRIX_EXPORT CVUIMeasureClinical : public CVUIMeasureTool {
public:
    using CVUIMeasureTool::CVUIMeasureTool;

    // The foot of the perpendicular from p on the line through l0 and l1 (z = 0); an upright
    // line gives (l0.x, p.y).
    static Point GetPerpendicularFoot(const Point& p, const Point& l0, const Point& l1);
    // The angle in radians of the line through a and b, from -pi/2 to pi/2 (pi/2 upright).
    static double GetLineAngle(const Point& a, const Point& b);

    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    // A new pixel spacing measures the texts again as UpdateAnnotateValue does; 2, else 0.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Text k (0 the first, 1 the second) and its corners (0 top-left, 1 bottom-right).
    const CString& GetTextAt(int k) const { return k == 0 ? m_text : m_text2; }
    const CString& GetWorkingTextAt(int k) const { return k == 0 ? m_workText : m_workText2; }
    const Point& GetTextCorner(int k, int corner) const { return (k == 0 ? m_box : m_box2)[corner]; }
    const Point& GetWorkingTextCorner(int k, int corner) const { return (k == 0 ? m_workBox : m_workBox2)[corner]; }

protected:
    // The first text, unless the tool measures into another.
    CString MeasureText() override { return m_text; }
    // The extent of the text in the tool's font on its view's window; an empty text measures as
    // empty; (0, 0) without the window or a device context.
    CSize GetTextSize(const CString& text);
    // 12 when the window point lies on the segment a-b within the tool's line tolerance, else 0.
    int HitTestLine(POINT point, const Point& a, const Point& b) const;
    // A black mark under a coloured one at both ends; nothing for a segment shorter than 1.
    static void DrawEndPoints(CDC* dc, const Point& a, const Point& b, COLORREF colour);

    // ---- texts and drawing shared by the tools of lines and boxes ----
    // The length text of a segment between window points: the frame's length text, or in the
    // calibration region's units; empty without a calculator or when the measurement fails.
    CString GetLineLengthText(const Point& a, const Point& b);
    // The calculator's angle (0 to 180) between the directed lines p0-p1 and p2-p3 (window
    // points); a second line of no length stands for the horizontal. False without a
    // calculator or view, or when the measurement fails.
    bool MeasureLinesAngle(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double& angle);
    // "@%.0f" of the acute angle (option 12034) or "@%.2f(%.2f)" of the angle and its explement;
    // empty when the angle cannot be measured.
    CString GetAngleText(const Point& p0, const Point& p1, const Point& p2, const Point& p3);
    // The text of the measured angle a between the two lines, in the form GetAngleText gives.
    virtual CString FormatAngle(double a);
    // Boxes [first, count) of non-empty texts kept inside the view, framed when the box is shown, and their texts at
    // the first corner over a one-pixel shadow (white for a black font when whiteShadow).
    void DrawTexts(CDC* dc, const Point (*boxes)[2], const CString* texts, int first, int count, bool whiteShadow);
    // The working segments (pairs of indices into the points) in the auxiliary pen over a shadow,
    // each only when moved unless always; then the working box (null: none), kept inside the
    // view, filled black with its text when the text or the box differs from the current one.
    struct MovingBox {
        const Point* working;
        const Point* current;
        const CString* workingText;
        const CString* text;
    };
    void DrawMovingLines(CDC* dc, const int (*segments)[2], int count, bool always, const MovingBox* box);

    // ---- the two texts ----
    Point* Corners(int k) { return k == 0 ? m_box : m_box2; }
    Point* WorkCorners(int k) { return k == 0 ? m_workBox : m_workBox2; }
    Point* ImageCorners(int k) { return k == 0 ? m_imageBox : m_imageBox2; }
    CString& TextRef(int k) { return k == 0 ? m_text : m_text2; }
    CString& WorkTextRef(int k) { return k == 0 ? m_workText : m_workText2; }
    // Both texts, their corners and working copies emptied.
    void ClearTexts();
    // The working corners and texts of both take the current ones.
    void TakeWorkingTexts();
    // The current corners of both take the working ones (the texts stay).
    void CommitWorkingCorners();
    // Image corners of both from the current ones.
    void TextCornersToImage();
    // The current corners from the image ones; a non-empty text's bottom-right is fitted to its
    // size, its image corner refreshed and the working corners take the current ones.
    void TextCornersFromImage();
    // A non-empty text k's bottom-right becomes top-left + its size; the working corners follow.
    void FitTextCorners(int k);
    // 1 or 2 for the first text rectangle (kept inside the view) holding the point, 0 none.
    int TextAt(const POINT& point);
    // The text frames (when the box is shown) around the rectangles kept inside the view.
    void DrawTextFrames(CDC* dc);
    // Both texts at their top-left corners over a one-pixel shadow.
    void DrawShownTexts(CDC* dc);
    // Working texts whose string or rectangle differs from the current one: filled black, text on it.
    void DrawChangedTexts(CDC* dc);
    // The segment over its one-pixel black shadow: solid in the line pen or dotted in the
    // highlight colour; highlight: the highlight pen of a moving copy.
    enum class Stroke { Solid, Dotted, Highlight };
    void DrawStroke(CDC* dc, const Point& a, const Point& b, Stroke stroke);
    // The image points of the first points and of the boxes' corners, from the window ones; 2,
    // or 0 without the manager.
    int StoreInImage(size_t points, const Point (*boxes)[2], Point (*imageBoxes)[2], int count);
    // The six points, four corners, two texts and status of a record of two texts.
    void FillPairRecord(ANNOTATE_POINTS_RECORD<10, 2>& record, const std::vector<Point>& points, int status);
    // Image points and corners from such a record; non-empty texts replace the current ones.
    void ReadPairRecord(const ANNOTATE_POINTS_RECORD<10, 2>& record);

    Point m_box2[2];
    Point m_workBox2[2];
    Point m_imageBox2[2];
    CString m_text2;
    CString m_workText2;
};
