// The structured-report manager program.
#include "Torvel/TorvelApp.h"

int main(int argc, char** argv)
{
    CTorvelApp app;
    return AfxWinMain(argc, argv);
}
