// The computation library beside the test program: the binder looks for Source/ in the folder
// of the running executable, so a link to the program folder's Source/ goes with the test
// program for the run.
#pragma once

#include "common/computation_library.h"

#include <cstdlib>
#include <filesystem>

namespace tarvo::test {

inline void LinkComputationLibrary() {
    namespace fs = std::filesystem;
    static const fs::path link = fs::path(tarvoLibrary.FullPath()).parent_path();
    std::error_code ec;
    if (!fs::exists(link, ec) &&
        (fs::create_directory_symlink(fs::path(TARVO_PROGRAM_DIR) / "Source", link, ec), !ec))
        std::atexit([] {
            std::error_code e;
            fs::remove(link, e);
        });
}

} // namespace tarvo::test
