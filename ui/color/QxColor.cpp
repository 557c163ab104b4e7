/*
 * Defines the engine's shared colours; the transparent one is white with alpha 0.
 */
#include "color/QxColor.h"

const QxColor QXCOLOR_WHITE = {255, 255, 255, 255};
const QxColor QXCOLOR_BLACK = {0, 0, 0, 255};
const QxColor QXCOLOR_LIGHTGREY = {220, 220, 220, 255};
const QxColor QXCOLOR_TRANSPARENT = {255, 255, 255, 0};
