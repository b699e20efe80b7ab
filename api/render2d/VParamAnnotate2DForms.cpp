// The 2D annotation parameter in the saved view state (element stream and XML) and the
// torsiometer template file.
#include "api/render2d/VParamAnnotate2D.h"

#include "api/annotation/AnnotationBlock.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VParam2D.h"
#include "api/render2d/VView.h"

#include <cwchar>
#include <mutex>

namespace vparamannotate2dforms {

// Saving and loading use this one set of tags, so the two directions cannot drift apart. States
// already stored carry these numbers.
constexpr CVAnnotationBlock::Tags kBlock2D{5833, 50000, 50001, 5834};

int TemplateNumber(const IXMLDOMNodePtr& node, LPCWSTR name)
{
    // Reads whole numbers: "12.7" gives 12, and text that does not start with a number gives 0.
    // The caller relies on that 0 to refuse unusable spacings.
    return static_cast<int>(std::wcstol(GetAttributeText(node, name), nullptr, 10));
}

} // namespace vparamannotate2dforms

CVView* CVParamAnnotate2D::ShownView()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVComposite* root = m_owner != nullptr ? m_owner->GetRoot() : nullptr;
    if (relations == nullptr || root == nullptr)
        return nullptr;
    // The relation manager looks views up by relation entity, and not every composite has to be
    // one, hence the checked cast.
    auto* entity = dynamic_cast<IVRelationEntity*>(root);
    if (entity == nullptr)
        return nullptr;
    // The view tied directly to the entity wins. Without one, the entity's first relation is asked
    // for its view; -1 there means the entity has no relation.
    if (CVView* view = relations->GetView(entity, 0))
        return view;
    const int relation = relations->GetFirstRelationID(entity);
    return relation != -1 ? relations->GetView(relation, 0) : nullptr;
}

int CVParamAnnotate2D::Uses2DForm()
{
    CVView* view = ShownView();
    if (view == nullptr)
        return -1;
    // The form is chosen by the name of the view, not by looking at the text, so a text has to be
    // read under the same sort of view that wrote it. The comparison is exact, including upper and
    // lower case.
    CString name;
    view->GetFUName(name);
    return name == L"2D" || name == L"FMX" || name == L"Mammo" ? 1 : 0;
}

bool CVParamAnnotate2D::WriteForm(CString& text)
{
    // The answer has three values, so -1 is sorted out first; used as a plain condition it would
    // count as the 2D form.
    const int form = Uses2DForm();
    if (form < 0)
        return false;
    if (form == 0)
        return ConvertAnnotation2CLOBDatafor3D(text) != 0;
    return ConvertAnnotation2CLOBData(text, 0) != 0;
}

void CVParamAnnotate2D::ReadForm(const CString& text, bool form2D)
{
    if (form2D)
        PrepareCLOBDataProcessing(text);
    else
        PrepareCLOBDataProcessingfor3D(text);
}

int CVParamAnnotate2D::SaveParam(CVPresentationStateAgent* agent)
{
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    // Tested before the agent: with no elements the save succeeds even without an agent, and no
    // block is written.
    if (m_elements.empty())
        return 2;
    CString text;
    // The whole text is built before the first tag goes out, so a failure here leaves no
    // half-written block in the stream.
    if (agent == nullptr || !WriteForm(text))
        return 0;
    // The elements stay: keeping the view's presentation must not empty its annotations.
    CVAnnotationBlock::Save(*agent, vparamannotate2dforms::kBlock2D, text);
    return 2;
}

int CVParamAnnotate2D::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    CString text;
    int answer = 0;
    const int read = CVAnnotationBlock::Load(*agent, vparamannotate2dforms::kBlock2D, text, answer);
    // Nothing to hand to a reader: the answer that Load has filled in goes back to the caller
    // unchanged.
    if (read <= 0)
        return answer;
    // The view is looked up after the block has been read, so a missing view answers 0 with the
    // stream already past the text.
    const int form = Uses2DForm();
    if (form < 0)
        return 0;
    ReadForm(text, form == 1);
    return CVAnnotationBlock::Finish(*agent);
}

int CVParamAnnotate2D::SaveParam(void* node)
{
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    if (m_elements.empty())
        return 2;
    // The untyped argument has to be the address of an IXMLDOMNodePtr, not the raw interface
    // pointer.
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const IXMLDOMNodePtr parent = *element;
    CString text;
    if (!WriteForm(text))
        return 0;
    AppendChildElement(parent, L"CLOB", text, 0);
    return 2;
}

int CVParamAnnotate2D::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    const IXMLDOMNodePtr clob = SelectSingleNode(*element, L"CLOB");
    // A node without the child "CLOB" counts as empty text and still answers 2, provided a view is
    // found.
    const CString text = clob ? GetNodeText(clob) : CString();
    const int form = Uses2DForm();
    if (form < 0)
        return 0;
    ReadForm(text, form == 1);
    return 2;
}

int CVParamAnnotate2D::LoadTorsiometerXML(const CString& path)
{
    using vparamannotate2dforms::TemplateNumber;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || !LoadXMLFile(document, path))
        return 0;
    const IXMLDOMNodePtr root = SelectSingleNode(document, L"Template");
    const IXMLDOMNodePtr spacing = root ? SelectSingleNode(root, L"TemplatePixelSpacing") : IXMLDOMNodePtr();
    const IXMLDOMNodePtr rectangle = root ? SelectSingleNode(root, L"TemplateRectangle") : IXMLDOMNodePtr();
    const IXMLDOMNodePtr axis = root ? SelectSingleNode(root, L"TemplateRotationAxis") : IXMLDOMNodePtr();
    const IXMLDOMNodePtr draw = root ? SelectSingleNode(root, L"TemplateDraw") : IXMLDOMNodePtr();
    // A template that lacks one of these four nodes is refused before a point is added.
    if (!spacing || !rectangle || !axis || !draw)
        return 0;
    const int row = TemplateNumber(spacing, L"TemplatePixelSpacingRow");
    const int column = TemplateNumber(spacing, L"TemplatePixelSpacingColumn");
    // The spacings divide: a file without them gives no template.
    if (row == 0 || column == 0)
        return 0;
    // The cast comes before the division, so fractions survive: a width of 300 with a spacing of 4
    // gives 37.5, where whole numbers would give 37.
    const double halfWidth = static_cast<double>(TemplateNumber(rectangle, L"TemplateRectangleWidth")) / row / 2;
    const double halfHeight = static_cast<double>(TemplateNumber(rectangle, L"TemplateRectangleHeight")) / column / 2;
    const IXMLDOMNodeListPtr lines = SelectNodes(draw, L"*");
    for (long i = 0; lines && i < lines->Getlength(); ++i) {
        const IXMLDOMNodePtr line = lines->Getitem(i);
        // A line adds its two ends next to each other, so the points are read in pairs.
        // Subtracting the half size puts the origin at the middle of the rectangle: with the width
        // above, X1 = 60 becomes 60 / 4 - 37.5 = -22.5.
        for (const auto& [x, y] : {std::pair{L"X1", L"Y1"}, std::pair{L"X2", L"Y2"}})
            m_templatePoints.emplace_back(static_cast<double>(TemplateNumber(line, x)) / row - halfWidth,
                                          static_cast<double>(TemplateNumber(line, y)) / column - halfHeight, 0.0);
    }
    return 1;
}
