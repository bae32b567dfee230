// The setup helper calls: the allocation unit and free space of the current directory's file system
// agree with what df reports for it.
#include <gtest/gtest.h>

#include "platform/dosfs/dosfs.h"
#include "platform/shell/setupkit.h"
#include "platform/shell/tests/support.h"

using namespace shell_test;

TEST(SetupKit, AllocationUnitAndFreeSpaceOfTheCurrentDirectory) {
    TempDir dir;
    ASSERT_TRUE(dosfs::changeDirectory(dir.path.string()));
    const long unit = shell::AllocUnit();
    EXPECT_GT(unit, 0);
    EXPECT_EQ(unit & (unit - 1), 0) << "a power of two";
    int status = 0;
    const std::string df = run("df -B1 --output=avail " + shellQuote(dir.path.string()) + " | tail -1", status);
    ASSERT_EQ(status, 0);
    const long long reported = std::stoll(df);
    const long long ours = shell::DiskSpaceFree();
    // Other programs write beside us: within 64 MB of df's figure.
    EXPECT_NEAR(double(ours), double(reported), 64.0 * 1024 * 1024);
    EXPECT_EQ(shell::allocationUnitOf((dir.path / "no-such-folder").string()), 0);
    EXPECT_EQ(shell::freeBytesOf((dir.path / "no-such-folder").string()), 0);
}
