/*
 * Upper-cases a component name, converts it to code page 1252 and asks the computation library for
 * its species, turning a failed call or a negative code into -1.
 */
#include "propulsion/design/propellant_chemistry.h"

#include "common/codepage.h"
#include "common/computation_library.h"
#include "common/errors.h"
#include "common/text.h"

namespace tarvo {

int32_t SpeciesCode(const std::string &name) {
    if (name.empty())
        return -1;
    const std::string ansi = Utf8ToCp1252(UCase(name));
    int32_t code = -1;
    SkipOnError([&] { code = libtarvo::CodeCP(ansi.c_str()); });
    return code < 0 ? -1 : code;
}

} // namespace tarvo
