#pragma once
// The outside services a script may call, in one include.
#include "Ads.h"
#include "Application.h"
#include "Haptics.h"
