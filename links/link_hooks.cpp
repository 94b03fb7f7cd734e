#include "links/link_hooks.h"

namespace tarvo {

LinkHookTable LinkHooks;

} // namespace tarvo
