// What another plug-in adds to a unit of the 2D plug-in that it hands out as a unit of its own
// (the mammography unit "Mammo" is a 2D unit made through the function-unit manager). The 2D
// unit asks the extension first for each value it is asked for, and deletes it with itself, so
// that the plug-in reaches the 2D view through this interface and the unit's own alone.
#pragma once

#include <cstdint>

namespace corbant {

// SetValue of a 2D unit: the unit takes the extension (an IV2DUnitExtension*, null for none)
// and deletes the one it held before; 2 when taken. The plug-in that added one takes it back
// before its code is unloaded.
constexpr unsigned int kUnitExtension = 5533;

} // namespace corbant

class IV2DUnitExtension {
public:
    virtual ~IV2DUnitExtension() = default;
    // The extension's answer (2 handled); 0 leaves the value to the 2D unit.
    virtual int GetValue(std::uint64_t id, void* value, void* extra) = 0;
};
