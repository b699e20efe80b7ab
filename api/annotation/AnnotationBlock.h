// The annotation text as a block of the saved view state's element stream: a start tag, the
// count of UTF-16 units with the terminator, the units, and an end tag.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CVPresentationStateAgent;

class CORBANT_EXPORT CVAnnotationBlock {
public:
    struct Tags {
        unsigned short start;
        unsigned short count;
        unsigned short text;
        unsigned short end;
    };
    static void Save(CVPresentationStateAgent& agent, const Tags& tags, const CString& text);
    // Read from the start tag or after it. 1 with the text; 0 for a block that is broken (a count that is
    // 0, beyond the bound or not the text element's length, or no terminator), the stream then
    // standing after the text element; -1 when the block has no count: answer is then the tag
    // after the one that followed.
    static int Load(CVPresentationStateAgent& agent, const Tags& tags, CString& text, int& answer);
    // Reads the end tag and answers the tag after it (-1 at the end of the stream).
    static int Finish(CVPresentationStateAgent& agent);

    // The longest text a block may hold, in UTF-16 units.
    static constexpr unsigned int kMaxUnits = 1U << 24;
};
