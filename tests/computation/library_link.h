// The computation library beside the test program: the binder looks for Source/ in the folder
// of the running executable, where the build links the program folder's Source/
// (tests/CMakeLists.txt). The link is made here too when it is missing, and never removed: other
// test processes use it at the same time.
#pragma once

#include "common/computation_library.h"

#include <filesystem>

namespace tarvo::test {

inline void LinkComputationLibrary() {
    namespace fs = std::filesystem;
    const fs::path link = fs::path(tarvoLibrary.FullPath()).parent_path();
    std::error_code ec;
    if (!fs::exists(link, ec))
        fs::create_directory_symlink(fs::path(TARVO_PROGRAM_DIR) / "Source", link, ec);
}

} // namespace tarvo::test
