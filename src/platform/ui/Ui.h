#pragma once
// The widget toolkit: a retained interface of scene objects on a 720 x 1280 portrait canvas.
//
//   Canvas.h        canvas size, Rect, the letterbox from window pixels to canvas units
//   Widget.h        Widget: rectangle by anchor, pivot, size, offset; depth, colour, alpha
//   Label.h         Label: text or a localisation key, font size, alignment
//   Sprite.h        Sprite: rounded rectangle, circle or icon shape, filled or outlined
//   Controls.h      Button, Slider, Toggle, PopupList, ProgressBar
//   Tween.h         TweenAlpha, TweenColor, TweenScale, TweenPosition
//   TickingNumber.h a label's figure counting its way to a new value
//   Binding.h       bindings content wires to events, and the methods it may call
//   UiSystem.h      the scene's layout, hit test, pointer dispatch and bot clicks
//   Localization.h  texts by language code, with fallback to English and then the key
//   UiSound.h       the toolkit's volume and button clicks
#include "Canvas.h"
#include "Controls.h"
#include "Label.h"
#include "Localization.h"
#include "Sprite.h"
#include "TickingNumber.h"
#include "Tween.h"
#include "UiSound.h"
#include "UiSystem.h"
#include "Widget.h"
#include "platform/content/Binding.h"

namespace horde {

// Every type above in content (Register.cpp): field names are the member names, enums by
// member name, bindings as {"bind", "component", "method"}.
void RegisterUiTypes();

}  // namespace horde
