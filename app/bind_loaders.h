// Binds start-up's loaders and savers, the catalogue hooks and the engine's log file.
#pragma once

namespace tarvo {

void BindLoaders();

} // namespace tarvo
