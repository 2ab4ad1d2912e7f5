#pragma once
// A picture of a template's model inside the interface: the window draws the template's
// renderers, lit, into the widget's rectangle, turned by `yaw` degrees to show its front.
// Only the window draws it; headless it is an empty rectangle.
#include "Widget.h"
#include "platform/core/Template.h"

namespace horde {

class ModelView : public Widget {
  public:
    TemplateRef model;  // null: nothing is drawn
    float yaw = 30;     // degrees about the vertical from straight in front of the model
};

}  // namespace horde
