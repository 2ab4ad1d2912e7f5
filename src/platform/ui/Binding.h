#pragma once
// Bindings serve every object of a scene, not only widgets: they live in platform/content.
#include "platform/content/Binding.h"
