/*
 * Stores whether the line is shown and answers 2, which CVView takes as handled and redraw.
 */
#include "api/render2d/VUIVertexLine.h"

int CVUIVertexLine::Show(int show)
{
    m_visible = show;
    return 2;
}
