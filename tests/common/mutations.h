// Damaged variants of a good file, the same on every run (a fixed seed and the standard's
// mt19937): bit flips, inserted and deleted bytes, truncations, numbers replaced by huge,
// negative and overlong ones, a very long line, line ends removed or made CR only, NUL and high
// bytes, a line repeated many times. Readers are run on them under the sanitizers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tarvo::testing {

inline std::vector<std::string> Mutations(const std::string &good, size_t count,
                                          uint32_t seed = 1) {
    static const std::string numbers[] = {"1e999",      "-1e999",
                                          "1e308",      "-2147483649",
                                          "2147483648", std::string(400, '9'),
                                          "-0",         "1e-999",
                                          "4294967296", "&HFFFFFFFFFFFFFFFFFFFF",
                                          "-9e99"};
    std::mt19937 random(seed);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
    auto lineAt = [](const std::string &t, size_t at, size_t &from, size_t &to) {
        from = t.rfind('\n', at == 0 ? 0 : at - 1);
        from = from == std::string::npos || at == 0 ? 0 : from + 1;
        to = t.find('\n', at);
        to = to == std::string::npos ? t.size() : to;
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) {
        std::string t = good;
        const size_t at = below(t.size() + 1);
        switch (i % 10) {
        case 0: // bit flips
            for (size_t n = 1 + below(8); n > 0 && !t.empty(); --n)
                t[below(t.size())] ^= char(1 << below(8));
            break;
        case 1: { // inserted bytes
            std::string bytes;
            for (size_t n = 1 + below(16); n > 0; --n)
                bytes += char(random());
            t.insert(at, bytes);
            break;
        }
        case 2: // deleted bytes
            t.erase(at, 1 + below(64));
            break;
        case 3: // truncated
            t.resize(at);
            break;
        case 4: { // a number made huge, negative or overlong
            size_t d = t.find_first_of("0123456789", at);
            if (d == std::string::npos)
                d = t.find_first_of("0123456789");
            if (d == std::string::npos) {
                t.insert(at, numbers[below(std::size(numbers))]);
                break;
            }
            size_t e = t.find_first_not_of("0123456789.", d);
            t.replace(d, (e == std::string::npos ? t.size() : e) - d,
                      numbers[below(std::size(numbers))]);
            break;
        }
        case 5: { // one line made very long
            size_t from, to;
            lineAt(t, at, from, to);
            std::string line = t.substr(from, to - from);
            if (line.empty())
                line = ",";
            std::string longLine;
            while (longLine.size() < 100000)
                longLine += line;
            t.replace(from, to - from, longLine);
            break;
        }
        case 6: // no line ends
            std::erase(t, '\n');
            if (below(2))
                std::erase(t, '\r');
            break;
        case 7: // CR-only line ends
            std::erase(t, '\r');
            std::replace(t.begin(), t.end(), '\n', '\r');
            break;
        case 8: // NUL and high bytes
            for (size_t n = 1 + below(8); n > 0 && !t.empty(); --n)
                t[below(t.size())] = "\0\xFF\x80\xC3\xE2"[below(5)];
            break;
        case 9: { // one line repeated many times
            size_t from, to;
            lineAt(t, at, from, to);
            const std::string line = t.substr(from, std::min(to + 1, t.size()) - from) + "\n";
            std::string lines;
            for (int n = 0; n < 2000; ++n)
                lines += line;
            t.insert(from, lines);
            break;
        }
        }
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace tarvo::testing
