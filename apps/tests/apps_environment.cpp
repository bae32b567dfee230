// The image library of the build for every test of this program, named before any test can load it
// (the core loads it at File > New): the DOS conversion takes its colour and id conversions from it.
#include <gtest/gtest.h>

#include <string>

#include "imagelib/client/obutil.h"

namespace {

class ImageLibrary : public ::testing::Environment {
public:
    void SetUp() override { obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so"); }
};

[[maybe_unused]] ::testing::Environment* const kImageLibrary = ::testing::AddGlobalTestEnvironment(new ImageLibrary);

}  // namespace
