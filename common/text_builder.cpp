#include "common/text_builder.h"

#include "common/codepage.h"
#include "common/errors.h"
#include "common/misc.h"

#include <cstdint>

namespace tarvo {

namespace {
constexpr int32_t kBlock = 4096;
}

TextBuilder Builder;
std::vector<uint8_t> &TextBuffer = Builder.buffer;
int32_t &TextLength = Builder.length;
int32_t &TextCapacity = Builder.capacity;

std::string TextBuilder::Append(std::string_view text) {
    if (text.empty()) {
        if (length <= 0)
            return "";
        std::string built = Cp1252ToUtf8(
            std::string_view(reinterpret_cast<const char *>(buffer.data()), length));
        Reset();
        return built;
    }
    std::string bytes = Utf8ToCp1252(text);
    int64_t needed = int64_t{length} + static_cast<int64_t>(bytes.size());
    needed = (needed + kBlock - 1) / kBlock * kBlock;
    // The length is a Long: a text that would outgrow it is refused, the text so far kept.
    if (needed > INT32_MAX)
        throw OverflowError();
    if (capacity < needed) {
        buffer.resize(needed);
        capacity = static_cast<int32_t>(needed);
    }
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + length);
    length += static_cast<int32_t>(bytes.size());
    return "";
}

void TextBuilder::Reset() {
    length = 0;
    if (capacity != kBlock) {
        buffer.assign(kBlock, 0);
        capacity = kBlock;
    }
}

std::string Append(std::string_view text) { return Builder.Append(text); }

std::string Append2(std::string_view text) { return Misc.Builder2.Append(text); }

void ResetBuilder() { Builder.Reset(); }

void BuilderReplace(uint8_t from, uint8_t to) {
    for (int32_t i = 0; i < TextLength && i < TextCapacity; ++i)
        if (TextBuffer[i] == from)
            TextBuffer[i] = to;
}

} // namespace tarvo
