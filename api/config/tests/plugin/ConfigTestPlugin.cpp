// A module that only has a name: the configuration tests load it under the file names of the
// function-unit plug-ins.
extern "C" __attribute__((visibility("default"))) int ConfigTestPluginMarker()
{
    return 1;
}
