#pragma once

// The theme's process-wide design style: 0 classic, 1 design one. Main thread only.
int getDesign();
void setDesign(int design);
