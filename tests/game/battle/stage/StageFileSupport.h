#pragma once

#include "tests/support/StoresTest.h"

namespace stagefile {

// Fresh asset root and writable directory for each test (assets(),
// writable()); the previous FileUtils settings come back afterwards.
class FileFixture : public testsupport::StoresTest {};

}  // namespace stagefile
