/*
 * Owns the saved path list, which starts empty with none selected.
 */
#include "engine/saved_paths.h"

namespace tarvo {

std::vector<SavedPath> SavedPaths;
bool SavedPathSelected = false;

} // namespace tarvo
