// The parameter set's stored forms: each image's own form, then the first image shown and the
// display switches, as XML children or as a tagged element stream.
#include "view2d/V2DParamSet.h"

#include "api/segmentation/VParamBasicSegment.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "view2d/V2DParam.h"

#include <cwchar>

namespace v2dparamsetforms {

// Writes and reads a parameter set in two forms that hold the same parts: the images, the optional
// basic segment, the first image index and the display switches. The XML form finds its parts by
// element name, so missing ones are tolerated one by one. The tagged stream is read in order with
// one tag of look-ahead: each nested reader returns the next unread tag, and the set carries on
// from it. Both loaders fill the images the set already has and create none, so the set must have
// its images beforehand.
constexpr unsigned short kBegin = 5801;
constexpr unsigned short kEnd = 5802;
constexpr unsigned short kCount = 5809;
constexpr unsigned short kImageBegin = 5803;

// Ties a switch's XML element name to its stream tag; Switch turns the tag into the address of the
// field, so both forms share one table. The savers and the XML loader use that address unchecked,
// so Switch must know every tag listed here.
struct SwitchForm {
    const wchar_t* element;
    unsigned short tag;
};
// In the order both forms write them.
constexpr SwitchForm kSwitches[] = {{L"a_display", 31082}, {L"o_display", 31080}, {L"d_display", 31078},
                                    {L"s_display", 31079}, {L"z_display", 31081}, {L"w_display", 31083}};

CString ImageElement(int index)
{
    CString name;
    name.Format(L"_2DParam%d", index);
    return name;
}

// 1 and the number when the element is there with a text; a text that is no number reads 0.
bool ReadNumber(IXMLDOMNodePtr parent, const wchar_t* name, int& value)
{
    CString text;
    if (!GetNodeTextByXPath(parent, name, text) || text.IsEmpty())
        return false;
    // Reads leading digits and ignores what follows, so "12abc" gives 12.
    value = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    return true;
}

} // namespace v2dparamsetforms

// Expects a pointer to an IXMLDOMNodePtr, not the node itself. Returns 0 without a node and 2 once
// everything is written.
int CV2DParamSet::SaveParam(void* node)
{
    using namespace v2dparamsetforms;
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const IXMLDOMNodePtr parent = *element;
    for (int i = 0; i < GetImageCount(); ++i) {
        // The element is appended even for a null image, so the number in its name stays the
        // image's index.
        IXMLDOMNodePtr child = AppendChildElement(parent, ImageElement(i), CString(), 0);
        if (CV2DParam* image = GetImage(i))
            image->SaveParam(static_cast<void*>(&child));
    }
    if (m_basicSegment != nullptr) {
        IXMLDOMNodePtr segment = AppendChildElement(parent, L"BasicSegment", CString(), 0);
        m_basicSegment->SaveParam(static_cast<void*>(&segment));
    }
    AppendChildElement(parent, L"StartIndex", m_startIndex, 0);
    for (const SwitchForm& form : kSwitches)
        AppendChildElement(parent, form.element, *Switch(form.tag), 0);
    return 2;
}

int CV2DParamSet::LoadParam(void* node)
{
    using namespace v2dparamsetforms;
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const IXMLDOMNodePtr parent = *element;
    for (int i = 0; i < GetImageCount(); ++i) {
        IXMLDOMNodePtr child = SelectSingleNode(parent, ImageElement(i));
        if (CV2DParam* image = GetImage(i))
            image->LoadParam(static_cast<void*>(&child));
    }
    if (m_basicSegment != nullptr) {
        IXMLDOMNodePtr segment = SelectSingleNode(parent, L"BasicSegment");
        m_basicSegment->LoadParam(static_cast<void*>(&segment));
    }
    // A missing StartIndex resets the first image to 0, whereas a missing switch element below
    // keeps its present value, because ReadNumber leaves its target alone when it returns false.
    int start = 0;
    ReadNumber(parent, L"StartIndex", start);
    m_startIndex = start;
    int pagePair[2] = {m_pageA, m_pageB};
    // Sent after m_startIndex is set, so the tool window receives the loaded index with the page
    // layout.
    TellToolWindow(corbant::kFUToolPageOfImage, &m_startIndex, pagePair);
    for (const SwitchForm& form : kSwitches)
        ReadNumber(parent, form.element, *Switch(form.tag));
    return 2;
}

// The order of writing is what the stream loader expects: begin, image count, images, segment,
// first image, switches, end. Numbers are written as raw 4-byte values, so the fields must stay
// 4-byte integers.
int CV2DParamSet::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace v2dparamsetforms;
    if (agent == nullptr)
        return 0;
    agent->SaveElement(kBegin, 0, nullptr);
    const int count = GetImageCount();
    agent->SaveElement(kCount, 4, reinterpret_cast<const unsigned char*>(&count));
    for (int i = 0; i < count; ++i)
        if (CV2DParam* image = GetImage(i))
            image->SaveParam(agent);
    if (m_basicSegment != nullptr)
        m_basicSegment->SaveParam(agent);
    agent->SaveElement(corbant::kView2DFirstImage, 4, reinterpret_cast<const unsigned char*>(&m_startIndex));
    for (const SwitchForm& form : kSwitches)
        agent->SaveElement(form.tag, 4, reinterpret_cast<const unsigned char*>(Switch(form.tag)));
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

// Returns the first tag it did not consume, or a negative value at the end of the tags, so an
// enclosing reader can go on from there. A null agent gives -1.
int CV2DParamSet::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace v2dparamsetforms;
    if (agent == nullptr)
        return -1;
    int tag = agent->GetNextTag();
    // The begin tag and the count are both optional; without a count, saved stays 0.
    if (tag == kBegin)
        tag = agent->GetNextTag();
    int saved = 0;
    if (tag == kCount) {
        agent->LoadElement(saved);
        tag = agent->GetNextTag();
    }
    for (int i = 0; i < GetImageCount(); ++i) {
        CV2DParam* image = GetImage(i);
        if (image == nullptr)
            continue;
        // An image is read only if its begin tag is next. Otherwise those past the saved count are
        // reset: with 3 saved and 5 images here, images 3 and 4 are reset, while a missing one
        // below 3 keeps its values.
        if (tag == kImageBegin)
            tag = image->LoadParam(agent);
        else if (i >= saved)
            image->Reset(6, 0);
    }
    // A stream from before segmentation has no part of it: nothing is read then.
    if (tag == CVParamBasicSegment::kTagBegin && m_basicSegment != nullptr)
        tag = m_basicSegment->LoadParam(agent);
    for (; tag >= 0; tag = agent->GetNextTag()) {
        if (tag == corbant::kView2DFirstImage) {
            agent->LoadElement(m_startIndex);
            int pagePair[2] = {m_pageA, m_pageB};
            TellToolWindow(corbant::kFUToolPageOfImage, &m_startIndex, pagePair);
            continue;
        }
        // Another set begins here: its begin tag is consumed and the tag after it returned, which
        // fits the optional begin tag above.
        if (tag == kBegin)
            return agent->GetNextTag();
        // The end tag does not stop the loop; reading goes on until a foreign tag, another begin
        // or a negative tag.
        if (tag == kEnd)
            continue;
        // Accepts more tags than the savers write: 31084, for example, is passed to Switch
        // although the table ends at 31083. A tag outside these ranges, or one Switch has no field
        // for, goes back to the caller with its element unread.
        int* value = (tag == 31076 || (tag >= 31078 && tag <= 31085) || tag == 31087 || tag == 31088)
                         ? Switch(static_cast<unsigned int>(tag))
                         : nullptr;
        if (value == nullptr)
            return tag;
        agent->LoadElement(*value);
    }
    return tag;
}
