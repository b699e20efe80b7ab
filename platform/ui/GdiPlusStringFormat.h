// String formats of the GDI+ stand-in: alignment, line alignment and the layout flags.
#pragma once

#include "ui/GdiPlusTypes.h"

namespace Gdiplus {

class PLATFORM_UI_EXPORT StringFormat {
public:
    explicit StringFormat(INT flags = 0) : m_flags(flags) {}
    StringFormat* Clone() const { return new StringFormat(*this); }
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

    Status SetAlignment(StringAlignment alignment);
    StringAlignment GetAlignment() const { return m_alignment; }
    Status SetLineAlignment(StringAlignment alignment);
    StringAlignment GetLineAlignment() const { return m_lineAlignment; }
    // Replaces the whole set, so flags to be kept must be combined with the new ones by a bitwise
    // or.
    Status SetFormatFlags(INT flags) { m_flags = flags; return m_status = Ok; }
    INT GetFormatFlags() const { return m_flags; }
    Status GetLastStatus() const { return m_status; }

private:
    // Zero means left to right, horizontal, wrapped and clipped to the box, since wrapping and
    // clipping are switched off by flags, not on.
    INT m_flags;
    // Near is the side where reading starts: left normally, right when the right-to-left flag is
    // set.
    StringAlignment m_alignment = StringAlignmentNear;
    StringAlignment m_lineAlignment = StringAlignmentNear;
    Status m_status = Ok;
};

}  // namespace Gdiplus
