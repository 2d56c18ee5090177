#pragma once

#include "widgets/RowKinds.h"

// The rows of the scene editor the table of row kinds names. Each shows its scene value as
// it is before it takes the value, so that showing a scene changes none of its items.

// An on/off switch.
TorvixBaseCell *MakeSceneSwitchCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value);
// A slider with its number beside it, and a colour temperature when the value has one.
TorvixBaseCell *MakeSceneLevelCell(const SceneCellContext &context,
                                   std::unique_ptr<ISceneValue> value);
// A colour swatch that opens the colour wheel.
TorvixBaseCell *MakeSceneColourCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value);
// A list of entries to choose from.
TorvixBaseCell *MakeSceneChoiceCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value);
// A text field.
TorvixBaseCell *MakeSceneTextCell(const SceneCellContext &context,
                                  std::unique_ptr<ISceneValue> value);
// A short field for a number, written with "." or ",".
TorvixBaseCell *MakeSceneNumberCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value);
// A captioned row that opens its value when tapped, its value text at the right.
TorvixBaseCell *MakeSceneButtonCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value);
// An empty row, for a part of a kind this client does not know.
TorvixBaseCell *MakeScenePlainCell(const SceneCellContext &context,
                                   std::unique_ptr<ISceneValue> value);
