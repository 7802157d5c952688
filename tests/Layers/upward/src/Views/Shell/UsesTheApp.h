#include "App/TessaroyApp.h"
#include "Views/Style/TahoeDesign.h"
