#include "video/video_hooks.h"

namespace tarvo {

VideoHookTable VideoHooks;

} // namespace tarvo
