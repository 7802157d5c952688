#include "Director/AIEngineerViewModel.h"

namespace tessaroy::director {

// Out of line, so the interface's type information lives in this library.
AIEngineerViewModel::~AIEngineerViewModel() = default;

} // namespace tessaroy::director
