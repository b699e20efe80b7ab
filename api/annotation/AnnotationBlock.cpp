#include "api/annotation/AnnotationBlock.h"

#include "api/framework/VPresentationStateAgent.h"

#include <vector>

void CVAnnotationBlock::Save(CVPresentationStateAgent& agent, const Tags& tags, const CString& text)
{
    agent.SaveElement(tags.start, 0, nullptr);
    const auto count = static_cast<unsigned int>(text.GetLength() + 1);
    unsigned char bytes[4] = {static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>((count >> 8) & 0xFF),
                              static_cast<unsigned char>((count >> 16) & 0xFF),
                              static_cast<unsigned char>((count >> 24) & 0xFF)};
    agent.SaveElement(tags.count, sizeof bytes, bytes);
    agent.SaveText(tags.text, text);
    agent.SaveElement(tags.end, 0, nullptr);
}

int CVAnnotationBlock::Load(CVPresentationStateAgent& agent, const Tags& tags, CString& text, int& answer)
{
    text.Empty();
    answer = 0;
    int tag = agent.GetNextTag();
    // The start tag may have been left for the block to read.
    if (tag == tags.start)
        tag = agent.GetNextTag();
    if (tag != tags.count) {
        answer = agent.GetNextTag();
        return -1;
    }
    unsigned char bytes[4] = {};
    if (!agent.LoadElement(bytes, sizeof bytes))
        return 0;
    const unsigned int count = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned int>(bytes[3]) << 24);
    agent.GetNextTag();
    const unsigned int length = agent.GetDataLength();
    // The count sizes nothing: it must agree with the element that follows.
    if (count == 0 || count > kMaxUnits || static_cast<unsigned long long>(length) != 2ULL * count) {
        // Stepped over in pieces; the reader stops at the stream's end.
        unsigned char piece[4096];
        for (unsigned int left = length; left > 0;) {
            const unsigned int step = left < sizeof piece ? left : static_cast<unsigned int>(sizeof piece);
            if (agent.GetData(step, piece) != step)
                break;
            left -= step;
        }
        return 0;
    }
    std::vector<unsigned char> data(length);
    if (agent.GetData(length, data.data()) != length)
        return 0;
    CString read;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (unit == L'\0') {
            text = read;
            return 1;
        }
        read += unit;
    }
    return 0;
}

int CVAnnotationBlock::Finish(CVPresentationStateAgent& agent)
{
    agent.GetNextTag();
    return agent.GetNextTag();
}
