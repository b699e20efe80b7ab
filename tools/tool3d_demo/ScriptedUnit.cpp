/*
 * Plays a parameter unit from memory. Normalize brings ids to one form, KindOf gives the type
 * behind the void pointers, and the value is kept in the store for that type. SetParam stores a
 * value, logs it as a UnitWrite and then tells the callback and the observers, while GetParam
 * copies a stored value out. The LastWrite methods and CountWrites search the log, which Forget
 * leaves alone.
 */
#include "tool3d_demo/ScriptedUnit.h"

#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "base/PtrArray.h"

#include <utility>


namespace tool3d {

namespace {

// Each character is cut down to one char, so only plain ASCII text comes through unchanged.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// The MPR image's window, as the capture reads it.
constexpr unsigned int kWindowWidth = 10701;
constexpr unsigned int kWindowCentre = 10702;

// Doubles of the ids that carry several in one array.
std::size_t DoublesOf(unsigned int param)
{
    // The three extents hold two doubles; the centres and the pixel spacing, which KindOf also
    // files under Doubles, hold three.
    const bool extent = param == corbant::kViewing3DExtentW || param == corbant::kViewing3DExtentU ||
                        param == corbant::kViewing3DExtentV;
    return extent ? 2 : 3;
}

} // namespace

// The kind decides which type GetParam and Store cast the caller's pointers to, so a parameter
// listed under the wrong kind would have its memory read as something else. A new parameter needs
// a row here before its value can be kept; until then it is Unknown.
ScriptedUnit::Kind ScriptedUnit::KindOf(unsigned int param)
{
    switch (param) {
    case corbant::kViewing3DMatrix: case corbant::kViewing3DInverse: case corbant::kViewing3DRotation:
    case corbant::kViewing3DTransform:
        return Kind::Matrix;
    case corbant::kMPRCurve:
        return Kind::Curve;
    case corbant::kMPRFreehand:
        return Kind::Freehand;
    case corbant::kMPRCurveOwner: case corbant::kMPRFreehandOwner: case corbant::kMPRObliqueOwner:
    case corbant::kMPRSlabText:
        return Kind::Text;
    case corbant::kImage2DZoom: case corbant::kMPRSlab: case corbant::kMPRKeptWideValue:
        return Kind::Double;
    case corbant::kImage2DPan:
        return Kind::Point;
    case corbant::kImage2DBitmap: case corbant::kBatchScout:
        return Kind::Dib;
    case corbant::kViewing3DExtentW: case corbant::kMPRObliqueCentre: case corbant::kMPRPlaneCentre:
    case corbant::kViewing3DExtentU: case corbant::kViewing3DExtentV: case corbant::kViewing3DPixelSpacing:
        return Kind::Doubles;
    case corbant::kMPRDefinePath: case corbant::kMPRKeptValueA: case corbant::kMPRKeptValueB:
    case corbant::kMPRSlabRenderingMode: case corbant::kMPRImageIsSlab: case corbant::kMPRBatchPlaneStart:
    case corbant::kMPRPlaneFlag: case corbant::kView2DFirstImage:
    case corbant::kMPRSelectedPoint: case corbant::kBatchActiveTool: case corbant::kMPREngine:
    case kWindowWidth: case kWindowCentre: case corbant::kCameraEnable:
        return Kind::Int;
    case corbant::kMPRSamples: case corbant::kMPRDepthAxis: case corbant::kMPRBatchSamples: case corbant::kMPRPlane:
    case corbant::kMPRBatchPlane:
        return Kind::Points;
    case corbant::kMPRCleared:
        return Kind::None;
    default:
        return Kind::Unknown;
    }
}

// An id without a unit name but with an index counts as MPR, so unnamed index 1 and MPR index 1
// reach the same value. Index 0 is left as it is: unnamed index 0 and MPR index 0 stay two
// separate entries.
std::uint64_t ScriptedUnit::Normalize(std::uint64_t id)
{
    if (!CVParamIDGen::FetchFUName(id).IsEmpty() || CVParamIDGen::FetchFUIndex(id) == 0)
        return id;
    std::uint64_t named = id;
    CVParamIDGen::SetFUID(named, CString(L"MPR"), CVParamIDGen::FetchFUIndex(id));
    return named;
}

// The id is erased from every store, so no look-up of its kind is needed; erasing an absent key
// does nothing.
void ScriptedUnit::Forget(std::uint64_t raw)
{
    const std::uint64_t id = Normalize(raw);
    m_matrices.erase(id);
    m_numbers.erase(id);
    m_ints.erase(id);
    m_texts.erase(id);
    m_curves.erase(id);
    m_points.erase(id);
    m_dibs.erase(id);
}

// The result points into the store: a later write to the id changes the picture behind it, and
// Forget of that id ends its life.
const CVDib* ScriptedUnit::Dib(std::uint64_t id) const
{
    const auto it = m_dibs.find(Normalize(id));
    return it != m_dibs.end() ? &it->second : nullptr;
}

int ScriptedUnit::PrepareBatchParam(int number, int engine, int flag)
{
    batchCalls.push_back({number, engine, flag});
    return 2;
}

// Returns 2 when a value was found and 0 when the id was never stored, its kind is not readable,
// or there is nowhere to put the answer. On 0 the caller's variables are left as they were, so
// defaults set beforehand survive.
int ScriptedUnit::GetParam(std::uint64_t raw, void* value, void* extra)
{
    const std::uint64_t id = Normalize(raw);
    if (value == nullptr && extra == nullptr)
        return 0;
    const unsigned int param = CVParamIDGen::FetchID(id);
    switch (KindOf(param)) {
    case Kind::Matrix:
        if (auto it = m_matrices.find(id); it != m_matrices.end() && value != nullptr) {
            *static_cast<CVMatrix4D*>(value) = it->second;
            return 2;
        }
        return 0;
    case Kind::Curve:
        if (auto it = m_curves.find(id); it != m_curves.end() && value != nullptr) {
            // Emptied first, since AddPoint would otherwise append to whatever the caller's curve
            // held.
            static_cast<CVCurve*>(value)->Reset();
            for (int i = 0; i < it->second.GetNumPoint(); ++i)
                static_cast<CVCurve*>(value)->AddPoint(it->second.GetPointAt(i));
            return 2;
        }
        return 0;
    case Kind::Freehand:
        if (auto it = m_points.find(id); it != m_points.end() && value != nullptr) {
            auto* line = static_cast<CVFreehandLine*>(value);
            line->Reset();
            for (const CVPoint3D<double>& p : it->second)
                line->AddPoint(p);
            return 2;
        }
        return 0;
    case Kind::Text:
        if (auto it = m_texts.find(id); it != m_texts.end() && value != nullptr) {
            *static_cast<CString*>(value) = it->second;
            return 2;
        }
        return 0;
    case Kind::Double:
    case Kind::Doubles:
        if (auto it = m_numbers.find(id); it != m_numbers.end() && value != nullptr) {
            // The number of doubles comes from the stored list and not from the kind, so the
            // caller's buffer must be as long as what was last stored under this id.
            for (std::size_t i = 0; i < it->second.size(); ++i)
                static_cast<double*>(value)[i] = it->second[i];
            return 2;
        }
        return 0;
    case Kind::Int:
        // Two results can come back, the first through value and the second through extra. Either
        // pointer may be null, and a missing second number leaves extra untouched.
        if (auto it = m_ints.find(id); it != m_ints.end()) {
            if (value != nullptr && !it->second.empty())
                *static_cast<int*>(value) = it->second[0];
            if (extra != nullptr && it->second.size() > 1)
                *static_cast<int*>(extra) = it->second[1];
            return 2;
        }
        return 0;
    case Kind::Point:
        // Points share the integer store, and the size test keeps a list that is not an x and y
        // pair from being read as one.
        if (auto it = m_ints.find(id); it != m_ints.end() && value != nullptr && it->second.size() == 2) {
            *static_cast<CPoint*>(value) = CPoint(it->second[0], it->second[1]);
            return 2;
        }
        return 0;
    case Kind::Dib:
        if (auto it = m_dibs.find(id); it != m_dibs.end() && value != nullptr) {
            *static_cast<CVDib*>(value) = it->second;
            return 2;
        }
        return 0;
    case Kind::Points:
        if (auto it = m_points.find(id); it != m_points.end() && value != nullptr) {
            // Every element is a fresh heap copy that the caller has to delete. The copies are
            // added behind what the array already holds, as it is not emptied here.
            for (const CVPoint3D<double>& p : it->second)
                static_cast<CPtrArray*>(value)->Add(new CVPoint3D<double>(p));
            return 2;
        }
        return 0;
    default:
        return 0;
    }
}

// Keeps the value under an id that is already normalised and copies its numbers or text into the
// log entry. For a matrix, curve, freehand line, text, point or picture, a null value leaves the
// earlier one in place, and the log entry then has no numbers or text.
void ScriptedUnit::Store(std::uint64_t id, Kind kind, void* value, void* extra, UnitWrite& write)
{
    const unsigned int param = write.param;
    switch (kind) {
    case Kind::Matrix:
        if (value != nullptr) {
            m_matrices[id] = *static_cast<CVMatrix4D*>(value);
            // Logged row by row, so m[r][c] is found at numbers[4 * r + c]; m[1][2] is number 6.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    write.numbers.push_back(m_matrices[id].m[r][c]);
        }
        break;
    case Kind::Curve:
        if (value != nullptr) {
            CVCurve& kept = m_curves[id];
            kept.Reset();
            const auto* curve = static_cast<CVCurve*>(value);
            for (int i = 0; i < curve->GetNumPoint(); ++i) {
                const CVPoint3D<double> p = curve->GetPointAt(i);
                kept.AddPoint(p);
                write.numbers.insert(write.numbers.end(), {p.x, p.y, p.z});
            }
        }
        break;
    case Kind::Freehand:
        if (value != nullptr) {
            // Freehand lines share the store of the point lists; KindOf gives an id one kind only,
            // so the two cannot meet under the same key.
            std::vector<CVPoint3D<double>>& kept = m_points[id];
            const auto* line = static_cast<CVFreehandLine*>(value);
            kept.clear();
            for (int i = 0; i < line->GetNumPoint(); ++i) {
                const CVPoint3D<double> p = line->GetPointAt(i);
                kept.push_back(p);
                write.numbers.insert(write.numbers.end(), {p.x, p.y, p.z});
            }
        }
        break;
    case Kind::Text:
        if (value != nullptr) {
            m_texts[id] = *static_cast<CString*>(value);
            write.text = Narrow(m_texts[id]);
        }
        break;
    case Kind::Double:
    case Kind::Doubles: {
        const std::size_t n = kind == Kind::Double ? 1 : DoublesOf(param);
        std::vector<double> values;
        // A null value gives an empty list, which still replaces the old one. GetParam then finds
        // the id and returns 2 without writing a number.
        for (std::size_t i = 0; value != nullptr && i < n; ++i)
            values.push_back(static_cast<double*>(value)[i]);
        // Copied for the log before the list is moved into the store, as the move leaves it
        // without its contents.
        write.numbers = values;
        m_numbers[id] = std::move(values);
        break;
    }
    case Kind::Int: {
        std::vector<int> values;
        if (value != nullptr)
            values.push_back(*static_cast<int*>(value));
        if (extra != nullptr)
            values.push_back(*static_cast<int*>(extra));
        for (int v : values)
            write.numbers.push_back(v);
        m_ints[id] = std::move(values);
        break;
    }
    case Kind::Point:
        if (value != nullptr) {
            const CPoint p = *static_cast<CPoint*>(value);
            m_ints[id] = {static_cast<int>(p.x), static_cast<int>(p.y)};
            write.numbers = {static_cast<double>(p.x), static_cast<double>(p.y)};
        }
        break;
    case Kind::Dib:
        if (value != nullptr) {
            m_dibs[id] = *static_cast<CVDib*>(value);
            // The log gets only width and height; the pixels are reached through Dib or GetParam.
            const CSize size = m_dibs[id].GetDimensions();
            write.numbers = {static_cast<double>(size.cx), static_cast<double>(size.cy)};
        }
        break;
    case Kind::Points: {
        std::vector<CVPoint3D<double>> points;
        const auto* array = static_cast<CPtrArray*>(value);
        // A null array counts as no points and so clears the list, unlike a null freehand line,
        // which keeps the old one.
        const std::size_t count = array != nullptr ? static_cast<std::size_t>(array->GetSize()) : 0;
        points.resize(count);
        write.numbers.resize(3 * count);
        for (std::size_t i = 0; i < count; ++i) {
            // Points are copied by value, so the caller keeps its array and the objects in it.
            // Point i takes numbers 3 * i to 3 * i + 2; point 2 has 6, 7 and 8.
            const CVPoint3D<double>& p = *static_cast<CVPoint3D<double>*>(array->GetAt(static_cast<INT_PTR>(i)));
            points[i] = p;
            write.numbers[3 * i] = p.x;
            write.numbers[3 * i + 1] = p.y;
            write.numbers[3 * i + 2] = p.z;
        }
        // A point list has no second value in the store, so extra lives on only in the log; 5 is
        // logged as "extra 5".
        if (extra != nullptr)
            write.text = "extra " + std::to_string(*static_cast<int*>(extra));
        m_points[id] = std::move(points);
        break;
    }
    // None and Unknown keep no value, but SetParam logs and announces the write all the same, so
    // it can be counted though GetParam answers 0.
    default:
        break;
    }
}

// Storing and logging come before the callback and the notice, so whoever is told can already read
// the new value and find it in the log. The result is 2 for every id, known or not.
int ScriptedUnit::SetParam(std::uint64_t raw, void* value, void* extra)
{
    const std::uint64_t id = Normalize(raw);
    UnitWrite write;
    write.id = id;
    write.fu = Narrow(CVParamIDGen::FetchFUName(id));
    write.fuIndex = CVParamIDGen::FetchFUIndex(id);
    write.param = CVParamIDGen::FetchID(id);
    write.index = CVParamIDGen::FetchParamIndex(id);
    Store(id, KindOf(write.param), value, extra, write);
    m_writes.push_back(std::move(write));
    if (onWrite)
        onWrite(m_writes.back());
    // Observers get the id as the writer gave it, while the log holds the normalised one; an
    // unnamed index 1 is announced unnamed but logged as MPR.
    Notify(raw);
    return 2;
}

// Searches from the newest entry back and matches the parameter number alone, whatever the unit or
// index; null when there was no such write.
const UnitWrite* ScriptedUnit::LastWrite(unsigned int param) const
{
    for (auto it = m_writes.rbegin(); it != m_writes.rend(); ++it)
        if (it->param == param)
            return &*it;
    return nullptr;
}

// Matches the whole normalised id, so a write to MPR index 2 is not taken for one to index 1,
// while the unnamed form of index 1 finds writes to MPR index 1.
const UnitWrite* ScriptedUnit::LastWriteOf(std::uint64_t raw) const
{
    const std::uint64_t id = Normalize(raw);
    for (auto it = m_writes.rbegin(); it != m_writes.rend(); ++it)
        if (it->id == id)
            return &*it;
    return nullptr;
}

// Counts over all units and indices, and a repeated write of the same value counts again.
int ScriptedUnit::CountWrites(unsigned int param) const
{
    int count = 0;
    for (const UnitWrite& w : m_writes)
        count += w.param == param ? 1 : 0;
    return count;
}

} // namespace tool3d
