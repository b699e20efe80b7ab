// A unit without actions; the library it depends on exports a RegisterAction of its own.
#include "api/host/FUInfo.h"
#include "api/render2d/VFunctionUnit.h"

// Defined in the library that also exports the foreign RegisterAction; using it makes this plug-in
// depend on that library.
extern "C" int IntruderLinked();

namespace {

class NoKeysUnit : public CVFunctionUnit {
public:
    explicit NoKeysUnit(CVDisplay* display) : CVFunctionUnit(display) {}
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) int InitFU(PFN_GLOBAL_OBJECT, _FU_INFO** info, int* count, CString, CString)
{
    auto* records = new _FU_INFO[1];
    records[0].count = 1;
    records[0].group = L"CT";
    records[0].names = new CString[1]{L"NoKeys"};
    // The call keeps the dependency in use, while the product leaves the flag at 1 * 0 = 0.
    records[0].startupFlags = new int[1]{IntruderLinked() * 0};
    records[0].secondNumbers = new int[1]{0};
    *info = records;
    *count = 1;
    return 1;
}

__attribute__((visibility("default"))) CVFunctionUnit* CreateFU(CString, void* display)
{
    return new NoKeysUnit(static_cast<CVDisplay*>(display));
}

__attribute__((visibility("default"))) int Close()
{
    return 1;
}
}
