// An image's annotation text: read as the 2D view, the slice views and the volume views read
// it, and converted into the older form a burnt disc carries.
#include "FuzzMain.h"

#include "Florvant/VConvertAnnotation.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render3d/VParamAnnotate3D.h"
#include "base/CodePage.h"

#include <fstream>
#include <iterator>

namespace fuzz {

std::string ReadOne(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot open";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CString text(base::ToWide(bytes, CP_UTF8).c_str());

    CVParamAnnotate2D image(nullptr);
    std::string status = "2D " + std::to_string(image.PrepareCLOBDataProcessing(text)) + " (" +
                         std::to_string(image.GetCount()) + " elements)";
    CVParamAnnotate2D slices(nullptr);
    status += ", slices " + std::to_string(slices.PrepareCLOBDataProcessingfor3D(text));
    CVParamAnnotate3D volume;
    status += ", volume " + std::to_string(volume.PrepareCLOBDataProcessingfor3D(text));
    CString burnt = text;
    CVConvertAnnotation converter;
    status += ", burnt " + std::to_string(converter.ConvertCLOBDataforBurning(burnt));
    return status;
}

}  // namespace fuzz
