/*
 * Deletes the theme's elements and nulls them, so emptying twice is harmless.
 */
#include "Pandrel/OTabTheme.h"

namespace pandrel {

void COTab_Theme::Empty()
{
    for (IImage*& element : m_pElements) {
        delete element;
        element = nullptr;
    }
}

} // namespace pandrel
