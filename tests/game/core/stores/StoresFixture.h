#pragma once

#include "tests/support/StoresTest.h"

// The stores' tests use the stack's stores layer as it is.
using StoresTest = testsupport::StoresTest;
