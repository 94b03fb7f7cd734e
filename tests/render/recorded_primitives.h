// Collects the primitives the drawers send through render/gl_record.h while it lives.
#pragma once

#include "render/gl_record.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo::test {

// The constructor puts a callback that captures this into the global PrimitiveObserver, which is
// why copying is deleted. The destructor sets the observer to null, so one installed earlier is
// not put back.
struct Recorder {
    using Primitive = std::pair<uint32_t, std::vector<RecordedVertex>>;
    Recorder() {
        PrimitiveObserver = [this](uint32_t mode, const std::vector<RecordedVertex> &v) {
            primitives.push_back({mode, v});
        };
    }
    ~Recorder() { PrimitiveObserver = nullptr; }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    int Count(uint32_t mode, size_t vertices) const {
        int n = 0;
        for (const auto &p : primitives)
            n += p.first == mode && p.second.size() == vertices;
        return n;
    }
    // The pointers lead into primitives itself, so recording another primitive can reallocate the
    // vector and leave them dangling.
    std::vector<const Primitive *> Of(uint32_t mode) const {
        std::vector<const Primitive *> out;
        for (const auto &p : primitives)
            if (p.first == mode)
                out.push_back(&p);
        return out;
    }
    std::vector<Primitive> primitives;
};

} // namespace tarvo::test
