// The main program: the application object lives with the host services.
#include "Shell/HostGlobals.h"
#include "Shell/VelornaApp.h"

int main(int argc, char** argv)
{
    if (GetVelornaApp() == nullptr)
        return 1;
    return AfxWinMain(argc, argv);
}
