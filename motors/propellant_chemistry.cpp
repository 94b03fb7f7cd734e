#include "motors/propellant_chemistry.h"

#include "common/codepage.h"
#include "common/computation_library.h"
#include "common/errors.h"
#include "common/text.h"
#include "motors/design_hooks.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/title_case.h"

#include <array>
#include <utility>

namespace tarvo {

std::vector<std::string> ComponentList;
DesignHookTable DesignHooks;

std::vector<HookEntry> HookEntries(const DesignHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(UpdateFuel),
        TARVO_HOOK(ComponentsListed),
    };
    // clang-format on
}

namespace {
constexpr size_t kNameBuffer = 120;
}

int32_t SpeciesCode(const std::string &name) {
    if (name.empty())
        return -1;
    // The library's spelling of the names asked last, one for each of the editor's rows: the
    // sweeps ask the same few names at every point, and the case and code page conversion
    // cost more than the look-up.
    struct Spelling {
        std::string name, ansi;
    };
    thread_local std::array<Spelling, 6> spellings;
    thread_local size_t next = 0;
    const Spelling *spelling = nullptr;
    for (const Spelling &s : spellings)
        if (!s.name.empty() && s.name == name)
            spelling = &s;
    if (!spelling) {
        Spelling &s = spellings[next];
        next = (next + 1) % spellings.size();
        s.ansi = Utf8ToCp1252(UCase(name));
        s.name = name;
        spelling = &s;
    }
    const std::string &ansi = spelling->ansi;
    int32_t code = -1;
    SkipOnError([&] { code = libtarvo::CodeCP(ansi.c_str()); });
    return code < 0 ? -1 : code;
}

std::string ComponentName(int32_t index) {
    // The library writes nothing for an index that is not a species: the blanks stay.
    std::string buffer(kNameBuffer, ' ');
    if (!SkipOnError([&] { libtarvo::NameCP(index, buffer.data()); }))
        return "";
    std::string name = TitleCaseCString(buffer);
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    name.erase(0, first);
    return Cp1252ToUtf8(name);
}

void InitPropellantEngine() {
    ComponentList.clear();
    const std::string folder = PropellantsFolderPath();
    const std::string propellants = Utf8ToCp1252(folder + "Propellant.dat");
    const std::string thermo = Utf8ToCp1252(folder + "Thermo.dat");
    if (SkipOnError([&] { libtarvo::InitCP(propellants.c_str(), thermo.c_str()); })) {
        for (int32_t i = 0;; ++i) {
            std::string name = ComponentName(i);
            if (name.empty())
                break;
            ComponentList.push_back(std::move(name));
        }
    }
    if (DesignHooks.ComponentsListed)
        DesignHooks.ComponentsListed();
}

} // namespace tarvo
