/*
 * Reads tagged elements from a presentation state agent: LoadBlock walks a block and offers each
 * tag to a callback, which can use LoadBoundedField to copy the element's data into a fixed-size
 * field.
 */
#include "api/segmentation/SegmentStream.h"

#include "api/framework/VPresentationStateAgent.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace segmentstream {

void LoadBoundedField(CVPresentationStateAgent* agent, void* field, unsigned int size)
{
    const unsigned int length = agent->GetDataLength();
    std::vector<unsigned char> data(length);
    const unsigned int read = length > 0 ? agent->GetData(length, data.data()) : 0;
    std::memcpy(field, data.data(), std::min(read, size));
}

int LoadBlock(CVPresentationStateAgent* agent, unsigned short endTag, const std::function<bool(int)>& known)
{
    for (;;) {
        const int tag = agent->GetNextTag();
        if (tag == endTag)
            return agent->GetNextTag();
        if (tag < 0)
            return tag;
        // A callback that answers true must have consumed the element's data itself, since nothing
        // is skipped for it.
        if (!known(tag))
            agent->SkipElement();
    }
}

} // namespace segmentstream
