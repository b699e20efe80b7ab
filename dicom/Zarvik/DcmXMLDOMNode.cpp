/*
 * Converts DICOM data sets to XML elements and back. For export, ExportNode has the toolkit call
 * OnAttribute for the attributes of an object; that builds an "Element", fills it according to the
 * class of its VR and comes back to ExportNode for each sequence item. Import runs in two phases:
 * ReadNode copies the DOM tree into nested plans, and ApplyNode then writes those plans into the
 * object without touching the DOM. DOM exceptions are caught inside the callbacks and carried out
 * in a "failed" flag.
 */
#include "Zarvik/DcmXMLDOMNode.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObjectCommon.h"
#include "Zarvik/LenientBase64.h"
#include "Zarvik/DcmXMLBinaryWriter.h"
#include "Zarvik/XmlTagText.h"
#include "Zarvik/XmlVR.h"
#include "Ambrel/TextConvert.h"
#include "xml/XMLDOMDocument.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kSpecificCharacterSet = 0x00080005;

// ---- export ----------------------------------------------------------------------------

struct ExportContext {
    const CDcmXMLDOMNode* converter;
    IXMLDOMDocumentPtr document;
    IXMLDOMNodePtr parent;
    // ExportNode judges the result by this flag alone, so a callback that gives up has to set it.
    bool failed;
};

struct BinaryContext {
    CDcmXMLBinaryWriter* writer;
    bool failed;
};

// Passes each piece on to the writer, which starts its text with the first piece and appends it to
// the element with the last. The exception is stopped here because it must not travel through the
// toolkit's own code; the flag tells ExportBinary about it.
MC_STATUS ReceiveBinary(int, unsigned long, void* user, int size, void* data, int first, int last)
{
    auto* context = static_cast<BinaryContext*>(user);
    try {
        context->writer->Write(static_cast<const std::uint8_t*>(data),
                               size > 0 ? static_cast<size_t>(size) : 0, first != 0, last != 0);
        return MC_NORMAL_COMPLETION;
    } catch (const _com_error&) {
        context->failed = true;
        return MC_CANNOT_COMPLY;
    }
}

// A first value past the text form's limit (a long report text) is read through a buffer of
// its own length and decoded as the text form decodes, so the export does not lose it.
bool ReadLongText(CDcmObjectCommon* object, unsigned long tag, CString& text)
{
    unsigned long length = 0;
    // The buffer needs one byte more than the value, and its size is passed as an int, so a length
    // of INT_MAX or above cannot be handled. A length of 70000 leads to a buffer of 70001 bytes.
    if (object->GetValueLength(tag, 1, &length) != DCM_SUCCESS || length == 0 || length >= INT_MAX)
        return false;
    std::string bytes(length + 1, '\0');
    if (object->GetValue(tag, static_cast<int>(bytes.size()), bytes.data(), 0) != DCM_SUCCESS)
        return false;
    // Cuts the string at the first null byte, which drops the terminator and the unused rest of
    // the buffer.
    bytes.resize(strnlen(bytes.data(), bytes.size()));
    int code = 0;
    object->GetAutoNLS(&code);
    text = code > 0 ? CDcmObjectCommon::DecodeNLS(CDcmString(bytes), code) : ambrel::FromToolkit(bytes.c_str());
    return true;
}

void ExportTexts(CDcmObjectCommon* object, unsigned long tag, int count, ExportContext& context,
                 IXMLDOMElementPtr& element)
{
    for (int i = 1; i <= count; ++i) {
        IXMLDOMElementPtr value = context.document->createElement(L"Value");
        element->appendChild(value);
        CString text;
        // GetValue fetches the first value and GetNextValue carries on from there, so the calls
        // must stay in this order. With a count of 0 the loop does not run and the Element has no
        // Value child.
        if (i == 1) {
            if (object->GetValue(tag, text) != DCM_SUCCESS)
                ReadLongText(object, tag, text);
        } else
            object->GetNextValue(tag, text);
        try {
            value->Puttext(text);
        } catch (const _com_error&) {
            value->Puttext(CString());  // a text XML cannot carry is written empty
        }
    }
}

void ExportBinary(CDcmObjectCommon* object, unsigned long tag, ExportContext& context,
                  IXMLDOMElementPtr& element)
{
    // The Value is appended even if no piece arrives; it then has no text, and import reads it as
    // a binary value of zero bytes.
    IXMLDOMElementPtr value = context.document->createElement(L"Value");
    value->setAttribute(L"encode", L"base64");
    CDcmXMLBinaryWriter writer(context.document, value);
    BinaryContext binary{&writer, false};
    object->GetValue(tag, &binary, ReceiveBinary);
    if (binary.failed)
        context.failed = true;
    element->appendChild(value);
}

bool ExportNode(const CDcmXMLDOMNode& converter, CDcmObjectCommon* object,
                IXMLDOMDocumentPtr document, IXMLDOMNodePtr parent);

void ExportItems(CDcmObjectCommon* object, unsigned long tag, ExportContext& context,
                 IXMLDOMElementPtr& element)
{
    // One item object serves for the whole sequence and is refilled by each call, so its
    // attributes must be exported before the next one is fetched. A sequence without items yields
    // an Element without Value children.
    CDcmItem item(1);
    for (DCMRESULT r = object->GetValue(tag, &item); r == DCM_SUCCESS;
         r = object->GetNextValue(tag, &item)) {
        IXMLDOMElementPtr value = context.document->createElement(L"Value");
        element->appendChild(value);
        if (!ExportNode(*context.converter, &item, context.document, value))
            context.failed = true;
        if (context.failed)
            return;
    }
}

DCMRESULT OnAttribute(CDcmObjectCommon* object, unsigned long tag, MC_VR vr, int count, void* user)
{
    auto& context = *static_cast<ExportContext*>(user);
    try {
        IXMLDOMElementPtr element = context.document->createElement(L"Element");
        element->setAttribute(L"tag", zarvik::TagText(static_cast<DWORD>(tag)));
        const CString vrName = zarvik::VRName(vr);
        element->setAttribute(L"VR", vrName);
        if (context.converter->NameFlag != 0) {
            CString name;
            CDcmObjectCommon::GetTagInfo(tag, name);
            element->setAttribute(L"name", name);
        }
        switch (zarvik::ClassOfVRName(vrName)) {
        case zarvik::VRClass::Text: ExportTexts(object, tag, count, context, element); break;
        case zarvik::VRClass::Binary: ExportBinary(object, tag, context, element); break;
        case zarvik::VRClass::Sequence: ExportItems(object, tag, context, element); break;
        }
        // The Element joins the parent only once it is filled, so an exception thrown while
        // building it leaves no partial Element in the tree.
        context.parent->appendChild(element);
    } catch (const _com_error&) {
        context.failed = true;
    }
    return context.failed ? DCM_FAILURE : DCM_SUCCESS;
}

bool ExportNode(const CDcmXMLDOMNode& converter, CDcmObjectCommon* object,
                IXMLDOMDocumentPtr document, IXMLDOMNodePtr parent)
{
    // Each data set has a context of its own; ExportItems copies a nested failure into the outer
    // one, which ends the export level by level.
    ExportContext context{&converter, std::move(document), std::move(parent), false};
    object->GetAttribute(&context, OnAttribute);
    return !context.failed;
}

// ---- import ----------------------------------------------------------------------------

// An "Element" read from the DOM, so that the object is changed only after the whole
// tree was read.
struct ElementPlan {
    DWORD tag = 0;
    CString vrName;
    // Decides which of the members below is filled: texts, bytes or items.
    zarvik::VRClass kind = zarvik::VRClass::Binary;
    std::vector<CString> texts;
    // Tells an Element without a Value from one whose Value is empty; in the first case no binary
    // value is set at all.
    bool hasBinary = false;
    std::vector<std::uint8_t> bytes;
    // NodePlan is only declared here and defined next. A vector may hold a type that is still
    // incomplete as long as it is completed before the vector's members are used.
    std::vector<struct NodePlan> items;
};

struct NodePlan {
    bool hasCharacterSet = false;
    std::vector<CString> characterSet;
    std::vector<ElementPlan> elements;
};

// Returns the texts in document order. An empty Value still adds an entry, so the values after it
// keep their positions.
std::vector<CString> ValueTexts(const IXMLDOMNodePtr& element)
{
    std::vector<CString> texts;
    IXMLDOMNodeListPtr values = element->selectNodes(L"Value");
    for (IXMLDOMNodePtr value = values->nextNode(); value; value = values->nextNode())
        texts.push_back(value->Gettext());
    return texts;
}

NodePlan ReadNode(const IXMLDOMNodePtr& node)
{
    NodePlan plan;
    // The character set is kept apart from the other attributes because ApplyNode has to write it
    // before the texts, wherever it stands in the XML.
    const CString charsetTag = zarvik::TagText(kSpecificCharacterSet);
    if (IXMLDOMNodePtr charset = node->selectSingleNode(L"Element[@tag='" + charsetTag + L"']")) {
        plan.hasCharacterSet = true;
        plan.characterSet = ValueTexts(charset);
    }
    IXMLDOMNodeListPtr elements = node->selectNodes(L"Element[@tag!='" + charsetTag + L"']");
    for (IXMLDOMElementPtr element = elements->nextNode(); element; element = elements->nextNode()) {
        ElementPlan item;
        item.tag = zarvik::ParseTagText(element->getAttribute(L"tag"));
        item.vrName = element->getAttribute(L"VR");
        item.kind = zarvik::ClassOfVRName(item.vrName);
        switch (item.kind) {
        case zarvik::VRClass::Text: item.texts = ValueTexts(element); break;
        case zarvik::VRClass::Binary:
            if (IXMLDOMNodePtr value = element->selectSingleNode(L"Value")) {
                item.hasBinary = true;
                item.bytes = zarvik::DecodeBase64Lenient(value->Gettext().str());
            }
            break;
        case zarvik::VRClass::Sequence: {
            IXMLDOMNodeListPtr values = element->selectNodes(L"Value");
            // Each Value of a sequence is a data set of its own, so it is read by the same
            // function and may bring its own character set.
            for (IXMLDOMNodePtr value = values->nextNode(); value; value = values->nextNode())
                item.items.push_back(ReadNode(value));
            break;
        }
        }
        plan.elements.push_back(std::move(item));
    }
    return plan;
}

struct SupplyContext {
    const std::vector<std::uint8_t>* bytes;
};

// Hands over the whole value in one piece, hence the last flag on the first call. The bytes still
// belong to the plan, which outlives the SetValue call; the cast is there only because the toolkit
// takes a non-const pointer.
MC_STATUS SupplyBinary(int, unsigned long, int, void* user, int* size, void** data, int* last)
{
    const auto& bytes = *static_cast<SupplyContext*>(user)->bytes;
    *size = static_cast<int>(bytes.size());
    *data = bytes.empty() ? nullptr : const_cast<std::uint8_t*>(bytes.data());
    *last = 1;
    return MC_NORMAL_COMPLETION;
}

// Attributes that the dictionary cannot type (private ones, unknown ones) take the VR
// written in the XML.
void PrepareAttribute(CDcmObjectCommon* object, const ElementPlan& plan)
{
    CString name;
    // The lowest bit of the group number marks private attributes: 0x00091001 has the odd group
    // 0009 and gives a non-zero result, 0x00100010 has the even group 0010 and gives zero.
    const bool isPrivate = (plan.tag & 0x00010000u) != 0;
    if (!isPrivate && CDcmObjectCommon::GetTagInfo(plan.tag, name) == DCM_SUCCESS)
        return;
    MC_VR vr;
    // The first name that yields a VR wins: the written one, then UT for texts, then OB. Only then
    // is the attribute added.
    if (zarvik::VRFromName(plan.vrName, vr) ||
        (plan.kind == zarvik::VRClass::Text && zarvik::VRFromName(L"UT", vr)) ||
        zarvik::VRFromName(L"OB", vr))
        object->AddNonStandardAttribute(plan.tag, vr);
}

void ApplyNode(CDcmObjectCommon* object, const NodePlan& plan);

void ApplyElement(CDcmObjectCommon* object, const ElementPlan& plan)
{
    // The old attribute goes first, because SetNextValue and CreateNextItem add to what is there;
    // without this the imported values would follow the old ones. The type is settled next, before
    // a value is set.
    object->DeleteAttribute(plan.tag);
    PrepareAttribute(object, plan);
    // Where the dictionary leaves the representation open (OB or OW, US or SS), the one
    // written in the XML decides, so that the value reads back as it was exported; the
    // toolkit refuses the change for every other attribute.
    MC_VR written;
    if (zarvik::VRFromName(plan.vrName, written))
        object->SetValueRepresentation(plan.tag, written);
    switch (plan.kind) {
    case zarvik::VRClass::Text:
        for (const CString& text : plan.texts)
            object->SetNextValue(plan.tag, text);
        break;
    case zarvik::VRClass::Binary:
        if (plan.hasBinary) {
            SupplyContext supply{&plan.bytes};
            object->SetValue(plan.tag, &supply, SupplyBinary);
        }
        break;
    case zarvik::VRClass::Sequence:
        for (const NodePlan& itemPlan : plan.items) {
            CDcmItem item(1);
            // The item is created in the sequence first and filled afterwards, through the same
            // steps as the outer data set.
            if (object->CreateNextItem(plan.tag, CString(), &item) == DCM_SUCCESS)
                ApplyNode(&item, itemPlan);
        }
        break;
    }
    // An Element that brought no value still has to exist in the object, so it is stored as a null
    // attribute. The same happens when its values were not accepted.
    int count = 0;
    if (object->GetValueCount(plan.tag, &count) != DCM_SUCCESS || count == 0)
        object->SetNullValue(plan.tag);
}

void ApplyNode(CDcmObjectCommon* object, const NodePlan& plan)
{
    // The old character set goes even if the XML has none. If it has one, it is written and its
    // code made the automatic one before other texts are set. Apart from this attribute, those not
    // named in the XML stay in the object.
    object->DeleteAttribute(kSpecificCharacterSet);
    if (plan.hasCharacterSet) {
        for (const CString& value : plan.characterSet)
            object->SetNextValue(kSpecificCharacterSet, value, 0);
        int code = 0;
        object->GetNLS(&code);
        object->SetAutoNLS(code);
    }
    for (const ElementPlan& element : plan.elements)
        ApplyElement(object, element);
}

} // namespace

DCMRESULT CDcmXMLDOMNode::Export(CDcmObjectCommon* object, IXMLDOMNodePtr node) const
{
    if (object == nullptr || !node)
        return DCM_FAILURE;
    try {
        // A document has no owner document, so the node is first tried as a document itself; only
        // other nodes are asked for their owner.
        IXMLDOMDocumentPtr document(node);
        if (!document)
            document = node->GetownerDocument();
        if (!document)
            return DCM_FAILURE;
        return ExportNode(*this, object, document, node) ? DCM_SUCCESS : DCM_FAILURE;
    } catch (const _com_error&) {
        return DCM_FAILURE;
    }
}

DCMRESULT CDcmXMLDOMNode::Import(CDcmObjectCommon* object, IXMLDOMNodePtr node) const
{
    if (object == nullptr || !node)
        return DCM_FAILURE;
    NodePlan plan;
    try {
        plan = ReadNode(node);
    } catch (const _com_error&) {
        return DCM_FAILURE;
    }
    // Reached only after the whole tree was read. Results of single attribute writes do not enter
    // the return value, so DCM_SUCCESS says that the XML was read.
    ApplyNode(object, plan);
    return DCM_SUCCESS;
}
