#pragma once
// Everything a script needs to read and change how the scene looks, in one include.
#include "Camera.h"
#include "Environment.h"
#include "Light.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "QualitySettings.h"
#include "RenderContent.h"
#include "RenderWorld.h"
#include "Screen.h"
