// Shared set-up of the world tests: the built-in planet data and the committed tables.
#pragma once

#include "../common/restore.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

// Loads the eleven bodies from the built-in data alone (no body files).
inline void LoadBuiltInPlanets() {
    PlanetsFolder =
        std::string(TARVO_SOURCE_DIR) + "/tests/world/data/no-body-files/"; // no such folder
    LoadPlanets(0);
}

// Every body record, put back as it was when the guard goes.
inline void KeepBodies(Restore &restore) {
    for (BodyRecord *b : {&Sun, &Mercury, &Venus, &Earth, &Mars, &Jupiter, &Saturn, &Uranus,
                          &Neptune, &Pluto, &Moon})
        restore.Keep(*b);
}

// The rows of a committed CSV table (header line dropped), each split at ",".
inline std::vector<std::vector<std::string>> ReadTable(const std::string &name) {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/tests/world/data/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string f;
        while (std::getline(s, f, ','))
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

inline double Num(const std::string &s) {
    return std::stod(s);
}

} // namespace tarvo::test
