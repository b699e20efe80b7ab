// The view of a 3D unit. "MPR" shows four cells: axial, coronal and sagittal reslices through
// one point and an oblique plane, each with the other planes as scout lines; "MIP" the maximum
// along the viewing direction; "VR", "Endo" and "Colon" the perspective caster's rendering.
// Until the volume is there the pane shows the loading progress; a series that cannot make a
// volume shows why. The wheel turns the rendering and the projection about the viewing axis and
// moves a reslice plane by a voxel; the keys zoom, turn and fit; a left drag turns the oblique
// plane, the projection or the camera; the window of the reslices is the series' own.
#pragma once

#include "Gorvane/V3DView.h"
#include "api/framework/VDib.h"
#include "units3d/view/V3DCellView.h"
#include "units3d/mpr/V3DUnitScoutPlanes.h"
#include "units3d/mpr/VolumeReslicer.h"

#include <cstdint>
#include <memory>
#include <vector>

class CV3DUnitAnnotations;
class CV3DUnitCaster;
class CV3DUnitColonTools;
class CV3DUnitOTFPanel;
class CVUI3DBoundingBox;
class CVUI3DCrop;
class CV3DUnitMPRTools;
class CV3DUnitSculptTools;
class CV3DUnitSegmentation;
class CV3DUnitRawImage;
class CV3DUnitParam;
class CV3DUnitVOI;
class CVUILocalizer;
class CVUIOrientationCube;
class CVUIRenderProgress;
class CVUIScaleBar;
class CVUIViewInfo;
class CVDataUnit;
class CVVolumeData;

class CV3DUnitView : public CV3DView {
public:
    CV3DUnitView(const CString& unitName, CV3DUnitParam* camera, CV3DUnitCaster* caster);
    ~CV3DUnitView() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point) override;
    int SetPosition(RECT* rect, int flag) override;
    int ProcessCommand(UINT id) override;
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // Double clicks reach the tools with this view's own tool state.
    int DClick(unsigned int flags, CPoint point) override;

    // Forgets the volume and the reason; the next drawing looks again.
    void ResetVolume();
    // Why the shown series makes no volume (empty when it does, or before it is known).
    CString GetReason() const { return m_reason; }
    // A line over the view that tells why a step was not taken; empty takes it off.
    void SetNotice(const CString& notice) { m_notice = notice; }
    static constexpr const wchar_t* kLumenWallNotice = L"The camera stops at the lumen's wall: it stays inside.";
    void SetReason(const CString& reason) { m_reason = reason; }
    // The reslice planes (axial, coronal, sagittal, oblique), for the 2D panes' scout lines.
    bool GetPlane(int index, PICTURE_PLANE& plane) const;
    void Redraw();
    // The cells draw themselves anew at the next drawing (a batch slab written without notice).
    void MarkCellsDirty()
    {
        for (Cell& cell : m_cells)
            cell.dirty = true;
    }
    // The overlays' matrix from normalised volume space to the pixels of the cell they stand
    // over (the rendering, the projection or the turned reslice); false without a volume.
    bool OverlayMatrix(CVMatrix4D& matrix);
    // What the capture reads: the volume shown, the window, the cell under a point.
    CVVolumeData* GetVolume() const { return m_volume; }
    GREY_WINDOW GetWindow() const { return m_window; }
    int CellIndexAt(POINT point) const { return CellAt(point); }
    void SetRawImage(CV3DUnitRawImage* raw) { m_raw = raw; }
    // Fit to window: the rendering's camera back to its starting place, the reslices and the
    // projection to their whole-volume scale and centre.
    int ResetZoom(int refresh = 1) override;
    // The view drawn into a picture for the captures as shown (10116 without its tools).
    int GetCaptureImage(WORD kind, CVDib* dib) override;
    // What a capture of the one-cell views reads of them: orientation, view box, spacing.
    int AnswerPicture(std::uint64_t id, void* value);
    // The VR unit's sculpt tools (null on the other units).
    CV3DUnitSculptTools* GetSculptTools() const { return m_sculpt; }
    // The matrix from normalised volume space to the window pixels of a cell; false without a
    // volume or a placed cell.
    bool CellMatrix(int cell, CVMatrix4D& matrix) const;
    // A change of the shared 3D annotations (its packed id) for this view's cells; the cell
    // that made it (-1 for none) is not told.
    void AnnotationNotice(std::uint64_t id, int except);
    // The data unit shown, null without one.
    CVDataUnit* ShownData() { return DataUnit(); }
    // The rendering made at once on this thread from the camera as it stands (a batch image);
    // false on the units without one.
    bool RenderNow();

protected:
    int DoFit(int flag) override;
    friend class CV3DUnitColonTools;

    CVView* CreateCellView(int index) override;

private:
    friend class CV3DUnitSculptTools; // asks for the rendering after a cut
    struct Cell {
        CV3DCellView::Kind kind;
        CRect rect;
        PICTURE_PLANE plane;
        CVDib picture;
        bool dirty = true;
        double zoom = 1.0; // the tools' zoom over the whole-volume scale
        double cropped[6] = {0, 1, 0, 1, 0, 1}; // the crop box the projection was made within
    };
    CVDataUnit* DataUnit();
    CVVolumeData* Volume();
    // Takes the volume when it is loaded; false while there is none to show.
    bool AttachVolume();
    // Readies the ray caster on the attached volume and asks for its first picture.
    void PrepareCaster(CVVolumeData* volume);
    // Places the cells in the view's rectangle; true when one of them moved.
    bool LayOutCells();
    void ResetPlanes();
    static GREY_WINDOW SeriesWindow(CVVolumeData* volume);
    void RenderCell(Cell& cell, bool coarse);
    void ProjectCell(Cell& cell, bool coarse, unsigned int* pixels);
    void DrawCell(CDC* dc, Cell& cell);
    void TraceCell(const Cell& cell);
    void DrawScoutLines(CDC* dc, const Cell& cell);
    void DrawMessage(CDC* dc, const CString& text);
    // A line that tells why a step was not taken, on a band across the top, clear of the texts.
    void DrawNotice(CDC* dc);
    // The patient texts of each cell and the object's dots, over the drawn cells.
    void DrawOverlays(CDC* dc);
    // Pixels the patient texts take at the cell's top or foot; 0 without them.
    int CellTextBand(const Cell& cell, bool top);
    int CellAt(POINT point) const;
    // The camera looking along forward at the volume's centre, head up along up.
    void PlaceCamera(const CVVect4D& forward = CVVect4D(0, 1, 0, 0), const CVVect4D& up = CVVect4D(0, 0, 1, 0));
    void RequestRendering(bool final);
    void TurnPlane(PICTURE_PLANE& plane, int dx, int dy) const;
    // The turning drags; the overrides add the volume's box outlines and the crop box to them.
    int StartTurn(unsigned int flags, POINT* point);
    // A path tool's press on another reslice cell takes the tools there.
    void TakeToolCell(POINT point);
    int DragTurn(unsigned int flags, POINT* point);
    int EndTurn(unsigned int flags, POINT* point);
    void AddVolumeBoxes();
    void DrawVolumeBoxes(CDC* dc);
    // The crop box in normalised volume space (the whole volume when the view has none).
    bool CropBox(double box[6]) const;
    // The box's faces that cut the volume, added to the clip as half-spaces.
    void ClipToBox(const double box[6], SLAB_CLIP& clip) const;
    int BoxCell() const;
    // The toolbox's pan, zoom and turn tools under a left drag, through the base view's
    // operations and the camera's viewing hook.
    void AddUnitTools();
    DWORD CurrentTool();
    int StartToolDrag(unsigned int flags, POINT* point);
    int DragTool(unsigned int flags, POINT* point);
    int EndToolDrag(unsigned int flags, POINT* point);
    int ViewingChange(bool set, unsigned int which, void* value, void* extra);
    // The orientation preset (10057): the patient seen from the front, back, left, right, head or
    // feet, by the rendering's camera and the projection's plane.
    int ShowFromSide(int preset);
    int PlaneViewingChange(Cell& cell, bool set, unsigned int which, void* value, void* extra);
    int ToolCell() const;
    // The wheel's own notch of the reslices and the fly-through cameras: a voxel along the
    // plane's normal, a step of the camera.
    int UnitNotch(Cell& cell, short delta);
    // A camera in a lumen stays in it, whatever moves it (the wheel, a drag, a key): the camera
    // now in `before` (position, direction, up) and whether it stands in a lumen's closed air;
    // then, after the move, one that left the air is put back where it was and the view says
    // why. True when the move was taken back.
    bool CameraInLumen(double before[9]) const;
    bool TakeBackOutOfLumen(const double before[9], const wchar_t* move);
    // After a move from inside (`inside`): taken back as above, or the wall's notice cleared
    // once a move stays inside. True when the move was taken back.
    bool KeepInLumen(const double before[9], bool inside, const wchar_t* move);
    // Shows what the base view's operations changed in the cell they went to.
    void ShowViewingChange(int cell);
    void TraceCamera();
    // The transfer-function editor of the rendering (VR), its buttons in the rendering's corner.
    void AddOTFPanel();
    void RemoveOTFPanel();
    void DrawOTFPanel(CDC* dc);
    int PressOTFPanel(unsigned int flags, POINT* point);
    int ReleaseOTFPanel(POINT* point);
    void HoverOTFPanel(unsigned int flags, POINT* point);
    int m_otfPressed = 0;
    std::unique_ptr<CV3DUnitOTFPanel> m_otfPanel;
    bool m_capturing = false; // a capture as shown leaves the buttons out

    CString m_unitName;
    CV3DUnitParam* m_camera;
    CV3DUnitCaster* m_caster;
    CVVolumeReslicer m_reslicer;
    CVVolumeData* m_volume = nullptr;
    GREY_WINDOW m_window;
    std::vector<Cell> m_cells;
    CString m_reason;
    CVDib m_rendering;
    bool m_dragging = false;
    int m_dragCell = -1;
    CPoint m_last;
    unsigned int m_dragButton = 0;
    CVUI3DBoundingBox* m_boundingBox = nullptr;
    CVUI3DCrop* m_crop = nullptr;
    int m_boxCell = -1;
    bool m_cropping = false;
    CV3DUnitMPRTools* m_tools = nullptr; // the MPR unit's tools, owned as a component
    CV3DCellView::Kind m_pathCell = CV3DCellView::kAxial; // the reslice the path tools draw on
    CString m_notice;
    CV3DUnitSculptTools* m_sculpt = nullptr; // the VR unit's, likewise
    CV3DUnitColonTools* m_colon = nullptr; // the colon unit's tools, owned as a component
    CV3DUnitRawImage* m_raw = nullptr;
    CV3DUnitScoutPlanes m_scoutPlanes;
    DWORD m_toolDrag = 0;
    int m_toolCell = -1;
    bool m_placing = false;
    std::unique_ptr<CV3DUnitVOI> m_voi; // the volume of interest of "VR" and "MIP"
    // The localizer cursor of the one-cell units, owned as a component: a pick under tool 11220
    // publishes the patient point, the cursor shows the point picked in any view.
    CVUILocalizer* m_localizer = nullptr;
    // The annotation layers of the MPR and VR cells (null on the other units) and what the unit's
    // parameter answers them for the cell at work.
    std::unique_ptr<CV3DUnitAnnotations> m_annotations;
    void AddAnnotations();
    bool AnnotationParam(bool set, std::uint64_t id, void* value, void* extra, int& result);
    bool AnnotationGet(int cell, unsigned int which, void* value, int& result);
    bool SliceMatrix(int cell, CVMatrix4D& matrix) const;
    // The slice samples lent to a region's statistics until they are given back.
    std::vector<std::int16_t> m_lentSlice;
    // The reslice of a cell through a point of normalised volume space.
    bool MoveCellCentre(int cell, const double* nvs);
    // The straight reslices through the point the data keeps for its MPR planes, when it was set
    // anew since the view last took it.
    void TakeSharedCentre();
    double m_sharedCentre[3] = {0.5, 0.5, 0.5};
    int OfferAnnotationPress(unsigned int flags, POINT* point);
    int OfferAnnotationMove(unsigned int flags, POINT* point);
    int OfferAnnotationRelease(unsigned int flags, POINT* point);
    int OfferAnnotationDoubleClick(unsigned int flags, CPoint point);
    int OfferAnnotationKey(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point);
    void PlaceAnnotations();
    void DrawAnnotations(CDC* dc);
    int OfferLocalizerPress(unsigned int flags, POINT* point);
    int OfferCellLocalizerPress(unsigned int flags, POINT* point);
    int OfferLocalizerMove(unsigned int flags, POINT* point);
    void DrawLocalizer(CDC* dc);
    // The 3D overlays, owned as components: the orientation cube, the rendering's progress, the
    // scale bar and the view texts, drawn over each cell as over a view of its own.
    CVUIOrientationCube* m_cube = nullptr;
    CVUIRenderProgress* m_progress = nullptr;
    CVUIScaleBar* m_scaleBar = nullptr;
    CVUIViewInfo* m_viewInfo = nullptr;
    int m_overlayCell = -1;    // the cell whose overlays draw, -1 between drawings
    int m_renderLevel = -1;    // 0 a pass under way, 1 its coarse picture shown, 2 refined
    long long m_levelPicture = 0; // the camera's picture count the level last followed
    void AddViewOverlays();
    void DrawViewOverlays(CDC* dc);
    // What the unit's parameter answers the overlays (the cell's rotation, window, label, zoom
    // and scale, the rendering's progress); false for ids they do not ask.
    bool OverlayParam(std::uint64_t id, void* value, int& result);
    bool OverlayCellParam(const Cell& cell, unsigned int which, void* value);
    // The rendering's progress level told to the indicator when it changes.
    void SetRenderLevel(int level);
    // The level after a picture the camera handed over since the last look.
    void FollowRenderedPicture(int refined);
    // The patient directions of a cell's screen axes: right, down and into the screen.
    bool CellAxes(const Cell& cell, CVVect4D& right, CVVect4D& down, CVVect4D& forward) const;
    // The cell's screen pixels per millimetre of the patient (for the rendering at the plane the
    // camera looks at); 0 when unknown.
    double CellPixelsPerMm(const Cell& cell) const;
    CString CellLabel(const Cell& cell) const;
    // The segmentation layers of the MPR cells (null on the other units).
    std::unique_ptr<CV3DUnitSegmentation> m_segmentation;
    void AddSegmentation();
    bool SegmentationParam(bool set, std::uint64_t id, void* value, void* extra, int& result);
    bool SegmentationSlice(int cell, std::vector<std::int16_t>& pixels, int& width, int& height);
    void PlaceSegmentation();
    // Whether a segmentation tool is current over the loaded volume (the cells placed).
    bool SegmentationTakes();
    void DrawSegmentation(CDC* dc);
    int OfferSegmentPress(unsigned int flags, POINT* point);
    int OfferSegmentMove(unsigned int flags, POINT* point);
    int OfferSegmentRelease(unsigned int flags, POINT* point);
    int OfferSegmentKey(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point);
    int OfferSegmentWheel(unsigned int flags, short delta, CPoint point);
};
