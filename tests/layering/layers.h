// The floors of the source tree: for each folder, the folders its files may include besides their own.
// A folder's row covers its subfolders that have no row of their own. Files under a tests/ folder, and
// the benchmarks and fuzz targets, may also include testsupport/ and the test headers of the folders
// their row allows; no other file may include a test header. A new folder gets its row when it is made.
#pragma once

#include <vector>

struct Layer {
    const char* folder;                   // "platform/*": every folder directly under platform/
    std::vector<const char*> mayInclude;  // rows, or paths inside a folder ("imagelib/client")
};

inline const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        // The stand-ins for the platform, and what is built on them alone.
        {"platform/*", {"platform/*"}},
        {"common", {"platform/*"}},
        {"imagelib", {"imagelib/client", "platform/*"}},
        {"imagelib/client", {"platform/*"}},
        {"animctl", {"platform/*"}},
        // The floors of the main program, each on the ones below it.
        {"core/base", {"common", "imagelib/client", "platform/*"}},
        {"core", {"core/base", "common", "imagelib/client", "platform/*"}},
        {"present/transitions", {"core/base", "common", "platform/*"}},
        {"present", {"present/transitions", "core", "core/base", "common", "imagelib/client", "platform/*"}},
        {"present/show",
         {"present", "present/transitions", "core", "core/base", "common", "imagelib/client", "platform/*"}},
        // The subsystems side by side: none includes another.
        {"editor",
         {"present/show", "present", "present/transitions", "core", "core/base", "common", "imagelib/client",
          "platform/*"}},
        {"folderdata",
         {"present/show", "present", "present/transitions", "core", "core/base", "common", "imagelib/client",
          "platform/*"}},
        {"apps",
         {"present/show", "present", "present/transitions", "core", "core/base", "common", "imagelib/client",
          "platform/*"}},
        // The program on top.
        {"obwin",
         {"apps", "editor", "folderdata", "present/show", "present", "present/transitions", "core", "core/base",
          "common", "imagelib/client", "platform/*"}},
        // The other programs take only what they use from below.
        {"devprep", {"common", "imagelib/client", "platform/*"}},
        {"setup", {"common", "platform/*"}},
        {"apps/rtbind", {"platform/*"}},
        {"apps/glyphgen", {"platform/*"}},
        {"soundrec", {"platform/*"}},
        // Tests, benchmarks and fuzz targets.
        {"testsupport", {"platform/*"}},
        {"tests", {"testsupport"}},
        // Benchmarks and fuzz targets drive any floor below the program.
        {"bench",
         {"editor", "folderdata", "apps", "present/show", "present", "present/transitions", "core", "core/base",
          "common", "imagelib", "imagelib/client", "animctl", "devprep", "setup", "platform/*"}},
        {"fuzz",
         {"editor", "folderdata", "apps", "present/show", "present", "present/transitions", "core", "core/base",
          "common", "imagelib", "imagelib/client", "animctl", "devprep", "setup", "platform/*"}},
    };
    return layers;
}
