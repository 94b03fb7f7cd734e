// Local file names taken from download addresses, and the progress figure of a download.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The last path segment of a URL without query and fragment, made safe as a file name in a data
// folder: only letters, digits, "-", "_", "." and "+" are kept (others become "_"); "", "." and
// ".." give "".
std::string SafeUrlFileName(const std::string &url);

// Percentage of a download, -1 while the total size is unknown (max <= 0).
int32_t DownloadPercent(int32_t read, int32_t max);

} // namespace tarvo
