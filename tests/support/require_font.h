// A font test needs its font: a missing one skips the test, or fails it
// under CI, where the packages must be installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_mivo.h"

#define REQUIRE_FILE(what, path)                                                        \
    do {                                                                                \
        if (!std::filesystem::exists(path)) {                                           \
            if (::mivo::test::running_in_ci()) FAIL() << what " missing: " << (path);   \
            GTEST_SKIP() << what " missing: " << (path);                                \
        }                                                                               \
    } while (false)

#define REQUIRE_FONT(path) REQUIRE_FILE("font", path)

// The validators a copy of a real font is checked with.
#define REQUIRE_VALIDATORS()                                \
    do {                                                    \
        REQUIRE_FILE("tool", "/usr/bin/ots-sanitize");      \
        REQUIRE_FILE("tool", "/usr/bin/python3");           \
    } while (false)
