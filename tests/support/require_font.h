// A font test needs its font: a missing one skips the test, or fails it
// under CI, where the packages must be installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_mivo.h"

#define REQUIRE_FONT(path)                                                              \
    do {                                                                                \
        if (!std::filesystem::exists(path)) {                                           \
            if (::mivo::test::running_in_ci()) FAIL() << "font missing: " << (path);    \
            GTEST_SKIP() << "font missing: " << (path);                                 \
        }                                                                               \
    } while (false)
