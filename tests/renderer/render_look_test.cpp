// Pictures of the demo levels to look at, saved as PNG in the tests' folder.
#include <gtest/gtest.h>

#include "renderer_fixture.h"
#include "testdata/demo_maps.h"
#include "testdata/texture.h"

namespace drune_test {
namespace {

class LookTest : public RendererTest {};

}  // namespace
}  // namespace drune_test
