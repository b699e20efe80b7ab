/*
 * Converts light and material values to and from XML child elements, and whole records to and from
 * tagged binary streams. The XML readers change only what they could parse, so the caller's
 * present values act as defaults. SaveRecordStream and LoadRecordStream are counterparts and must
 * be given the same element tag, end tag and size.
 */
#include "api/render3d/LightXmlForm.h"

#include "api/host/XmlHelpers.h"
#include "api/render3d/ParamStreamElement.h"
#include "api/framework/VPresentationStateAgent.h"

#include <cwchar>

namespace lightxmlform {

// The alpha is not written, and %f keeps six decimals.
void AppendColorElement(void* node, const wchar_t* name, const VLIGHT_COLOR& color)
{
    CString text;
    text.Format(L"%f %f %f", color.r, color.g, color.b);
    AppendChildElement(*static_cast<IXMLDOMNodePtr*>(node), name, text, 0);
}

void AppendFloatElement(void* node, const wchar_t* name, float value)
{
    CString text;
    text.Format(L"%f", value);
    AppendChildElement(*static_cast<IXMLDOMNodePtr*>(node), name, text, 0);
}

void ReadColorElement(void* node, const wchar_t* name, VLIGHT_COLOR& color)
{
    CString text;
    if (!GetNodeTextByXPath(*static_cast<IXMLDOMNodePtr*>(node), name, text))
        return;
    float values[3] = {color.r, color.g, color.b};
    // The count can be short, or negative for empty text, and the loop copies just that many: "0.5
    // 0.25" replaces r and g and keeps b.
    const int read = std::swscanf(static_cast<const wchar_t*>(text), L"%f %f %f", &values[0], &values[1], &values[2]);
    float* fields[3] = {&color.r, &color.g, &color.b};
    for (int i = 0; i < read && i < 3; ++i)
        *fields[i] = values[i];
}

void ReadFloatElement(void* node, const wchar_t* name, float& value)
{
    CString text;
    if (!GetNodeTextByXPath(*static_cast<IXMLDOMNodePtr*>(node), name, text))
        return;
    float read = value;
    if (std::swscanf(static_cast<const wchar_t*>(text), L"%f", &read) == 1)
        value = read;
}

int LoadRecordStream(CVPresentationStateAgent* agent, unsigned short elementTag, unsigned short endTag, void* record,
                     unsigned int size)
{
    // The start tag is not handled here, so the caller must have read it already. A repeated
    // element overwrites the record, and a foreign tag has been consumed when it is returned.
    for (;;) {
        const int tag = agent->GetNextTag();
        if (tag == elementTag) {
            render3dparam::LoadMemberElement(agent, record, size);
            continue;
        }
        if (tag == endTag)
            return agent->GetNextTag();
        return tag;
    }
}

void SaveRecordStream(CVPresentationStateAgent* agent, unsigned short startTag, unsigned short elementTag,
                      unsigned short endTag, const void* record, unsigned int size)
{
    agent->SaveElement(startTag, 0, nullptr);
    // The record goes out as its raw bytes, so its memory layout is the stored format.
    agent->SaveElement(elementTag, size, static_cast<const unsigned char*>(record));
    agent->SaveElement(endTag, 0, nullptr);
}

} // namespace lightxmlform
