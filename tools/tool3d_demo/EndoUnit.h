// A scripted endoscopy unit's view parameter for the camera marker: the viewing matrix from the
// volume's normalised space to the view's pixels (and back), and the camera direction the marker
// writes, kept and told on.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"

#include <functional>

namespace tool3d {

class EndoUnit : public CVParameter {
public:
    explicit EndoUnit(const CVMatrix4D& toView) : m_toView(toView) {}
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;

    CVVect4D direction{0, 0, 0, 0};
    std::function<void(const CVVect4D&)> onDirection;

private:
    CVMatrix4D m_toView;
};

} // namespace tool3d
