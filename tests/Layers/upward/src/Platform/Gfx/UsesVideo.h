#include "Platform/Gfx/Texture.h"
#include "Video/MainRenderer.h"
#include "local.h"
