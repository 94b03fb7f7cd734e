#include "engine/frontend.h"

namespace tarvo {

EngineFrontendTable EngineFrontend;

} // namespace tarvo
