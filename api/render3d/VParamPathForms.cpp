// The stored forms of the paths: the parameter stream and XML.
#include "api/render3d/VParamPath.h"

#include "api/framework/FormattedText.h"
#include "api/framework/PathParamIds.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace vparampathforms {

// The markers carry no data. LoadParam steps over both and goes on until a tag it does not know,
// so the end marker itself does not stop it.
constexpr unsigned short kBegin = 5839;
constexpr unsigned short kEnd = 5840;

class PathFormLock {
public:
    explicit PathFormLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~PathFormLock() { m_param.UnlockParam(); }
    PathFormLock(const PathFormLock&) = delete;
    PathFormLock& operator=(const PathFormLock&) = delete;

private:
    CVParameter& m_param;
};

// value changes if the text starts with a number; otherwise the default or former value stays.
void ReadInt(IXMLDOMNodePtr node, const CString& name, int& value)
{
    CString text;
    int read = 0;
    if (GetNodeTextByXPath(node, name, text) && std::swscanf(text.GetString(), L"%d", &read) == 1)
        value = read;
}

// One path record by position: each element's tag is checked, and a wrong one ends the
// section (it is returned in tag).
bool LoadPathRecord(CVPresentationStateAgent* agent, _PATH_INFO& path, int& tag)
{
    int count = 0;
    // The order is that in which SaveParam writes a record: show, id, mode, point count. Both
    // lists and SaveParam must change together.
    int* fields[] = {&path.nShow, &path.nID, &path.nMode, &count};
    const unsigned short tags[] = {corbant::kPathTagShow, corbant::kPathTagId, corbant::kPathTagMode,
                                   corbant::kPathTagPointCount};
    for (int i = 0; i < 4; ++i) {
        tag = agent->GetNextTag();
        if (tag != tags[i] || agent->LoadElement(*fields[i]) == FALSE)
            return false;
    }
    // SaveParam writes no points element for an empty curve, so fetching a tag here would take one
    // that belongs to whatever follows.
    if (count <= 0)
        return true;
    tag = agent->GetNextTag();
    if (tag != corbant::kPathTagPoints)
        return false;
    const unsigned int length = agent->GetDataLength();
    // Three doubles make 24 bytes a point. The product is taken in 64 bits because 178956971
    // points would wrap to 8 in 32 bits, and it is checked before the vector is sized, so count
    // cannot ask for more memory than the element is long.
    if (static_cast<unsigned long long>(length) != 24ULL * static_cast<unsigned int>(count))
        return false;
    std::vector<double> values(static_cast<size_t>(count) * 3);
    if (agent->GetData(length, reinterpret_cast<unsigned char*>(values.data())) != length)
        return false;
    for (size_t i = 0; i < values.size(); i += 3)
        path.curve.AddPoint(values[i], values[i + 1], values[i + 2]);
    return true;
}

} // namespace vparampathforms

// Path records are read back by position, so the count must come first and the elements inside a
// record keep their order; the three view values after them are found by tag.
int CVParamPath::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace vparampathforms;
    if (agent == nullptr)
        return 0;
    const PathFormLock lock(*this);
    auto put = [agent](unsigned short tag, const void* data, unsigned int size) {
        agent->SaveElement(tag, size, static_cast<const unsigned char*>(data));
    };
    agent->SaveElement(kBegin, 0, nullptr);
    const int count = GetPathCount();
    put(corbant::kPathTagCount, &count, 4);
    for (const auto& path : m_paths) {
        put(corbant::kPathTagShow, &path->nShow, 4);
        put(corbant::kPathTagId, &path->nID, 4);
        put(corbant::kPathTagMode, &path->nMode, 4);
        const int points = path->curve.GetNumPoint();
        put(corbant::kPathTagPointCount, &points, 4);
        if (points > 0) {
            std::vector<double> values;
            for (int i = 0; i < points; ++i) {
                const CVPoint3D<double> p = path->curve.GetPointAt(i);
                values.insert(values.end(), {p.x, p.y, p.z});
            }
            // The points go out as one block, x, y and z after each other: 3 points make 72 bytes.
            put(corbant::kPathTagPoints, values.data(), static_cast<unsigned int>(24 * points));
        }
    }
    put(corbant::kPathPlaneAngle, &m_planeAngle, 4);
    put(corbant::kPathScrollIndexToo, &m_scrollIndex, 4);
    put(corbant::kPathScrollRange, &m_scrollRange, 4);
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

// Loops over the tags and returns the first one it does not know, or the one at which a path
// record broke off; -1 stands for a null agent.
int CVParamPath::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace vparampathforms;
    if (agent == nullptr)
        return -1;
    const PathFormLock lock(*this);
    for (int tag = agent->GetNextTag();; tag = agent->GetNextTag()) {
        switch (tag) {
        case kBegin:
        case kEnd:
            break;
        case corbant::kPathSelectedId: agent->LoadElement(m_selectedId); break;
        case corbant::kPathTagCount: {
            int count = 0;
            agent->LoadElement(count);
            // The section replaces the paths, as the XML form does.
            m_paths.clear();
            for (int i = 0; i < count; ++i) {
                auto path = std::make_unique<_PATH_INFO>();
                // The paths before a broken record stay in the list; the half-filled one is freed
                // with its unique_ptr.
                if (!LoadPathRecord(agent, *path, tag))
                    return tag;
                m_paths.push_back(std::move(path));
            }
            break;
        }
        case corbant::kPathPlaneAngle: agent->LoadElement(m_planeAngle); break;
        case corbant::kPathScrollIndexToo: agent->LoadElement(m_scrollIndex); break;
        case corbant::kPathScrollRange: agent->LoadElement(m_scrollRange); break;
        default:
            return tag;
        }
    }
}

// Numbers the elements from 0, PathInfo0 and on with PathInfoCurve0 and on inside, and writes the
// counts from which LoadParam rebuilds these names.
int CVParamPath::SaveParam(void* node)
{
    using namespace vparampathforms;
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    const PathFormLock lock(*this);
    IXMLDOMNodePtr element = AppendChildElement(*parent, L"ParamPath", L"", 0);
    AppendChildElement(element, L"PathNumber", GetPathCount(), 0);
    for (int i = 0; i < GetPathCount(); ++i) {
        const _PATH_INFO& path = *m_paths[static_cast<size_t>(i)];
        IXMLDOMNodePtr info = AppendChildElement(element, FormattedText(L"PathInfo%d", i), L"", 0);
        AppendChildElement(info, L"PathInfoShow", path.nShow, 0);
        AppendChildElement(info, L"PathInfoID", path.nID, 0);
        AppendChildElement(info, L"PathInfoMode", path.nMode, 0);
        AppendChildElement(info, L"PathInfoCurveSize", path.curve.GetNumPoint(), 0);
        for (int j = 0; j < path.curve.GetNumPoint(); ++j) {
            const CVPoint3D<double> p = path.curve.GetPointAt(j);
            // Six decimals are kept, so 1/512 = 0.001953125 is stored as 0.001953; the stream form
            // keeps the full double.
            AppendChildElement(info, FormattedText(L"PathInfoCurve%d", j), FormattedText(L"%lf %lf %lf", p.x, p.y, p.z), 0);
        }
    }
    AppendChildElement(element, L"MPRPlaneAngle", m_planeAngle, 0);
    AppendChildElement(element, L"ScrollbarIndex", m_scrollIndex, 0);
    AppendChildElement(element, L"ScrollbarRange", m_scrollRange, 0);
    return 2;
}

int CVParamPath::LoadParam(void* node)
{
    using namespace vparampathforms;
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    IXMLDOMNodePtr element = SelectSingleNode(*parent, L"ParamPath");
    // A missing section is no error and the present paths stay. With a section that lacks
    // PathNumber, count is 0 and the list is emptied.
    if (!element)
        return 2;
    const PathFormLock lock(*this);
    int count = 0;
    ReadInt(element, L"PathNumber", count);
    m_paths.clear();
    // No more records than the element has children: a count cannot make a loop.
    count = std::min(count, GetNodeCountByName(element, L"*"));
    for (int i = 0; i < count; ++i) {
        IXMLDOMNodePtr info = SelectSingleNode(element, FormattedText(L"PathInfo%d", i));
        // A gap in the numbering is passed over, so fewer paths than PathNumber may result.
        if (!info)
            continue;
        auto path = std::make_unique<_PATH_INFO>();
        ReadInt(info, L"PathInfoShow", path->nShow);
        ReadInt(info, L"PathInfoID", path->nID);
        ReadInt(info, L"PathInfoMode", path->nMode);
        int points = 0;
        ReadInt(info, L"PathInfoCurveSize", points);
        // Bounded like the path count. A record that SaveParam wrote with 3 points has 7 children,
        // so the limit does not cut its points.
        points = std::min(points, GetNodeCountByName(info, L"*"));
        for (int j = 0; j < points; ++j) {
            CString text;
            double x = 0, y = 0, z = 0;
            // A point with fewer than three numbers is left out, and the curve is then shorter
            // than PathInfoCurveSize says.
            if (GetNodeTextByXPath(info, FormattedText(L"PathInfoCurve%d", j), text) &&
                std::swscanf(text.GetString(), L"%lf %lf %lf", &x, &y, &z) == 3)
                path->curve.AddPoint(x, y, z);
        }
        m_paths.push_back(std::move(path));
    }
    // Elements that are missing leave these three at their values from before the load.
    ReadInt(element, L"MPRPlaneAngle", m_planeAngle);
    ReadInt(element, L"ScrollbarIndex", m_scrollIndex);
    ReadInt(element, L"ScrollbarRange", m_scrollRange);
    return 2;
}
