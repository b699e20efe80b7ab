// A CT series on screen in four cells: volume rendering by the perspective caster (top left)
// and axial, coronal and sagittal reslices through the volume's centre at window 40/400. The
// series is read with the data model and its volume built by the loader's volume order. A left
// drag in the rendering orbits the camera about the centre, the wheel steps it forward; a right
// drag in it cuts the volume's object away under the drawn rectangle through the whole depth
// (the sculpt manager's region cut) and "u" undoes the last cut; the wheel in a reslice moves
// its plane by one voxel; "q" ends the program. With --render-to no window opens: the
// rendering cell's first camera is rendered once at full scale on every core into a binary
// PPM (for the tests that set it beside other renderers), and the program ends. --material sets
// the rendering's material: its diffuse, ambient and specular grey and its power.
//   volume_view_demo <series folder> [<folder for each cell's viewing parameter>] [--render-to <file.ppm>]
//                    [--material <diffuse> <ambient> <specular> <power>]
// The folder holds the series' files, and may hold uids.txt ("file sop-uid" a line). Printed:
//   ready <x> <y> <cell size>          the window's client origin on the screen
//   picture vr <0 interactive | 1 refined> <the caster's scale for it>
//   slice <cell> <plane depth>
//   sculpt <result> <left> <top> <right> <bottom>    a cut of the rectangle (cell pixels)
//   undo <result>
#include "viewer/loading/tests/LoaderStudy.h"
#include "viewer/loading/tests/VolumeSink.h"

#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LVolume.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "api/render3d/V3DPerspectiveRenderer.h"
#include "api/render3d/V3DPerspectiveViewingParam.h"
#include "api/render3d/V3DViewingParam.h"
#include "api/render3d/VMaterialParam.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VSculptManager.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeSampler.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "units3d/view/CameraOrbit.h"

#include "base/CodePage.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace volume_view_demo {

namespace fs = std::filesystem;

constexpr int kCell = 512;
constexpr UINT kPictureMessage = WM_APP + 70;

class CellView : public CVView {
public:
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
};

// The camera of the rendering cell; it keeps the pictures the caster hands it (on the render
// thread) and tells the window.
class ViewCamera : public CV3DPerspectiveViewingParam {
public:
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != 10410)
            return CV3DPerspectiveViewingParam::SetParam(id, value, extra);
        const auto* dib = static_cast<CVDib*>(value);
        {
            const std::lock_guard<std::mutex> lock(pictureLock);
            picture = std::make_unique<CVDib>(*dib);
        }
        std::printf("picture vr %d %.3f\n", extra != nullptr ? *static_cast<int*>(extra) : -1,
                    caster != nullptr ? caster->GetCurrentScale() : 0.0);
        std::fflush(stdout);
        if (window != nullptr)
            ::PostMessage(window, kPictureMessage, 0, 0);
        return 2;
    }
    std::mutex pictureLock;
    std::unique_ptr<CVDib> picture;
    HWND window = nullptr;
    const CV3DPerspectiveRenderer* caster = nullptr;
};

class ViewCaster : public CV3DPerspectiveRenderer {
public:
    ViewCaster() : CV3DPerspectiveRenderer(0, static_cast<int>(std::max(2u, std::thread::hardware_concurrency()))) {}
    ~ViewCaster() override { Stop(); }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // One refinement pass at scale 1.0 of the camera on this thread, with the worker pool.
    int RenderOnce(CV3DPerspectiveViewingParam& camera)
    {
        InitThread();
        SetLastInteractivePass(0.001, 1.0);
        DropObject(m_current);
        m_current = _THREAD_QUEUE{};
        m_current.level = 2;
        m_current.object = camera.Duplicate();
        const int result = Render();
        EndThread();
        return result;
    }
    int RenderGPUImage(unsigned char*, int, int) override { return 0; }
    int RenderGPUColonImage(unsigned char*, int, int) override { return 0; }
};

// The rendering cell as the sculpt manager sees it: a parallel view along the camera's axis
// that maps the plane through the volume's centre onto the cell's pixels as the camera does.
// (The sculpt carries a drawn region straight along the view, so a cut's walls are parallel;
// the camera's perspective widens them slightly in front of that plane and narrows them behind.)
class SculptView : public CV3DViewingParam {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int which = CVParamIDGen::FetchID(id);
        if (which == 10051 || which == 10052) {
            *static_cast<CVMatrix4D*>(value) = which == 10051 ? viewing : viewing.Inverse();
            return 2;
        }
        return CV3DViewingParam::GetParam(id, value, extra);
    }
    // The camera's pixel map linearised at the centre point c (NVS) on its axis.
    void FollowCamera(CV3DPerspectiveViewingParam& camera, const CVVect4D& c, const CVVect4D& axis)
    {
        auto pixel = [&camera](CVVect4D p) {
            CVVect4D out;
            camera.GetParam(10072, &p, &out);
            return out;
        };
        const CVVect4D at = pixel(c);
        const double h = 1.0;
        double rows[4][4] = {{0}};
        for (int k = 0; k < 3; ++k) {
            const CVVect4D e(k == 0 ? h : 0.0, k == 1 ? h : 0.0, k == 2 ? h : 0.0, 0.0);
            const CVVect4D du = (pixel(c + e) - pixel(c - e)) / (2.0 * h);
            rows[0][k] = du.x;
            rows[1][k] = du.y;
            rows[2][k] = axis[k];
        }
        for (int r = 0; r < 3; ++r) {
            const double centre = r == 0 ? at.x : (r == 1 ? at.y : 0.0);
            rows[r][3] = centre - (rows[r][0] * c.x + rows[r][1] * c.y + rows[r][2] * c.z);
        }
        rows[3][3] = 1.0;
        viewing = CVMatrix4D(rows);
    }
    CVMatrix4D viewing;
};

// Relation 1: the camera, the rendering cell and the caster; 2 to 4: the reslice parameters;
// 5: the rendering cell's view for the sculpt manager.
constexpr int kSculptRelation = 5;

class Relations : public IVRelationManager {
public:
    CVParameter* GetParamSet(int relation, int index) override
    {
        if (index != 0)
            return nullptr;
        return relation == 1 ? camera : (relation == kSculptRelation ? sculptView : nullptr);
    }
    IVData* GetData(int, int index) override { return index == 0 ? unit : nullptr; }
    int GetFirstRelationID(IVRelationEntity* entity) override
    {
        void* const whole = dynamic_cast<void*>(entity);
        if (whole != nullptr && whole == dynamic_cast<void*>(camera))
            return 1;
        for (int i = 0; i < 3; ++i)
            if (whole != nullptr && whole == reslices[i])
                return 2 + i;
        return -1;
    }
    CVView* GetView(int relation, int index) override { return relation == 1 && index == 0 ? view : nullptr; }
    CVView* GetView(IVRelationEntity*, int index) override { return index == 0 ? view : nullptr; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? camera : nullptr; }
    IVData* GetData(IVRelationEntity*, int index) override { return index == 0 ? unit : nullptr; }

    CVParameter* camera = nullptr;
    CVParameter* sculptView = nullptr;
    void* reslices[3] = {nullptr, nullptr, nullptr};
    CVView* view = nullptr;
    IVData* unit = nullptr;
};

// The layout as the volume object asks it for the renderers of its data: none of its own.
class DemoLayout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
};

struct SeriesFile {
    std::string name;
    std::string sopUid;
    CString syntax;
};

// The series' files as uids.txt lists them (explicit VR little endian), else every DICOM file of
// the folder with its own instance UID and transfer syntax, as a medium's series folder holds them.
std::vector<SeriesFile> SeriesFiles(const fs::path& folder)
{
    std::vector<SeriesFile> files;
    std::ifstream uids(folder / "uids.txt");
    if (uids) {
        for (SeriesFile file{{}, {}, L"1.2.840.10008.1.2.1"}; uids >> file.name >> file.sopUid;)
            files.push_back(file);
        return files;
    }
    std::vector<fs::path> paths;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file())
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(1000));
    for (const fs::path& path : paths) {
        CDcmObject header;
        long stop = 0;
        CString uid;
        TRANSFER_SYNTAX syntax{};
        CString syntaxUid;
        if (app == nullptr || header.Open(CString(path.c_str())) != DCM_SUCCESS ||
            header.ReadFileUptoTag(*app, 0x7FE0000F, &stop) != DCM_SUCCESS ||
            header.GetValue(0x00080018, uid) != DCM_SUCCESS || header.GetTransferSyntax(&syntax) != DCM_SUCCESS ||
            CDcmObject::GetTransferSyntaxUID(syntax, syntaxUid) != DCM_SUCCESS)
            continue;
        const std::string sopUid = base::ToNarrow(std::wstring_view(uid.GetString(), uid.GetLength()), CP_UTF8);
        files.push_back({path.filename().string(), sopUid, syntaxUid});
    }
    return files;
}

// The series' headers read and the loader started; false with the reason printed.
bool ReadSeries(const fs::path& folder, loaderstudy::TestStudy& records, CVLoader& loader)
{
    int count = 0;
    for (const SeriesFile& file : SeriesFiles(folder)) {
        ++count;
        const std::string& name = file.name;
        CVDataInstanceInfo* instance = records.Add(folder / name, file.sopUid, file.syntax);
        CString caller(L"header");
        CString type;
        void* header = nullptr;
        if (loader.Request(LTT_LUMEQ_HEADER, instance, caller, type, &header, 0, 0, 1) != 3) {
            std::printf("error header %s\n", name.c_str());
            return false;
        }
    }
    if (count < 4 || loader.StartLoader() != 1) {
        std::printf("error no series in %s\n", folder.string().c_str());
        return false;
    }
    return true;
}

// The volume data orders its volume from the loader (viewer object 5023) and takes the record
// the loader hands back at once or announces when built; false with the reason printed.
bool LoadVolume(CVDataUnit& unit, volumesink::VolumeSink& sink)
{
    CVVolumeData* data = unit.GetVolumeData();
    if (data->SendVolumeORD(0, 0, 1, L"VR_1") != 1) {
        std::printf("error volume order refused\n");
        return false;
    }
    if (data->IsVolumeLoaded() == 0) {
        const IXMLDOMDocumentPtr document = sink.WaitForVolume(std::chrono::seconds(120));
        CLVolume* record = document ? volumesink::VolumeSink::VolumeOf(document) : nullptr;
        if (record != nullptr && unit.SetRawVolume(0, 0, 0, record, 1) != 2)
            delete record;
    }
    if (data->IsVolumeLoaded() == 0) {
        std::printf("error the volume data took no volume\n");
        return false;
    }
    return true;
}

class VolumeViewWnd : public CWnd {
public:
    VolumeViewWnd(ViewCamera& camera, ViewCaster& caster, CV3DViewingParam* reslices, const VOLUME_SAMPLES& samples,
                  double intercept, CVVolumeObject& object, SculptView& sculptView)
        : m_camera(camera), m_caster(caster), m_reslices(reslices), m_samples(samples), m_intercept(intercept),
          m_object(object), m_sculptView(sculptView)
    {
        for (auto& dib : m_cells)
            dib = std::make_unique<CVDib>(CSize(kCell, kCell), 32);
    }

    // The plane depth of each reslice (view depth of the volume's centre) and the first pictures.
    void Start(const fs::path& saveFolder)
    {
        for (int i = 0; i < 3; ++i) {
            CVPoint2D<double> w;
            m_reslices[i].GetParam(32007, &w, nullptr);
            m_depth[i] = (w.x + w.y) / 2.0;
            Reslice(i);
            if (!saveFolder.empty())
                SaveReslice(i, saveFolder);
        }
        RequestRendering(0);
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        {
            const std::lock_guard<std::mutex> lock(m_camera.pictureLock);
            if (m_camera.picture)
                m_camera.picture->DrawStretched(&dc, CPoint(0, 0), CSize(kCell, kCell));
        }
        const CPoint places[3] = {CPoint(kCell, 0), CPoint(0, kCell), CPoint(kCell, kCell)};
        for (int i = 0; i < 3; ++i)
            m_cells[static_cast<size_t>(i)]->Draw(&dc, places[i], CSize(kCell, kCell));
        if (m_cutting) {
            const CRect band = Band();
            const COLORREF yellow = RGB(255, 220, 0);
            dc.FillSolidRect(band.left, band.top, band.Width(), 1, yellow);
            dc.FillSolidRect(band.left, band.bottom - 1, band.Width(), 1, yellow);
            dc.FillSolidRect(band.left, band.top, 1, band.Height(), yellow);
            dc.FillSolidRect(band.right - 1, band.top, 1, band.Height(), yellow);
        }
    }
    afx_msg void OnRButtonDown(UINT, CPoint point)
    {
        if (point.x < kCell && point.y < kCell && !m_dragging) {
            m_cutting = true;
            m_cutFrom = m_cutTo = point;
            SetCapture();
        }
    }
    afx_msg void OnRButtonUp(UINT, CPoint point)
    {
        if (!m_cutting)
            return;
        m_cutTo = point;
        m_cutting = false;
        ReleaseCapture();
        Cut(Band());
        Invalidate(FALSE);
    }
    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        if (point.x < kCell && point.y < kCell) {
            m_dragging = true;
            m_last = point;
            SetCapture();
        }
    }
    afx_msg void OnMouseMove(UINT, CPoint point)
    {
        if (m_cutting) {
            m_cutTo = point;
            Invalidate(FALSE);
            return;
        }
        if (!m_dragging || point == m_last)
            return;
        units3d::OrbitCamera(m_camera, point.x - m_last.x, point.y - m_last.y);
        m_last = point;
        RequestRendering(0);
    }
    afx_msg void OnLButtonUp(UINT, CPoint)
    {
        if (m_dragging)
            ReleaseCapture();
        m_dragging = false;
    }
    afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint point)
    {
        ScreenToClient(&point);
        const int step = delta > 0 ? 1 : -1;
        if (point.x < kCell && point.y < kCell) {
            short forward = static_cast<short>(10 * step);
            m_camera.SetParam(34010, &forward, nullptr);
            RequestRendering(0);
            return TRUE;
        }
        const int cell = point.y < kCell ? 0 : (point.x < kCell ? 1 : 2);
        int move[3] = {0, 0, step};
        m_reslices[cell].SetParam(10108, move, nullptr);
        Reslice(cell);
        Invalidate(FALSE);
        return TRUE;
    }
    afx_msg void OnKeyDown(UINT key, UINT, UINT)
    {
        if (key == 'Q')
            DestroyWindow();
        if (key == 'U') {
            const int undone = m_object.SetParam(10913, nullptr, nullptr);
            std::printf("undo %d\n", undone);
            std::fflush(stdout);
            RequestRendering(0);
        }
    }
    afx_msg void OnDestroy() { ::PostQuitMessage(0); }
    LRESULT OnPicture(WPARAM, LPARAM)
    {
        Invalidate(FALSE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    // The drawn rectangle, inside the rendering cell.
    CRect Band() const
    {
        CRect band(std::min(m_cutFrom.x, m_cutTo.x), std::min(m_cutFrom.y, m_cutTo.y), std::max(m_cutFrom.x, m_cutTo.x) + 1,
                   std::max(m_cutFrom.y, m_cutTo.y) + 1);
        band.IntersectRect(&band, CRect(0, 0, kCell, kCell));
        return band;
    }
    // Cuts the shown objects away under the rectangle, along the camera's axis through the
    // whole volume, and renders again.
    void Cut(const CRect& band)
    {
        if (band.IsRectEmpty())
            return;
        double now[9];
        m_camera.GetParam(34003, now, nullptr);
        const CVVect4D eye(now[0], now[1], now[2]);
        const CVVect4D look(now[3], now[4], now[5], 0.0);
        const CVVect4D middle = m_rvsToGcs * m_volumeCentre;
        const CVVect4D centre = eye + look * (middle - eye).DotProduct(look);
        CVVect4D axis = m_gcsToNvs * look;
        axis.w = 0.0;
        axis.Normalize();
        m_sculptView.FollowCamera(m_camera, m_gcsToNvs * centre, axis);
        std::vector<BYTE> region(static_cast<size_t>(kCell) * kCell, 255);
        for (int y = band.top; y < band.bottom; ++y)
            std::fill_n(region.begin() + static_cast<std::ptrdiff_t>(y) * kCell + band.left, band.Width(), 0);
        auto* sculpt = GetViewerObject<IVSculptManager>(corbant::kViewerSculptManager);
        const int result = sculpt != nullptr ? sculpt->DoSculpt(region.data(), CSize(kCell, kCell), kSculptRelation,
                                                                CVPoint2D<int>{0, 0})
                                             : 0;
        std::printf("sculpt %d %ld %ld %ld %ld\n", result, static_cast<long>(band.left), static_cast<long>(band.top),
                    static_cast<long>(band.right), static_cast<long>(band.bottom));
        std::fflush(stdout);
        RequestRendering(0);
    }
    void RequestRendering(int final) { m_caster.InsertQueueToRender(m_camera.Duplicate(), 0, final, 1); }
    void Reslice(int cell)
    {
        CVMatrix4D inverse;
        m_reslices[cell].GetParam(10052, &inverse, nullptr);
        const CVMatrix4D toVoxel = m_nvsToRvs * inverse;
        auto* bits = reinterpret_cast<unsigned int*>(m_cells[static_cast<size_t>(cell)]->GetBMPImage());
        for (int v = 0; v < kCell; ++v) {
            unsigned int* row = bits + static_cast<size_t>(kCell - 1 - v) * kCell;
            for (int u = 0; u < kCell; ++u) {
                const CVVect4D p = toVoxel * CVVect4D(u, v, m_depth[cell], 1.0);
                const double at[3] = {p.x, p.y, p.z};
                const int value = FixedPointTrilinearSample(m_samples, at);
                unsigned int grey = 0;
                if (value != -30000) {
                    // Window 40/400 over the Hounsfield value.
                    const double hu = value + m_intercept;
                    grey = static_cast<unsigned int>(std::clamp((hu - (40.0 - 200.0)) / 400.0 * 255.0, 0.0, 255.0));
                }
                row[u] = grey * 0x010101u;
            }
        }
        std::printf("slice %d %.3f\n", cell, m_depth[cell]);
        std::fflush(stdout);
    }
    void SaveReslice(int cell, const fs::path& folder)
    {
        IXMLDOMNodePtr root = CreateXMLDocument(L"Viewing3D", FALSE);
        m_reslices[cell].SaveParam(&root);
        SaveOwnerDocument(root, CString((folder / ("cell" + std::to_string(cell) + ".xml")).wstring().c_str()));
        std::ofstream out(folder / ("cell" + std::to_string(cell) + ".txt"));
        out.precision(17);
        out << m_depth[cell] << "\n";
        for (const auto& r : m_nvsToRvs.m)
            out << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << "\n";
    }

public:
    CVMatrix4D m_nvsToRvs;
    CVMatrix4D m_rvsToGcs;
    CVMatrix4D m_gcsToNvs;
    CVVect4D m_volumeCentre;

private:
    ViewCamera& m_camera;
    ViewCaster& m_caster;
    CV3DViewingParam* m_reslices;
    VOLUME_SAMPLES m_samples;
    double m_intercept;
    double m_depth[3] = {0, 0, 0};
    CVVolumeObject& m_object;
    SculptView& m_sculptView;
    std::unique_ptr<CVDib> m_cells[3];
    bool m_dragging = false;
    CPoint m_last;
    bool m_cutting = false;
    CPoint m_cutFrom;
    CPoint m_cutTo;
};

BEGIN_MESSAGE_MAP(VolumeViewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(kPictureMessage, OnPicture)
END_MESSAGE_MAP()

} // namespace volume_view_demo

namespace volume_view_demo {

// What the test hands VTK to render the same scene: the voxel-to-GCS matrix, the camera
// (position, direction, view-up, vertical field of view in degrees), the value of the colour
// table's first entry, and the table itself (four float32 a value: opacity, blue, green, red).
void SaveRendering(const fs::path& folder, CVOTFParam& otf, int minimum, const CVMatrix4D& rvsToGcs,
                   CV3DPerspectiveViewingParam& camera)
{
    std::vector<float> table(4 * static_cast<size_t>(otf.GetTableLength()));
    otf.GetParam(CVParamIDGen::GenID(CString(), 0, 10201, 0), table.data(), nullptr);
    std::ofstream(folder / "vr_table.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size() * sizeof(float)));
    double place[9];
    camera.GetParam(34003, place, nullptr);
    double fov = 0;
    camera.GetParam(10071, &fov, nullptr);
    std::ofstream out(folder / "vr.txt");
    out.precision(17);
    for (const auto& r : rvsToGcs.m)
        out << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << "\n";
    for (double v : place)
        out << v << " ";
    out << "\n" << fov * 180.0 / 3.14159265358979323846 << "\n" << minimum << "\n";
}

// The picture as a binary PPM, top row first (the bitmap keeps its bottom row first).
bool WritePicture(const fs::path& path, const CVDib& dib)
{
    const CSize size = dib.GetDimensions();
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << size.cx << " " << size.cy << "\n255\n";
    std::vector<char> row(static_cast<size_t>(size.cx) * 3);
    for (int y = size.cy - 1; y >= 0; --y) {
        const unsigned char* bgra = dib.GetBMPImage() + static_cast<size_t>(y) * size.cx * 4;
        for (int x = 0; x < size.cx; ++x) {
            row[3 * static_cast<size_t>(x)] = static_cast<char>(bgra[4 * x + 2]);
            row[3 * static_cast<size_t>(x) + 1] = static_cast<char>(bgra[4 * x + 1]);
            row[3 * static_cast<size_t>(x) + 2] = static_cast<char>(bgra[4 * x]);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return static_cast<bool>(out);
}

} // namespace volume_view_demo

namespace volume_view_demo {

// The options taken out of the arguments: 0, or 2 after telling what is wrong.
int TakeOptions(std::vector<std::string>& args, fs::path& renderTo, std::unique_ptr<CVMaterialParam>& material)
{
    if (const auto flag = std::find(args.begin(), args.end(), "--render-to"); flag != args.end()) {
        if (flag + 1 == args.end()) {
            std::fprintf(stderr, "--render-to needs a file\n");
            return 2;
        }
        renderTo = *(flag + 1);
        args.erase(flag, flag + 2);
    }
    if (const auto flag = std::find(args.begin(), args.end(), "--material"); flag != args.end()) {
        float v[4] = {0, 0, 0, 0};
        bool read = args.end() - flag > 4;
        for (int i = 0; read && i < 4; ++i) {
            char* end = nullptr;
            v[i] = std::strtof((flag + 1 + i)->c_str(), &end);
            read = end != nullptr && *end == '\0' && std::isfinite(v[i]) && v[i] >= 0.0f;
        }
        if (!read) {
            std::fprintf(stderr, "--material needs four numbers from 0 on\n");
            return 2;
        }
        VMATERIAL_RECORD record{};
        record.diffuse = VLIGHT_COLOR{v[0], v[0], v[0], 1.0f};
        record.ambient = VLIGHT_COLOR{v[1], v[1], v[1], 1.0f};
        record.specular = VLIGHT_COLOR{v[2], v[2], v[2], 1.0f};
        record.power = v[3];
        material = std::make_unique<CVMaterialParam>();
        material->SetParam(34011, &record, nullptr);
        args.erase(flag, flag + 5);
    }
    return 0;
}

} // namespace volume_view_demo

int main(int argc, char** argv)
{
    using namespace volume_view_demo;
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path renderTo;
    std::unique_ptr<CVMaterialParam> material;
    if (TakeOptions(args, renderTo, material) != 0)
        return 2;
    if (args.empty()) {
        std::fprintf(stderr, "usage: volume_view_demo <series folder> [<folder for the cells' parameters>] "
                             "[--render-to <file.ppm>] [--material <diffuse> <ambient> <specular> <power>]\n");
        return 2;
    }
    const fs::path folder = args[0];
    const fs::path save = args.size() > 1 ? fs::path(args[1]) : fs::path();

    // The windows' application first, on this thread, before the DICOM toolkit starts its own.
    volumesink::VolumeSink sink;
    sink.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    LoaderTestHost host("volume-view-demo");
    if (!host.StartDicom()) {
        std::printf("error the DICOM toolkit did not start\n");
        return 1;
    }
    LoadingTestApp()->m_pMainWnd = &sink;
    DemoLayout layout;
    host.lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    CVSculptManager sculpt;
    host.lookups.SetViewer(corbant::kViewerSculptManager, static_cast<IVSculptManager*>(&sculpt));
    loaderstudy::TestStudy records;
    records.series->SetModality(L"CT");
    auto loader = std::make_unique<CVLoader>();
    // The loader is the volume data's to order from while it lives: the study's records, which
    // outlive it, must not find it.
    host.lookups.SetViewer(corbant::kViewerLoader, static_cast<IVLoader*>(loader.get()));
    const std::unique_ptr<void, std::function<void(void*)>> loaderEntry(
        loader.get(), [&host](void*) { host.lookups.SetViewer(corbant::kViewerLoader, nullptr); });
    if (!ReadSeries(folder, records, *loader)) {
        loader->StopLoader();
        return 1;
    }
    // The volume data reads the loader's slices in place.
    CVDataUnit unit(&records.study, records.series->GetSeriesUID(0, -1), CString(), 1, 1, -1);
    if (!LoadVolume(unit, sink)) {
        loader->StopLoader();
        return 1;
    }
    CVVolumeData* data = unit.GetVolumeData();
    const int columns = data->GetVolX();
    const int rows = data->GetVolY();
    const int slices = data->GetSliceNum();
    auto* otf = dynamic_cast<CVOTFParam*>(unit.GetVolumeObject()->GetOTFParamSet()->GetChildParam(0));
    if (otf == nullptr || otf->Reset(0) != 2) {
        std::printf("error no transfer function for the volume\n");
        return 1;
    }
    // One object over the whole volume, its mask made in full before any pass reads it, so
    // that the rendering shows what the object keeps.
    CVVolumeObject& object = *unit.GetVolumeObject();
    int slot = -1;
    CVScatteredVolume<unsigned char>* mask = nullptr;
    if (object.SetParam(30114, &slot, nullptr) != 2 || object.GetParam(30140, &mask, nullptr) != 2 || mask == nullptr) {
        std::printf("error no object for the volume\n");
        return 1;
    }
    object.SetParam(30140, nullptr, nullptr);

    Relations relations;
    host.lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
    relations.unit = &unit;
    ViewCamera camera;
    CellView view;
    RECT cell{0, 0, kCell, kCell};
    view.SetPosition(&cell, 0);
    relations.camera = &camera;
    relations.view = &view;
    SculptView sculptView;
    relations.sculptView = &sculptView;
    CV3DViewingParam reslices[3];
    const int presets[3] = {5, 0, 2};
    for (int i = 0; i < 3; ++i) {
        relations.reslices[i] = &reslices[i];
        int preset = presets[i];
        reslices[i].SetParam(10057, &preset, nullptr);
        int size[2] = {kCell, kCell};
        reslices[i].SetParam(10104, size, nullptr);
        reslices[i].SetParam(10460, nullptr, nullptr);
    }
    // Outside the volume, in front of it, looking at its centre with the head up.
    CString field(L"80");
    camera.SetParam(34033, &field, nullptr);
    double place[9] = {0, -450, 0, 0, 1, 0, 0, 0, 1};
    camera.SetParam(34003, place, nullptr);

    ViewCaster caster;
    if (caster.InitVolume() != 2) {
        std::printf("error the caster took no volume\n");
        return 1;
    }
    if (material)
        caster.SetLighting(nullptr, material.get());
    VOLUME_SAMPLES samples{data->GetRawSamples(), data->GetXIndexTable64(), data->GetYIndexTable64(),
                           data->GetZIndexTable64(), columns, rows, slices};
    VolumeViewWnd window(camera, caster, reslices, samples, 0.0, object, sculptView);
    const CVCoordinateConverter* converter = data->GetCoordinateConverter();
    window.m_nvsToRvs = converter->GetMatrixNVStoRVS();
    window.m_rvsToGcs = converter->GetMatrixRVStoGCS();
    window.m_gcsToNvs = converter->GetMatrixGCStoNVS();
    window.m_volumeCentre =
        CVVect4D((columns - 1) / 2.0, (rows - 1) / 2.0, (slices - 1) / 2.0, 1.0);
    if (!save.empty())
        SaveRendering(save, *otf, data->GetMinValue(), window.m_rvsToGcs, camera);
    if (!renderTo.empty()) {
        const bool written = caster.RenderOnce(camera) == 1 && camera.picture && WritePicture(renderTo, *camera.picture);
        if (!written)
            std::printf("error no picture for %s\n", renderTo.string().c_str());
        loader->StopLoader();
        return written ? 0 : 1;
    }
    window.CreateEx(0, AfxRegisterWndClass(0), L"Volume view", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kCell, 2 * kCell, nullptr,
                    nullptr);
    camera.window = window.GetSafeHwnd();
    camera.caster = &caster;
    caster.Start();
    window.Start(save);
    window.Invalidate(FALSE);
    window.UpdateWindow();
    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    std::printf("ready %ld %ld %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y), kCell);
    std::fflush(stdout);
    const int result = AfxRunMessageLoop();
    caster.Stop();
    loader->StopLoader();
    return result;
}
