/*
 * Keeps design, scheme and scale in one function-local static, created on first use, so a getter
 * called before any setter gives design 0, scheme 0 and scale 1.0.
 */
#include "model/ThemeChoice.h"

namespace {

struct Choice
{
    int design = 0;
    int scheme = 0;
    float scale = 1.0f;
};

Choice &choice()
{
    static Choice current;
    return current;
}

} // namespace

int getDesign()
{
    return choice().design;
}

int getDesignScheme()
{
    return choice().scheme;
}

bool isColoredScheme()
{
    return choice().design == 1 && choice().scheme >= 4 && choice().scheme <= 6;
}

void setDesignChoice(int design, int scheme)
{
    choice().design = design;
    choice().scheme = scheme;
}

float getUiScale()
{
    return choice().scale;
}

void setUiScale(float scale)
{
    choice().scale = scale;
}
