// The shared library as the program sees it: its export list and the binder.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "common/computation_library.h"
#include "common/errors.h"

namespace {

const char *const kLibrary = TARVO_PROGRAM_DIR "/Source/libTarvo.so";

// Names of the functions that the library exports (nm -D).
std::set<std::string> ExportedFunctions() {
    std::set<std::string> names;
    std::string command = std::string("nm -D --defined-only '") + kLibrary + "'";
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    char line[512], type[8], name[400];
    unsigned long long address;
    while (pipe && std::fgets(line, sizeof line, pipe.get()))
        if (std::sscanf(line, "%llx %7s %399s", &address, type, name) == 3 &&
            std::string(type) == "T")
            names.insert(name);
    return names;
}

TEST(ComputationLibrary, ExportsItsFunctionsUndecorated) {
    const std::set<std::string> exported = ExportedFunctions();
    ASSERT_FALSE(exported.empty());
    for (const char *name :
         {"InitGL", "CleanupGL", "InitFont", "glCompressedTexImage2DARB", "wglSwapIntervalEXT",
          "wglChoosePixelFormatARB", "WMMInit", "WMMGetElements", "WMMCleanup", "AddVariable",
          "RemoveVariable", "Parse", "Calculate", "IsError", "GetError", "ClearError", "GetErrorPointer",
          "GRIBUnPack", "GRIBFill", "InitCP", "CleanUpCP", "NameCP", "CompCP", "CodeCP",
          "ExecuteCP"})
        EXPECT_TRUE(exported.count(name)) << name;
    for (const std::string &name : exported)
        EXPECT_NE(name.rfind("_Z", 0), 0u) << "decorated export " << name;
}

int ErrorNumber(auto &&call) {
    try {
        call();
    } catch (const tarvo::Error &e) {
        return e.Number();
    }
    return 0;
}

TEST(ComputationLibrary, MissingLibraryOrEntryPointIsAnErrorAtTheCall) {
    // Looked for beside the running executable, as the program's own binding is.
    static tarvo::SharedLibrary absent("Absent/libTarvo.so");
    tarvo::LibraryFunction<void(int32_t, float *, float)> absentFill(absent, "GRIBFill");
    float cell = 0;
    EXPECT_EQ(ErrorNumber([&] { absentFill(1, &cell, 2.0f); }), 53);
    try {
        absentFill(1, &cell, 2.0f); // nothing is remembered of the failure
        ADD_FAILURE() << "no error";
    } catch (const tarvo::Error &e) {
        EXPECT_STREQ(e.what(), "File not found: Absent/libTarvo.so");
    }

    static tarvo::SharedLibrary library("../Source/libTarvo.so"); // relative to the executable
    tarvo::LibraryFunction<void()> missing(library, "NoSuchExport");
    EXPECT_EQ(ErrorNumber(missing), 453);
    try {
        missing();
        ADD_FAILURE() << "no error";
    } catch (const tarvo::Error &e) {
        EXPECT_STREQ(e.what(), "Can't find DLL entry point NoSuchExport in ../Source/libTarvo.so");
    }
    tarvo::LibraryFunction<void(int32_t, float *, float)> fill(library, "GRIBFill");
    fill(1, &cell, 2.0f);
    EXPECT_EQ(cell, 2.0f);
}

// Calls through the loaded library: the shipped coefficient file, a double result, the
// evaluator's variables.
TEST(ComputationLibrary, CallsReachTheLoadedLibrary) {
    static tarvo::SharedLibrary library(kLibrary);
    tarvo::LibraryFunction<int32_t(const char *)> wmmInit(library, "WMMInit");
    tarvo::LibraryFunction<int32_t(WMMQuery *)> wmmGetElements(library, "WMMGetElements");
    tarvo::LibraryFunction<int32_t()> wmmCleanup(library, "WMMCleanup");
    ASSERT_EQ(wmmInit(TARVO_PROGRAM_DIR "/Data/Wmm.cof"), 0);
    WMMQuery q{};
    q.DecimalYear = 2025.0;
    q.Latitude = 43;
    q.Longitude = 93;
    q.Height = 65;
    EXPECT_EQ(wmmGetElements(&q), 1);
    EXPECT_NEAR(q.F, 55626.621458, 2e-3); // as in the reference table
    wmmCleanup();

    tarvo::LibraryFunction<void(const char *, double *)> addVariable(library, "AddVariable");
    tarvo::LibraryFunction<void(const char *)> parse(library, "Parse");
    tarvo::LibraryFunction<double()> calculate(library, "Calculate");
    double x = 1.5;
    addVariable("x", &x);
    parse("x*2+0.25");
    EXPECT_EQ(calculate(), 3.25);
    x = 4;
    EXPECT_EQ(calculate(), 8.25);
}

} // namespace
