#pragma once
// The screen-space user interface as game code uses it.

#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/rect_transform.h"
#include "platform/ui_button.h"
#include "platform/ui_graphic.h"
#include "platform/ui_image.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"
#include "platform/ui_tween.h"
