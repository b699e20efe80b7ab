/*
 * Keeps spine labels as points in patient space and reports edits to a panel and a change
 * callback. SetSpineLabel is the way in: it replaces or appends one label, and
 * SetSpineLabelsFromText feeds it the pieces of a text after turning pixel positions into patient
 * points; GetSpineLabelsText goes the other way. The list is guarded by m_lock, a mutex that is
 * not recursive, so the methods named Locked expect the caller to hold it. The callback runs after
 * the lock is released, so that it can read labels from the store.
 */
#include "viewer/viewmodel/VSpineLabelStore.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VPlane.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/viewmodel/IVSpineLabelPanel.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <string>
#include <system_error>
#include <cwchar>

namespace spinelabelstore {

// Pixel and patient positions of one image, from its first frame.
struct ImageGeometry {
    CVVect4D origin;
    CVVect4D x{1.0, 0.0, 0.0, 0.0};
    CVVect4D y{0.0, 1.0, 0.0, 0.0};
    CVVect4D z{0.0, 0.0, 1.0, 0.0};
};

// Matches only an exact zero vector whose w is 1; a zero vector with another w counts as a
// direction.
bool HasNoDirection(const CVVect4D& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0 && v.w == 1.0; }

// A direction of unit length times the spacing; a frame without spacing keeps pixel units, so
// that its labels still map back to the pixels they were placed on.
CVVect4D Scaled(CVVect4D direction, double spacing)
{
    // An axis is a direction and carries w 0, whatever the frame supplied. A direction (0, 1, 0)
    // with spacing 0.4 becomes (0, 0.4, 0), and with spacing 0 it stays (0, 1, 0).
    direction.w = 0.0;
    direction.Normalize();
    return direction * (spacing > 0.0 ? spacing : 1.0);
}

ImageGeometry GeometryOf(const CVDataFrameInfo& frame)
{
    ImageGeometry g;
    double ox = 0, oy = 0, oz = 0;
    frame.GetPosition(&ox, &oy, &oz);
    g.origin = CVVect4D(ox, oy, oz, 1.0);
    const CVVect4D row = frame.GetOrientationX();
    const CVVect4D column = frame.GetOrientationY();
    // Only when both directions are absent do the default axes stay, so that one pixel counts as
    // one unit along x and y from the frame's position.
    if (HasNoDirection(row) && HasNoDirection(column))
        return g;
    const CVPoint2D<double> spacing = frame.GetPixelSpace();
    g.x = Scaled(row, spacing.x);
    g.y = Scaled(column, spacing.y);
    // The third axis only completes the basis, so that PixelOf has a matrix it can invert; its
    // length is the product of the two spacings when the axes are perpendicular.
    g.z = g.x.CrossProduct(g.y);
    g.z.w = 0.0;
    return g;
}

// With origin (10, 20, 30) and axes (0.5, 0, 0) and (0, 0.5, 0), pixel (4, 6) becomes (12, 23,
// 30). The w of 1 marks the result as a point.
CVVect4D PatientOf(const ImageGeometry& g, double px, double py)
{
    CVVect4D p = g.origin + g.x * px + g.y * py;
    p.w = 1.0;
    return p;
}

// The pixel position of a patient point; false when the image's axes do not span space.
bool PixelOf(const ImageGeometry& g, const CVVect4D& patient, double* px, double* py)
{
    // The image's axes form the columns, so the matrix takes pixel steps to a patient offset and
    // its inverse takes the offset back. The third component, the offset from the image plane, is
    // not returned.
    const CVMatrix4D m(CVVect4D(g.x.x, g.y.x, g.z.x, 0.0), CVVect4D(g.x.y, g.y.y, g.z.y, 0.0),
                       CVVect4D(g.x.z, g.y.z, g.z.z, 0.0));
    CVMatrix4D inverse;
    if (m.TryInverse(inverse) == 0)
        return false;
    const CVVect4D d = inverse.TransformVect3D(CVVect4D(patient.x - g.origin.x, patient.y - g.origin.y,
                                                        patient.z - g.origin.z, 0.0));
    *px = d.x;
    *py = d.y;
    return true;
}

// One "level,group,x,y,text" piece; false when the level or the group is not there.
// One field as a number of the C locale, the whole field or nothing.
template <typename T>
bool ReadNumber(const CString& field, T& out)
{
    std::string narrow;
    for (int i = 0; i < field.GetLength(); ++i) {
        const wchar_t c = field[i];
        // Refused before the narrowing cast, which could otherwise turn another character into a
        // digit.
        if (c > 127)
            return false;
        narrow += static_cast<char>(c);
    }
    const char* end = narrow.data() + narrow.size();
    const auto [at, error] = std::from_chars(narrow.data(), end, out);
    // The parse must end at the end of the field: "3.5" read as an integer stops at the point and
    // fails. A leading space, a leading plus sign and a value out of range fail too. The output
    // may already have changed when the end test fails.
    return error == std::errc() && at == end && !narrow.empty();
}

// A number as "%f" writes it in the C locale, whatever the program's locale.
CString FixedText(double value)
{
    char buffer[64] = {};
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::fixed, 6);
    // Fixed notation of a huge value does not fit: 1e60 needs 61 digits plus the decimals, so it
    // is written as zero. A value such as 12.5 gives "12.500000".
    if (error != std::errc())
        return CString(L"0.000000");
    CString text;
    // std::to_chars writes no terminating null, so the copy stops at the returned end.
    for (const char* p = buffer; p != end; ++p)
        text += static_cast<wchar_t>(*p);
    return text;
}

// "level,group,x,y,text": every field present, the numbers as the writer's C locale wrote
// them, the text up to its first space and at most 255 characters.
bool ReadPiece(const CString& piece, _SPINE_LABEL_INFO& label, double* px, double* py)
{
    // Only the first four commas separate fields. In "3,1,12.5,40,L4 x" they stand at 1, 3, 8 and
    // 11, which gives level 3, group 1, position (12.5, 40) and the text "L4".
    int commas[4] = {};
    int from = 0;
    for (int& comma : commas) {
        comma = piece.Find(L',', from);
        if (comma < 0)
            return false;
        from = comma + 1;
    }
    int level = 0;
    int group = 0;
    double x = 0.0;
    double y = 0.0;
    if (!ReadNumber(piece.Left(commas[0]), level) ||
        !ReadNumber(piece.Mid(commas[0] + 1, commas[1] - commas[0] - 1), group) ||
        !ReadNumber(piece.Mid(commas[1] + 1, commas[2] - commas[1] - 1), x) ||
        !ReadNumber(piece.Mid(commas[2] + 1, commas[3] - commas[2] - 1), y))
        return false;
    CString word = piece.Mid(commas[3] + 1);
    for (int i = 0; i < word.GetLength(); ++i) {
        if (std::iswspace(static_cast<wint_t>(word[i])) != 0) {
            word = word.Left(i);
            break;
        }
    }
    // Also refuses a text that starts with white space, since the cut above leaves nothing of it.
    if (word.IsEmpty())
        return false;
    // The label is written only after every check has passed, so a refused piece leaves it and the
    // position as they were.
    label.level = level;
    label.group = group;
    label.text = word.Left(255);
    *px = x;
    *py = y;
    return true;
}

// The text as a decimal; text that is no number reads as 0.
int Number(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

// The "/"-separated parts of a setting, read from the left as the setting's reader does:
// a part counts only when a "/" follows it, except the last, which is the non-empty rest.
std::vector<CString> SettingParts(const CString& text, int count)
{
    std::vector<CString> parts;
    int start = 0;
    // With a count of 5, "255/20" yields only "255": no slash follows the 20, and it is not the
    // fifth part. An empty part between two slashes is kept, and Number reads it as 0.
    while (static_cast<int>(parts.size()) < count - 1) {
        const int slash = text.Find(L'/', start);
        if (slash < 0)
            return parts;
        parts.push_back(text.Mid(start, slash - start));
        start = slash + 1;
    }
    const CString rest = text.Mid(start);
    if (!rest.IsEmpty())
        parts.push_back(rest);
    return parts;
}

} // namespace spinelabelstore

// The callback is called without a test for emptiness, and an empty std::function throws when
// called, so a real callable has to be passed.
CVSpineLabelStore::CVSpineLabelStore(std::function<void()> changed) : m_changed(std::move(changed)) {}

CVSpineLabelStore::~CVSpineLabelStore() = default;

// Appends copies that the caller owns and must delete. The return value counts the labels added,
// not what the vector held before.
int CVSpineLabelStore::CopySpineLabels(std::vector<_SPINE_LABEL_INFO*>* copies)
{
    if (copies == nullptr || m_hasLabels == 0)
        return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& label : m_labels)
        copies->push_back(new _SPINE_LABEL_INFO(*label));
    return static_cast<int>(m_labels.size());
}

int CVSpineLabelStore::SetSpineLabel(const _SPINE_LABEL_INFO* label)
{
    ClearSelection();
    if (label == nullptr)
        return -1;
    int result = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Study, series, level and group together identify a label. Setting the same one again
        // moves it to its new position and image, and it keeps its place in the list.
        auto same = std::find_if(m_labels.begin(), m_labels.end(), [label](const auto& kept) {
            return kept->studyUID == label->studyUID && kept->seriesUID == label->seriesUID &&
                   kept->level == label->level && kept->group == label->group;
        });
        if (same != m_labels.end()) {
            **same = *label;
            result = 2;
        } else {
            m_labels.push_back(std::make_unique<_SPINE_LABEL_INFO>(*label));
            result = static_cast<int>(m_labels.size()) - 1;
        }
        // The panel is called with m_lock held, so MarkPlaced must not call back into a store
        // method that takes the lock.
        if (m_panel != nullptr)
            m_panel->MarkPlaced(label->level, label->group);
    }
    m_hasLabels = 1;
    m_changed();
    return result;
}

int CVSpineLabelStore::HasOtherSeriesSpineLabels(const CString& studyUID, const CString& seriesUID)
{
    if (m_hasLabels == 0)
        return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    return std::any_of(m_labels.begin(), m_labels.end(),
                       [&](const auto& label) { return label->studyUID == studyUID && label->seriesUID != seriesUID; })
               ? 1
               : 0;
}

void CVSpineLabelStore::UpdateSpineLabelDialog(const CString& studyUID, const CString& seriesUID)
{
    if (m_panel == nullptr)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    // The panel receives pointers to the store's own labels, not copies. They stay valid only
    // until the label is deleted.
    std::vector<_SPINE_LABEL_INFO*> labels;
    for (const auto& label : m_labels)
        labels.push_back(label.get());
    m_panel->LoadPlacedLabels(studyUID, seriesUID, labels);
}

int CVSpineLabelStore::ResetSpineLabelSelection()
{
    ClearSelection();
    return m_panel != nullptr ? m_panel->AdvanceLabel() : 0;
}

// Needs m_lock held by the caller. Study and series are not compared, so the first label in list
// order with this level and group is found.
const _SPINE_LABEL_INFO* CVSpineLabelStore::FindLocked(int level, int group) const
{
    for (const auto& label : m_labels)
        if (label->level == level && label->group == group)
            return label.get();
    return nullptr;
}

// Returns a copy that the caller owns, or null. A copy stays usable after the lock is released,
// when the stored label may be replaced or deleted.
_SPINE_LABEL_INFO* CVSpineLabelStore::GetSpineLabel(int level, int group)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const _SPINE_LABEL_INFO* found = FindLocked(level, group);
    return found != nullptr ? new _SPINE_LABEL_INFO(*found) : nullptr;
}

CString CVSpineLabelStore::GetSpineLabelText(int level, int group)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const _SPINE_LABEL_INFO* found = FindLocked(level, group);
    return found != nullptr ? found->text : CString();
}

CString CVSpineLabelStore::GetNearestSpineLabelText(const CVPlane* plane, const CString& studyUID,
                                                    const CString& seriesUID)
{
    if (plane == nullptr)
        return CString();
    std::lock_guard<std::mutex> hold(m_lock);
    // Starts above any distance expected here, so the first candidate wins. The strict comparison
    // keeps the earlier label on a tie: distances 12, 4 and 4 give the second label's text.
    // Without a candidate the text stays empty.
    double nearest = 1e13;
    CString text;
    for (const auto& label : m_labels) {
        if (label->studyUID != studyUID || label->seriesUID == seriesUID)
            continue;
        const double distance = plane->GetDistance(label->position);
        if (distance < nearest) {
            nearest = distance;
            text = label->text;
        }
    }
    return text;
}

CString CVSpineLabelStore::GetSpineLabelDialogLevel(CString* text, int* level, int* group)
{
    int index = -1;
    int type = 0;
    CString label;
    if (m_panel != nullptr)
        label = m_panel->GetCurrentLabel(&index, &type);
    // An index of -1 means no current label, so any text that came with it is dropped. This also
    // covers a store without a panel.
    if (index == -1)
        label.Empty();
    if (level != nullptr)
        *level = index;
    if (group != nullptr)
        *group = type;
    if (text != nullptr)
        *text = label;
    return label;
}

void CVSpineLabelStore::DeleteAllSpineLabels()
{
    bool had = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_hasLabels = 0;
        ClearSelection();
        // Remembered under the lock, so that an already empty store neither clears the panel nor
        // sets off a redraw.
        had = !m_labels.empty();
        m_labels.clear();
    }
    if (!had)
        return;
    if (m_panel != nullptr)
        m_panel->ClearAll();
    m_changed();
}

// Needs m_lock held by the caller, who also reports the change once the lock is free.
void CVSpineLabelStore::DeleteStudyLocked(const CString& studyUID)
{
    // Runs backwards so that an erase moves only labels already visited: with three labels the
    // index goes 2, 1, 0 and none is skipped.
    for (size_t i = m_labels.size(); i-- > 0;) {
        const _SPINE_LABEL_INFO& label = *m_labels[i];
        if (label.studyUID != studyUID)
            continue;
        // The panel is told first, because the erase below destroys the label that these arguments
        // refer to.
        if (m_panel != nullptr)
            m_panel->RemoveLabel(label.level, label.group, label.studyUID, CString());
        m_labels.erase(m_labels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Has to come last: studyUID may be a reference to the selection's own UID, which the loop
    // still compares against.
    ClearSelection();
}

void CVSpineLabelStore::DeleteSelectedStudySpineLabels()
{
    if (m_selection.level < 0 || m_selection.group < 0 || m_selection.studyUID.IsEmpty() ||
        m_selection.seriesUID.IsEmpty())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        DeleteStudyLocked(m_selection.studyUID);
    }
    m_changed();
}

void CVSpineLabelStore::DeleteStudySpineLabels(const CString& studyUID)
{
    if (studyUID.IsEmpty())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        DeleteStudyLocked(studyUID);
    }
    m_changed();
}

int CVSpineLabelStore::HasSpineLabelOnImage(const CString& sopInstanceUID) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return std::any_of(m_labels.begin(), m_labels.end(),
                       [&](const auto& label) { return label->sopInstanceUID == sopInstanceUID; })
               ? 1
               : 0;
}

// Returns -1 when no level and group are selected, 0 when the selection lacks a UID or matches no
// label, and 1 after a deletion.
int CVSpineLabelStore::DeleteSelectedSpineLabel()
{
    if (m_selection.level < 0 || m_selection.group < 0)
        return -1;
    if (m_selection.studyUID.IsEmpty() || m_selection.seriesUID.IsEmpty())
        return 0;
    int deleted = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // A copy keeps the search, the panel call and the erase on one label even if the selection
        // changes in between.
        const _SPINE_LABEL_SELECTION chosen = m_selection;
        auto found = std::find_if(m_labels.begin(), m_labels.end(), [&chosen](const auto& label) {
            return label->level == chosen.level && label->group == chosen.group &&
                   label->studyUID == chosen.studyUID && label->seriesUID == chosen.seriesUID;
        });
        if (found != m_labels.end()) {
            if (m_panel != nullptr)
                m_panel->RemoveLabel(chosen.level, chosen.group, chosen.studyUID, chosen.seriesUID);
            m_labels.erase(found);
            deleted = 1;
        }
        ClearSelection();
    }
    // Other series' views show the nearest label's text: they redraw whether or not one went.
    m_changed();
    return deleted;
}

int CVSpineLabelStore::SetSpineLabelsFromText(const CString& text, CVDataInstanceInfo* instance)
{
    using namespace spinelabelstore;
    const CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    CVDataStudyInfo* study = instance != nullptr ? instance->Identity().GetParentStudy() : nullptr;
    if (frame == nullptr || series == nullptr || study == nullptr)
        return 0;
    const ImageGeometry geometry = GeometryOf(*frame);
    // One label is reused for all pieces: the image's identity and plane are filled in once, and
    // each piece that parses supplies level, group, text and position.
    _SPINE_LABEL_INFO label;
    label.studyUID = study->GetStudyUID();
    label.seriesUID = series->GetSeriesUID(0, -1);
    label.sopInstanceUID = instance->GetSOPInstanceUID();
    label.plane = CVPlane(geometry.x.CrossProduct(geometry.y), geometry.origin);
    // Skips a lead of three characters. GetSpineLabelsText writes no such lead, so its result
    // needs one in front before it is passed here.
    const CString pieces = text.Mid(3);
    int start = 0;
    while (start <= pieces.GetLength()) {
        int end = pieces.Find(L'&', start);
        if (end < 0)
            end = pieces.GetLength();
        double x = 0.0;
        double y = 0.0;
        if (ReadPiece(pieces.Mid(start, end - start), label, &x, &y)) {
            label.position = PatientOf(geometry, x, y);
            SetSpineLabel(&label);
        }
        // Without a further "&" the end is the text's length, and this step moves past it and ends
        // the loop. For "a&b" the pieces start at 0 and 2, and the next start, 4, stops it. An
        // empty piece is refused by ReadPiece.
        start = end + 1;
    }
    // Reports that the image was usable, not that a piece was read: text without a valid piece
    // also gives 1.
    return 1;
}

CString CVSpineLabelStore::GetSpineLabelsText(CVDataInstanceInfo* instance)
{
    using namespace spinelabelstore;
    const CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    if (frame == nullptr)
        return CString();
    const ImageGeometry geometry = GeometryOf(*frame);
    const CString uid = instance->GetSOPInstanceUID();
    CString text;
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& label : m_labels) {
        double x = 0.0;
        double y = 0.0;
        // Positions are computed back from patient space with this image's geometry, so labels of
        // other images are left out, as are all labels when its axes cannot be inverted.
        if (label->sopInstanceUID != uid || !PixelOf(geometry, label->position, &x, &y))
            continue;
        CString piece;
        // The temporary strings from FixedText live until the end of this statement, so their
        // pointers hold for the whole call. A piece looks like "3,1,12.500000,40.000000,L4".
        piece.Format(L"%d,%d,%s,%s,%s", label->level, label->group, FixedText(x).GetString(),
                     FixedText(y).GetString(), label->text.GetString());
        text += text.IsEmpty() ? piece : L"&" + piece;
    }
    return text;
}

void CVSpineLabelStore::SetSpineLabelProperties(const _ANNOTATE_PROPERTY_FONT& font,
                                                const _ANNOTATE_PROPERTY_TEXTBOX& box)
{
    m_font = font;
    m_box = box;
}

void CVSpineLabelStore::GetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_TEXTBOX* box) const
{
    // Both outputs stay untouched unless the font colour and the box background colour are both
    // marked as set, so callers should fill in their own values first.
    if (font == nullptr || box == nullptr || m_font.colourSet == 0 || m_box.backgroundColourSet == 0)
        return;
    *font = m_font;
    *box = m_box;
}

void CVSpineLabelStore::SetDefaultProperties()
{
    m_font.applicable = 1;
    m_font.colour = 0xFFFFFF;
    m_font.colourSet = 1;
    m_font.size = 20;
    m_font.faceName = L"Tahoma";
    m_font.bold = 0;
    m_font.italic = 0;
    m_box = _ANNOTATE_PROPERTY_TEXTBOX{1, 0, 1, 0xFFFFFF, 1, 0xFFFFFF, 1};
}

int CVSpineLabelStore::LoadSpineLabelSettings(IXMLDOMNodePtr viewerConfig)
{
    using namespace spinelabelstore;
    // Defaults go in first, so a missing node or a setting that breaks off early keeps them for
    // the parts it does not supply.
    SetDefaultProperties();
    IXMLDOMNodePtr annotate = viewerConfig ? SelectSingleNode(viewerConfig, L"Annotate_Setting") : IXMLDOMNodePtr();
    IXMLDOMNodePtr spine = annotate ? SelectSingleNode(annotate, L"SpineLabel") : IXMLDOMNodePtr();
    if (!spine)
        return 0;
    const std::vector<CString> font = SettingParts(GetChildText(spine, L"Font"), 5);
    // The order of the pointers is the order of the parts; the null entry marks the face name, the
    // only part that is text. "255/16/Tahoma/1/0" means colour 255, size 16, bold and not italic.
    int* const fontInts[] = {&m_font.colour, &m_font.size, nullptr, &m_font.bold, &m_font.italic};
    for (size_t i = 0; i < font.size(); ++i) {
        if (fontInts[i] != nullptr)
            *fontInts[i] = Number(font[i]);
        else
            m_font.faceName = font[i];
    }
    const std::vector<CString> box = SettingParts(GetChildText(spine, L"Box"), 6);
    int* const boxInts[] = {&m_box.boxShown,         &m_box.noFill,       &m_box.backgroundColour,
                            &m_box.backgroundColourSet, &m_box.borderColour, &m_box.borderColourSet};
    // SettingParts returns at most the six parts asked for, so the index stays inside the pointer
    // array. A new part needs both the count and the array extended.
    for (size_t i = 0; i < box.size(); ++i)
        *boxInts[i] = Number(box[i]);
    return 0;
}
