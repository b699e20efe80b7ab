/*
 * Fills lines greedily, starting a new one when the next word and its blank would pass 60
 * characters.
 */
#include "Marnoc/WLWrappedText.h"

namespace wltext {

constexpr int kLineLength = 60;

CString Wrapped(const CString& text)
{
    CString out;
    int lineLength = 0;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L' ', start);
        if (end < 0)
            end = text.GetLength();
        const CString word = text.Mid(start, end - start);
        // With 55 characters on the line, a 4-letter word makes 60 and stays, while a 5-letter
        // word makes 61 and wraps. The first test keeps an overlong first word from leaving an
        // empty line.
        if (lineLength > 0 && lineLength + 1 + word.GetLength() > kLineLength) {
            out += L"\n";
            lineLength = 0;
        } else if (lineLength > 0) {
            out += L" ";
            ++lineLength;
        }
        out += word;
        lineLength += word.GetLength();
        start = end + 1;
    }
    return out;
}

} // namespace wltext
