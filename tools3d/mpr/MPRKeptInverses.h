// The inverses of the last few matrices a tool inverted, kept with the matrices they came
// from: the view's and the volume's matrices stay the same from one mouse move to the next,
// and the same bits inverted again give the same bits.
#pragma once

#include "api/framework/VMatrix4D.h"

namespace mpr {

class KeptInverses {
public:
    // As m.TryInverse (out): 1 and out the inverse, or 0 (out unchanged) for a singular m.
    int TryInverse(const CVMatrix4D& m, CVMatrix4D& out);
    // As m.Inverse ().
    CVMatrix4D Inverse(const CVMatrix4D& m);

private:
    struct Kept {
        CVMatrix4D from;
        CVMatrix4D inverse;
        int status = 0;
        bool used = false;
    };
    const Kept& Find(const CVMatrix4D& m);

    static constexpr int kKept = 4;
    Kept m_kept[kKept];
    int m_next = 0;
};

} // namespace mpr
