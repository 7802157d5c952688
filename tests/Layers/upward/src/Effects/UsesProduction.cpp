#include "Effects/VideoEffect.h"
#include "Production/ProgramCompositor.h"
