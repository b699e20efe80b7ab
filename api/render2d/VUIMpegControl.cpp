/*
 * Runs a movie player inside a view cell: it paints a button strip, turns mouse actions into
 * player commands and keeps a slider in step with playback. A mouse move settles which button is
 * hovered, a press arms it, and the release carries out its action. Playing resolves a local file
 * and loads it if no movie is open; the timer then polls the position, moves the slider and closes
 * the movie at its end. The flag m_opened ties these paths together, and the lock m_lock guards
 * the commands that change the player or its child windows.
 */
#include "api/render2d/VUIMpegControl.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VCineBitmaps.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndSlider4Cine.h"
#include "api/render3d/VDataUnit.h"
#include "api/video/VCineTimer.h"
#include "api/video/VFileDownloader.h"
#include "api/video/VMpeg2Dicom.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "base/CodePage.h"
#include "base/PrivateFolder.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace vuimpeg {

constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kLeftButton = 0x1;
constexpr COLORREF kButtonFill = RGB(108, 111, 133);
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kStepSeconds = 2;

// Looked up afresh on each call; the callers test the result for null before they use it.
IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

void Settle()
{
    // The player is given a moment between a seek or the end and the next command.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

CString ProgramTempFolder()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    // The user's temporary folder stands in when there is no system info object or when it leaves
    // the string empty.
    if (folder.IsEmpty())
        folder = UserTempFolder();
    return folder;
}

} // namespace vuimpeg

// A movie fetched from the archive: a private folder of its own under the program's temporary
// folder, with a name the program made, removed with everything in it when the player goes.
class CVUIMpegControl::FetchedCopy {
public:
    explicit FetchedCopy(const CString& folder) : m_folder(folder) {}
    ~FetchedCopy()
    {
        // With an error_code a failed removal does not throw out of the destructor; the error is
        // dropped and the folder stays behind.
        std::error_code error;
        std::filesystem::remove_all(base::ToNarrow(m_folder.GetString(), CP_UTF8), error);
    }
    // Two copies would both remove the same folder, so the object is handed on only through the
    // unique_ptr that holds it.
    FetchedCopy(const FetchedCopy&) = delete;
    FetchedCopy& operator=(const FetchedCopy&) = delete;
    CString Path() const { return m_folder + L"movie.dcm"; }

private:
    CString m_folder;
};

CVUIMpegControl::CVUIMpegControl() : CVUICellControl(0)
{
    m_player = std::make_unique<CVMpeg2Dicom>();
}

CVUIMpegControl::~CVUIMpegControl()
{
    // The timer and the slider were given a pointer to this object, so they go first, while the
    // player they act on still exists.
    DeleteCtrl();
    m_player.reset();
}

// Supplies the players for NewPlayer and Enable and can be overridden. The constructor makes its
// player directly, since a virtual call there would not reach a derived class.
std::unique_ptr<CVMpeg2Dicom> CVUIMpegControl::MakePlayer()
{
    return std::make_unique<CVMpeg2Dicom>();
}

void CVUIMpegControl::NewPlayer()
{
    // The old player is destroyed before the next one is made; the assignment alone would keep
    // both alive for a moment.
    m_player.reset();
    m_player = MakePlayer();
}

CVView* CVUIMpegControl::Cell()
{
    return dynamic_cast<CVView*>(GetParent());
}

CVView* CVUIMpegControl::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

CVWnd* CVUIMpegControl::RootWindow()
{
    IVRelationManager* relations = vuimpeg::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

CVDataInstanceInfo* CVUIMpegControl::ShownInstance()
{
    IVRelationManager* relations = vuimpeg::Relations();
    CVView* root = RootView();
    CVView* cell = Cell();
    if (relations == nullptr || root == nullptr || cell == nullptr)
        return nullptr;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    CVParameter* params = relations->GetParamSet(root, 0);
    if (unit == nullptr || params == nullptr)
        return nullptr;
    // Starts at 0, so if no value is written the cell index alone picks the instance. With a first
    // image of 4, the cell with index 2 shows instance 6.
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, vuimpeg::kFirstImage, -1), &first, nullptr);
    const int index = first + cell->GetComponentIndex();
    // The sign is tested before the cast, because -1 would turn into a huge unsigned index.
    return index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
}

// Works the answer out anew on each call, so it follows a change of the first image. Callers go on
// at 2 and give up otherwise.
int CVUIMpegControl::InvalidMpeg2Dicom()
{
    CVDataInstanceInfo* instance = ShownInstance();
    return instance != nullptr && instance->IsMPEG2DICOM() != 0 ? 2 : 0;
}

// The six buttons are centred as a group: the border between index 2 and 3 lies on the middle of
// the cell. In a cell from 0 to 400 with buttons 20 wide, index 0 starts at 140 and index 5 ends
// at 260.
CRect CVUIMpegControl::ButtonRect(const CRect& cell, int index, int width, int height)
{
    const int left = (cell.left + cell.right) / 2 - (3 - index) * width;
    return CRect(left, cell.top + 4, left + width, cell.top + 4 + height);
}

CRect CVUIMpegControl::MiddlePlayRect(const CRect& cell)
{
    // Centred in the cell: a cell of a lower row has its middle below its top, not at half the
    // view's height.
    const int x = (cell.left + cell.right) / 2;
    const int y = (cell.top + cell.bottom) / 2;
    return CRect(x - kPlaySide / 2, y - kPlaySide / 2, x + kPlaySide / 2, y + kPlaySide / 2);
}

// A duration of 95,000,000 is 9.5 s and becomes 10, as lround rounds halves away from zero. Zero
// and negative durations give 0.
int CVUIMpegControl::RangeOf(double duration)
{
    return duration > 0.0 ? static_cast<int>(std::lround(duration / 1e7)) : 0;
}

// The button group is centred, so only half of the free width lies to its right; hence the factor
// 2. With buttons of 20 and a ratio of 1 the cell must be wider than 320.
bool CVUIMpegControl::HasRoomForSlider(int cellWidth, int buttonWidth, float ratio)
{
    return cellWidth - 6 * buttonWidth > 2 * static_cast<int>(kSliderWidth * ratio);
}

int CVUIMpegControl::GetSliderPosition() const
{
    double value = 0.0;
    if (m_slider != nullptr && m_slider->GetSlider() != nullptr)
        m_slider->GetSlider()->GetPos(value, 0);
    // Adding a half before the cut rounds to the nearest whole second: 7.6 becomes 8.
    return static_cast<int>(value + 0.5);
}

int CVUIMpegControl::GetSliderRange() const
{
    return m_slider != nullptr && m_slider->GetSlider() != nullptr
               ? static_cast<int>(m_slider->GetSlider()->GetRangeMax() + 0.5)
               : 0;
}

// Does nothing without a slider, so callers can set a position in cells too narrow to have one.
void CVUIMpegControl::SetSlider(int value)
{
    if (m_slider != nullptr && m_slider->GetSlider() != nullptr)
        m_slider->GetSlider()->SetPos(value, 0, TRUE);
}

void CVUIMpegControl::StartTimer()
{
    if (m_timer != nullptr)
        m_timer->StartTimer(kTimerId, kPlayPeriod);
}

void CVUIMpegControl::StopTimer()
{
    if (m_timer != nullptr)
        m_timer->StopTimer(kTimerId);
}

// Can be called with either window missing, and repeatedly, because both pointers are null
// afterwards.
int CVUIMpegControl::DeleteCtrl()
{
    // Windows destroys child windows with their parent, so the object may outlive its window; the
    // test skips calls on a handle that is gone.
    if (m_timer != nullptr && ::IsWindow(m_timer->GetSafeHwnd())) {
        m_timer->StopTimer(kTimerId);
        m_timer->DestroyWindow();
    }
    m_timer.reset();
    if (m_slider != nullptr && ::IsWindow(m_slider->GetSafeHwnd()))
        m_slider->DestroyWindow();
    m_slider.reset();
    return 2;
}

// Replaces the timer and slider with ones that fit the cell's present place. The old ones are gone
// even when this returns 0 for a missing window or cell. The new timer is not started here.
int CVUIMpegControl::CreateCtrl()
{
    if (m_player == nullptr)
        return 0;
    DeleteCtrl();
    CVWnd* window = RootWindow();
    CVView* cell = Cell();
    if (window == nullptr || cell == nullptr)
        return 0;
    m_ratio = window->GetResRatioOfWnd();
    // Draw chooses its bitmap strips by the same limit of 1.6 and steps through them by
    // m_buttonWidth, so the limit and the sizes must change together.
    m_buttonWidth = m_buttonHeight = m_ratio < 1.6F ? 20 : 32;
    const CRect rect = cell->GetPosition();
    m_timer = std::make_unique<CVCineTimer>(this);
    m_timer->Create(L"Mpeg2Dicom Timer", WS_CHILD, CRect(0, 0, 0, 0), window, kTimerId);
    // The slider begins where the last button ends: half of the six buttons right of the middle, 4
    // pixels below the top as in ButtonRect. For a cell from 0 to 400, buttons of 20 and a ratio
    // of 1 it spans 260 to 360.
    POINT from{(rect.left + rect.right) / 2 + 3 * m_buttonWidth, rect.top + 4};
    POINT to{from.x + static_cast<int>(kSliderWidth * m_ratio), from.y + m_buttonHeight};
    // The slider is a child of the root window, not of the cell, so both corners are converted
    // before they are used.
    cell->GetAbsolutePostion(&from);
    cell->GetAbsolutePostion(&to);
    m_freeWidth = rect.Width() - 6 * m_buttonWidth;
    if (HasRoomForSlider(rect.Width(), m_buttonWidth, m_ratio)) {
        m_slider = std::make_unique<CVWndSlider4Cine>(this);
        if (!m_slider->Create(nullptr, L"MpegControlWnd", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(from.x, from.y, to.x, to.y), window, kSliderId)) {
            m_slider.reset();
            return 2;
        }
        setMpegRange();
        SetSlider(0);
    }
    return 2;
}

// The one place that sets m_duration, the limit for forward steps and for the end of the movie. It
// returns before that when there is no slider, so the controls have to exist first.
int CVUIMpegControl::setMpegRange()
{
    if (m_slider == nullptr || m_slider->GetSlider() == nullptr)
        return 0;
    double duration = 0.0;
    if (m_player != nullptr)
        m_player->getMpegDuration(&duration);
    m_duration = RangeOf(duration);
    m_slider->GetSlider()->SetRange(0, m_duration, TRUE);
    ZeltoTraceEx(L"[CVUIMPEGControl] slider range 0 - %d\n", m_duration);
    return 2;
}

// Takes the path from the instance's current location. FileDownload may replace it afterwards with
// the listed file or a fetched copy.
int CVUIMpegControl::setDcmPath()
{
    CVDataInstanceInfo* instance = ShownInstance();
    if (instance == nullptr)
        return 0;
    m_filePath = instance->GetFileLocation(instance->GetLocationID());
    ZeltoTraceEx(L"[CVUIMPEGControl] SetDcmPath : [%s] \n", m_filePath.GetString());
    return 2;
}

// Tries three sources in order: the listed file if it can be reached directly, the path already
// held, then a download. On 0 m_filePath is left as it was.
int CVUIMpegControl::FileDownload()
{
    CVDataInstanceInfo* instance = ShownInstance();
    if (instance == nullptr)
        return 0;
    const CString listed = instance->GetXMLFileLocation();
    ZeltoTraceEx(L"strFileName  = [%s] \n", listed.GetString());
    // With this argument is_regular_file answers false for a path it cannot examine instead of
    // throwing.
    std::error_code error;
    if (!listed.IsEmpty() && std::filesystem::is_regular_file(base::ToNarrow(listed.GetString(), CP_UTF8), error)) {
        m_filePath = listed;
        return 2;
    }
    if (!m_filePath.IsEmpty() &&
        std::filesystem::is_regular_file(base::ToNarrow(m_filePath.GetString(), CP_UTF8), error))
        return 2;
    if (listed.IsEmpty())
        return 0;
    ZeltoTraceEx(L"FileDownload Start! - can't found file. \n");
    // The archive's list names where the file lies on the server, not where this program may
    // write: the copy goes to a folder of the program's own.
    const CString parent = vuimpeg::ProgramTempFolder();
    const CString folder = parent.IsEmpty() ? CString() : CreatePrivateFolder(parent, L"movie-");
    if (folder.IsEmpty()) {
        ZeltoTraceEx(L"Do not FileDownload! File exist! [%s] \n", listed.GetString());
        return 0;
    }
    auto copy = std::make_unique<FetchedCopy>(folder);
    // The copy already owns the folder, so a failed download removes it on return, along with
    // anything partly written.
    if (FetchInto(listed, instance->GetXMLLoginInfo(), copy->Path()) != 1) {
        ZeltoTraceEx(L"Do not FileDownload! File exist! [%s] \n", copy->Path().GetString());
        return 0;
    }
    // The path is read before the move, which leaves copy null. The assignment to m_fetched then
    // destroys the previous copy and its folder, when m_filePath no longer names it.
    m_filePath = copy->Path();
    m_fetched = std::move(copy);
    return 2;
}

int CVUIMpegControl::FetchInto(const CString& location, const CString& login, const CString& target)
{
    CVFileDownloader downloader;
    return downloader.Download(location, login, target, 0, 0, 0) == 1 ? 1 : 0;
}

// Starts from a new player, so nothing of an earlier movie is carried over. The two path steps are
// not tested: whether the load succeeds decides, and m_opened is set only after that.
int CVUIMpegControl::OpenMovie()
{
    NewPlayer();
    setDcmPath();
    FileDownload();
    CVView* root = RootView();
    CVView* cell = Cell();
    if (root != nullptr)
        m_player->setCellLayout(root->GetViewLayout());
    if (cell != nullptr)
        m_player->setComponentID(cell->GetComponentIndex());
    // Remembered so that Update can tell whether the cell has since moved to another window.
    m_viewWnd = RootWindow();
    const CRect rect = cell != nullptr ? cell->GetPosition() : CRect();
    if (m_player->LoadFile_Mpeg2Dicom_FFMPEG(m_filePath, nullptr, m_viewWnd, rect) != 0 || !m_player->IsOpen())
        return 0;
    m_opened = 1;
    if (m_slider == nullptr)
        CreateCtrl();
    // Needed even when the slider existed before: it was then given its range before this movie
    // was loaded.
    setMpegRange();
    return 2;
}

void CVUIMpegControl::Step(bool forward)
{
    // A press in the other direction starts counting afresh: a step always goes at least 2 s
    // the way pressed.
    int& mine = forward ? m_forwardCount : m_backCount;
    int& other = forward ? m_backCount : m_forwardCount;
    if (other != 0)
        mine = other = 0;
    // Repeated presses while paused grow: 2, 4, then 6 seconds. A press the other way after that
    // goes back 2 seconds, since both counts were cleared.
    const int step = (mine + 1) * vuimpeg::kStepSeconds;
    ++mine;
    int position = 0;
    // Read before the player moves, because the new slider position is worked out from the old
    // one.
    m_player->getCurrentPosition(&position);
    if (forward)
        m_player->MPEG2_NEXT(step);
    else
        m_player->MPEG2_PREV(step);
    // Kept within the slider's range: a step back of 2 from second 1 shows 0.
    SetSlider(forward ? std::min(m_duration, position + step) : std::max(0, position - step));
    // While the movie plays the counts are cleared after each press, so a step stays at 2 seconds.
    if (m_player->IsPlaying())
        m_backCount = m_forwardCount = 0;
}

// Acts on m_hover, which HitTest must have set before. The result 2 means the press was taken,
// even if the action had nothing to do, such as a stop without an open movie.
int CVUIMpegControl::ProcessButton()
{
    if (!m_enabled || InvalidMpeg2Dicom() != 2 || m_player == nullptr || m_hover > kMiddlePlay || m_hover < 0)
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    switch (m_hover) {
    case kStepBack:
    case kStepForward:
        if (m_opened)
            Step(m_hover == kStepForward);
        break;
    case kStop:
        if (m_opened) {
            // With the flag cleared, Draw can show the large play button again and the next play
            // loads the movie anew.
            m_opened = 0;
            m_player->MPEG2_STOP();
            SetSlider(0);
            StopTimer();
        }
        break;
    case kPause:
        if (m_opened) {
            m_player->MPEG2_PAUSE();
            StopTimer();
        }
        break;
    case kPlay:
    case kMiddlePlay: {
        // A paused movie is still open and simply resumes; after a stop the file is resolved and
        // loaded again. If that fails, neither playback nor the timer starts.
        if (!m_opened && OpenMovie() != 2)
            break;
        CVView* root = RootView();
        CVView* cell = Cell();
        // Set again for a resumed movie, as the layout may have changed since it was opened.
        if (root != nullptr)
            m_player->setCellLayout(root->GetViewLayout());
        if (cell != nullptr)
            m_player->setComponentID(cell->GetComponentIndex());
        m_player->setVisible(1);
        m_player->MPEG2_PLAY();
        StartTimer();
        m_backCount = m_forwardCount = 0;
        break;
    }
    // Does not need an open movie, only a path, so the path is looked up here if no earlier action
    // has done so.
    case kExport: {
            if (m_filePath.IsEmpty())
            setDcmPath();
        FileDownload();
        m_player->MPEG2_EXPORT(m_filePath, RootView());
        break;
    }
    default: break;
    }
    return 2;
}

int CVUIMpegControl::Draw(CDC* dc)
{
    CVView* cell = Cell();
    if (dc == nullptr || cell == nullptr || InvalidMpeg2Dicom() != 2 || m_player == nullptr)
        return 0;
    const CRect rect = cell->GetPosition();
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return 2;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    // The picture is 110 pixels square, so it is left out of cells under 200 in either direction.
    if (!m_opened && rect.Width() >= 200 && rect.Height() >= 200) {
        CBitmap play;
        if (CVCineBitmaps::Load(play, kPlayButton)) {
            CBitmap* old = memory.SelectObject(&play);
            const CRect square = MiddlePlayRect(rect);
            // Black is the see-through colour of this picture, while the button strips use
            // kTransparent.
            dc->TransparentBlt(square.left, square.top, kPlaySide, kPlaySide, &memory, 0, 0, kPlaySide, kPlaySide,
                               RGB(0, 0, 0));
            // The bitmap has to leave the memory DC before it is destroyed at the end of the
            // block; GDI does not delete a selected bitmap.
            memory.SelectObject(old);
        }
    }
    const bool large = m_ratio >= 1.6F;
    // Indexed by button state: 0 at rest, 1 pressed, 2 hovered. Each strip holds the six buttons
    // side by side.
    const UINT strips[3] = {large ? 30096u : 30092u, large ? 30095u : 30094u, large ? 30091u : 30089u};
    CBitmap pictures[3];
    for (int s = 0; s < 3; ++s)
        CVCineBitmaps::Load(pictures[s], strips[s]);
    for (int i = 0; i < 6; ++i) {
        const CRect button = ButtonRect(rect, i, m_buttonWidth, m_buttonHeight);
        dc->FillSolidRect(&button, vuimpeg::kButtonFill);
        const int state = m_hover == i ? (m_pressed ? 1 : 2) : 0;
        // A strip that failed to load leaves the plain filled rectangle, which can still be
        // clicked.
        if (pictures[state].GetSafeHandle() == nullptr)
            continue;
        CBitmap* old = memory.SelectObject(&pictures[state]);
        dc->TransparentBlt(button.left, button.top, m_buttonWidth, m_buttonHeight, &memory, i * m_buttonWidth, 0,
                           m_buttonWidth, m_buttonHeight, vuimpeg::kTransparent);
        memory.SelectObject(old);
    }
    m_player->Refresh();
    return 2;
}

// Returns 2 only when the hovered button changes, so a pointer resting on a button gives 0.
// Leaving the buttons is a change too and sets m_hover to -1.
int CVUIMpegControl::HitTest(POINT* point)
{
    CVView* cell = Cell();
    if (!m_enabled || point == nullptr || cell == nullptr || InvalidMpeg2Dicom() != 2)
        return 0;
    const CRect rect = cell->GetPosition();
    int hover = -1;
    for (int i = 0; i < 6 && hover < 0; ++i)
        if (ButtonRect(rect, i, m_buttonWidth, m_buttonHeight).PtInRect(*point))
            hover = i;
    // The strip is tested first and wins where a low cell makes the middle square overlap it.
    if (hover < 0 && MiddlePlayRect(rect).PtInRect(*point))
        hover = kMiddlePlay;
    if (hover == m_hover)
        return 0;
    m_hover = hover;
    return 2;
}

// Only arms the button; the action follows in EndDragging.
int CVUIMpegControl::StartDragging(unsigned int flags, POINT*)
{
    if (!m_enabled || !(flags & vuimpeg::kLeftButton) || m_hover < 0 || InvalidMpeg2Dicom() != 2)
        return 0;
    m_pressed = 1;
    return 2;
}

int CVUIMpegControl::Dragging(unsigned int, POINT* point)
{
    if (!m_enabled || InvalidMpeg2Dicom() != 2)
        return 0;
    // The change is judged by comparing m_hover, since HitTest also returns 2 when the pointer
    // leaves a button.
    const int before = m_hover;
    HitTest(point);
    if (m_hover == before || m_hover < 0)
        return 0;
    CVView* root = RootView();
    CVWnd* window = RootWindow();
    // The flag is tested before and set after the change, so the cursor is not set again until
    // something clears the flag.
    if (root != nullptr && window != nullptr && root->GetCursorFlag() == 0) {
        window->ChangeMouseCursor(kButtonCursor, GetLibraryInstance());
        root->SetCursorFlag(1);
    }
    return 0;
}

// The button hovered at the release counts, not the one first pressed. Letting go away from the
// buttons runs nothing.
int CVUIMpegControl::EndDragging(unsigned int, POINT*)
{
    if (!m_pressed)
        return 0;
    m_pressed = 0;
    if (m_hover >= 0)
        ProcessButton();
    return 2;
}

int CVUIMpegControl::DClick(unsigned int, CPoint)
{
    if (!m_enabled || InvalidMpeg2Dicom() != 2)
        return 0;
    return m_hover >= 0 ? 2 : 0;
}

// Closes the movie and removes the controls either way. Enabling leaves a fresh player; disabling
// leaves none, so the other methods test m_player for null.
int CVUIMpegControl::Enable(int enable)
{
    m_enabled = enable;
    CSingleLock lock(&m_lock, TRUE);
    DeleteCtrl();
    m_player.reset();
    m_opened = 0;
    if (enable)
        m_player = MakePlayer();
    return 2;
}

int CVUIMpegControl::Reset()
{
    m_buttonWidth = m_buttonHeight = 20;
    m_hover = -1;
    m_pressed = m_opened = 0;
    return 0;
}

int CVUIMpegControl::SetPosition(RECT* rect)
{
    if (rect != nullptr)
        m_position = *rect;
    // The child windows were placed for the old rectangle; they are removed here and built for the
    // new one by CreateCtrl.
    DeleteCtrl();
    return m_opened ? 2 : 0;
}

// Hide paused the movie and it stays paused here: the timer is created again but runs only after
// the next play.
int CVUIMpegControl::Show()
{
    if (!m_opened || m_player == nullptr)
        return 0;
    m_player->setVisible(1);
    CreateCtrl();
    return 2;
}

int CVUIMpegControl::Hide()
{
    if (!m_opened || m_player == nullptr)
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    m_player->MPEG2_PAUSE();
    m_player->setVisible(0);
    DeleteCtrl();
    return 2;
}

int CVUIMpegControl::ProcessSliderAction(HWND slider, int value)
{
    if (m_player == nullptr || m_slider == nullptr)
        return 0;
    // A message from some other slider window is accepted without touching the player.
    if (slider != m_slider->GetSafeHwnd())
        return 2;
    // Asked before the pause below, which would otherwise hide whether playback has to resume.
    const int playing = m_player->IsPlaying();
    CSingleLock lock(&m_lock, TRUE);
    m_player->MPEG2_PAUSE();
    StopTimer();
    m_player->setSeekPosition(value);
    SetSlider(value);
    if (playing) {
        vuimpeg::Settle();
        m_player->MPEG2_PLAY();
        StartTimer();
    }
    return 2;
}

int CVUIMpegControl::ProcessTimerAction(UINT)
{
    if (m_player == nullptr || m_slider == nullptr)
        return 0;
    int position = 0;
    m_player->getCurrentPosition(&position);
    SetSlider(position);
    // The end is handled like a press on stop: the movie counts as closed and must be opened again
    // to play.
    if (position >= m_duration) {
        vuimpeg::Settle();
        CSingleLock lock(&m_lock, TRUE);
        m_opened = 0;
        m_player->MPEG2_STOP();
        SetSlider(0);
        StopTimer();
        // A repaint is needed for the large play button to come back, now that m_opened is 0.
        if (CVWnd* window = RootWindow())
            window->Invalidate(FALSE);
    }
    return 2;
}

int CVUIMpegControl::Update(CVSubject*, std::uint64_t packedId)
{
    if (!m_enabled || InvalidMpeg2Dicom() != 2 || m_player == nullptr)
        return 0;
    IVRelationManager* relations = vuimpeg::Relations();
    CVView* root = RootView();
    if (relations == nullptr || root == nullptr || relations->GetParamSet(root, 0) == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // Leaves a new, empty player and no controls. The path is kept.
    auto closeAll = [this] {
        CSingleLock lock(&m_lock, TRUE);
        DeleteCtrl();
        NewPlayer();
        m_opened = 0;
    };
    switch (id) {
    case 0:
        if (!m_filePath.IsEmpty())
            closeAll();
        return 2;
    case 1:
        if (m_filePath.IsEmpty() || !m_opened)
            return 2;
        // The movie was loaded for one window; in another it is closed rather than carried over.
        if (RootWindow() != m_viewWnd) {
            closeAll();
            return 2;
        }
        {
            CSingleLock lock(&m_lock, TRUE);
            DeleteCtrl();
            m_player->setHWnd(RootWindow() != nullptr ? RootWindow()->GetSafeHwnd() : nullptr, nullptr);
            CreateCtrl();
            // CreateCtrl has just replaced the timer, and the new one does not run until it is
            // started.
            StartTimer();
        }
        return 2;
    case corbant::kView2DScroll:
        if (m_opened) {
            CSingleLock lock(&m_lock, TRUE);
            // The movie counts as closed after scrolling, since the cell may now show another
            // instance; the next play begins with a new player.
            m_opened = 0;
            m_player->setVisible(0);
            StopTimer();
            DeleteCtrl();
        }
        return 2;
    case corbant::kImage2DReady: {
        CVDataInstanceInfo* instance = ShownInstance();
        if (instance == nullptr || instance->GetSOPInstanceUID().IsEmpty())
            return 2;
        // Must come before m_opened is cleared, because Hide does nothing for a movie that is not
        // open.
        Hide();
        CSingleLock lock(&m_lock, TRUE);
        DeleteCtrl();
        NewPlayer();
        m_opened = 0;
        CreateCtrl();
        return 2;
    }
    case corbant::kImage2DMovieNotice1:
    case corbant::kImage2DMovieNotice2:
    case corbant::kImage2DMovieNotice3: return 2;
    default: return 0;
    }
}
