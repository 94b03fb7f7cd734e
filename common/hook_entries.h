// The entries of a hook table by name, so that a walk over the bound program can list the
// entries nobody filled. Each table's file lists every member one line an entry, in a function
// `HookEntries(const Table &t)`:
//
//     std::vector<HookEntry> HookEntries(const WorldHookTable &t) {
//         return {TARVO_HOOK(ShowStatus), TARVO_HOOK(PresetName)};
//     }
//
// An entry the program leaves empty on purpose is listed with TARVO_HOOK_EMPTY and its reason.
// The sizes let the walk see a member that was added to the table but not to its list.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarvo {

struct HookEntry {
    std::string_view Name;
    bool Bound = false;
    std::size_t Size = 0;      // bytes of the member in the table
    std::string_view EmptyWhy; // not empty: the program leaves the entry empty on purpose
};

// The bytes of the table that the listed entries cover; equal to sizeof the table when the list
// names every member.
inline std::size_t CoveredBytes(const std::vector<HookEntry> &entries) {
    std::size_t n = 0;
    for (const HookEntry &e : entries)
        n += e.Size;
    return n;
}

} // namespace tarvo

#define TARVO_HOOK(name)                                                                           \
    ::tarvo::HookEntry {                                                                           \
#name, static_cast < bool>(t.name), sizeof(t.name), {}                                     \
    }
#define TARVO_HOOK_EMPTY(name, why)                                                                \
    ::tarvo::HookEntry {                                                                           \
#name, static_cast < bool>(t.name), sizeof(t.name), why                                    \
    }
