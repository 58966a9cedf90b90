#include <gtest/gtest.h>

#include "cd_fixture.h"
