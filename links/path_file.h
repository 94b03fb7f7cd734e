// The path file (".bin"): the saved paths between runs of the program, on byte buffers.
//
// Layout: N as a signed 32-bit number, then N SavedPath records with nothing between them.
// Within a record, member by member: a string is its unsigned 16-bit length and its
// Windows-1252 bytes; an array is an unsigned 16-bit number of dimensions (1, or 0 for an array
// without elements and nothing more), the unsigned 32-bit element count, the signed 32-bit lower
// bound and the elements; a nested record is its members in place; plain numbers are
// little-endian, each 4- or 8-byte number at a multiple of 4 bytes from the start of its record
// as the record lies in memory, where each string and array takes 4 bytes. Arrays are written
// with every element, spare room included. The launch setup's Targets have lower bound 0 and its
// StageRows lower bound 1; every other array lower bound 0.
//
// Reading trusts nothing: every count is checked against the bytes left before anything is
// allocated (the setup's target and stage lists have at most 1000 and 64 rows), lower bounds
// other than 0 and 1 and more than one dimension count as damage, and counts beyond their
// arrays are brought within them (so the engine never reads past an array).
// Reading stops at the first damage; the records read in full are kept.
#pragma once

#include "engine/saved_paths.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The file of the first count records of paths (all of them when count is larger). A string
// longer than 65535 bytes in Windows-1252 keeps its first 65535 bytes.
std::string EncodePathFile(const std::vector<SavedPath> &paths, int32_t count);

struct PathFileContent {
    std::vector<SavedPath> paths; // the records read in full
    int32_t declared = 0;         // N as the file gives it (0 for a file shorter than 4 bytes)
    bool damaged = false;         // the file ended early or held a count that cannot be
};

PathFileContent DecodePathFile(std::string_view bytes);

} // namespace tarvo
