#include "api/framework/VAPIMLSupport.h"

// The library's texts by id, added with the parts that show them. Ids without an entry
// answer the empty text.
CTextTable& CVAPIMLSupport::Texts()
{
    static CTextTable texts = {
        {3, L"The images could not be loaded."},
        {4, L"No image to display."},
        {11, L"The key image document could not be stored on the server."},
        {117, L"No series matches this pane."},
    };
    return texts;
}
