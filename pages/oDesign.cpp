/*
 * Holds the design number that getDesign() and setDesign() share, 0 at first.
 */
#include "pages/oDesign.h"

namespace {

int designStyle = 0;

} // namespace

int getDesign()
{
    return designStyle;
}

void setDesign(int design)
{
    designStyle = design;
}
