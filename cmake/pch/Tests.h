// The common headers and the test framework, compiled once for all test programs.
#pragma GCC system_header

#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
