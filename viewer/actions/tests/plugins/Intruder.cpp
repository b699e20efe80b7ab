// Other code in the process that happens to export RegisterAction: the key map must never
// call it for a plug-in that only depends on it.
#include <cstdlib>

extern "C" {

__attribute__((visibility("default"))) int IntruderLinked()
{
    return 1;
}

__attribute__((visibility("default"))) int RegisterAction()
{
    std::abort();
}
}
