// The XML text of the light and material colours: "%f %f %f" for r, g, b.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render3d/LightRecords.h"

class CVPresentationStateAgent;

namespace lightxmlform {

// Appends the child element with the colour's r, g and b; the node is an IXMLDOMNodePtr.
void AppendColorElement(void* node, const wchar_t* name, const VLIGHT_COLOR& color);
void AppendFloatElement(void* node, const wchar_t* name, float value);
// Scans the child's text into r, g, b; a missing child or fewer numbers leave what is not read.
void ReadColorElement(void* node, const wchar_t* name, VLIGHT_COLOR& color);
void ReadFloatElement(void* node, const wchar_t* name, float& value);
// The tag loop of a record stream: the element tag fills the record, the end tag answers the
// tag after it, any other tag (or -1) is answered as it stands.
CORBANT_EXPORT int LoadRecordStream(CVPresentationStateAgent* agent, unsigned short elementTag, unsigned short endTag,
                                    void* record, unsigned int size);
// The record stream: the start tag, the record under its element tag, the end tag.
CORBANT_EXPORT void SaveRecordStream(CVPresentationStateAgent* agent, unsigned short startTag, unsigned short elementTag,
                                     unsigned short endTag, const void* record, unsigned int size);

} // namespace lightxmlform
