/*
 * Derives a local file name from a download address and a whole percentage from byte counts.
 */
#include "startup/download_names.h"

#include <algorithm>

namespace tarvo {

std::string SafeUrlFileName(const std::string &url) {
    // The query goes first, since a slash inside it would pass for the last separator:
    // "a/b.zip?x=c/d" gives "b.zip".
    std::string s = url.substr(0, url.find_first_of("?#"));
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    for (char &c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.' || c == '+';
        if (!ok)
            c = '_';
    }
    if (s == "." || s == "..")
        return "";
    return s;
}

int32_t DownloadPercent(int32_t read, int32_t max) {
    if (max <= 0)
        return -1;
    // Computed in double because read * 100 can exceed 32 bits; the result is cut, so 999 of 1000
    // gives 99.
    double p = double(std::max(read, 0)) * 100.0 / double(max);
    return int32_t(std::min(p, 100.0));
}

} // namespace tarvo
