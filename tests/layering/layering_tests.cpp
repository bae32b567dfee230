// The layering of the source tree: every quoted include of every source file goes to a folder that
// its folder's row in layers.h allows; a small tree built here shows that the check names the file,
// the line and the include of each break.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layers.h"

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Inside folder (or the folder itself).
bool Within(const std::string& path, const std::string& folder) {
    return path == folder || StartsWith(path, folder + "/");
}

// The row a tree path belongs to, and the folder it stands for ("platform/gdi" for "platform/*").
struct Owner {
    const Layer* layer = nullptr;
    std::string folder;
};

Owner OwnerOf(const std::string& path) {
    Owner best;
    for (const Layer& layer : Layers()) {
        std::string folder = layer.folder;
        if (folder == "platform/*") {
            const std::size_t slash = path.find('/', 9);
            if (!StartsWith(path, "platform/") || slash == std::string::npos) continue;
            folder = path.substr(0, slash);
        }
        if (Within(path, folder) && folder.size() > best.folder.size()) best = Owner{&layer, folder};
    }
    return best;
}

bool IsRow(const std::string& name) {
    for (const Layer& layer : Layers())
        if (name == layer.folder) return true;
    return false;
}

// A file of a test (one with a "tests" folder in its path), a benchmark or a fuzz target.
bool IsTestPath(const std::string& path) {
    return StartsWith(path, "tests/") || StartsWith(path, "bench/") || StartsWith(path, "fuzz/") ||
           path.find("/tests/") != std::string::npos;
}

bool Allows(const Owner& from, const Owner& to, const std::string& target) {
    if (to.layer && to.folder == from.folder) return true;
    for (const std::string entry : from.layer->mayInclude) {
        if (entry == "platform/*") {
            if (StartsWith(target, "platform/")) return true;
        } else if (IsRow(entry)) {
            if (to.layer && entry == to.layer->folder) return true;
        } else if (Within(target, entry)) {
            return true;
        }
    }
    return false;
}

bool IsSource(const fs::path& p) {
    static const std::set<std::string> kinds = {".h", ".hpp", ".c", ".cc", ".cpp"};
    return kinds.count(p.extension().string()) != 0;
}

// Every break of the rows in the tree at root, one line each: "file:line: #include "...": why".
std::vector<std::string> LayeringViolations(const fs::path& tree) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const fs::path root = fs::weakly_canonical(tree);  // includes resolve to canonical paths below it
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Build folders and hidden folders hold no sources of the tree.
        if (it->is_directory() && (name.front() == '.' || (it.depth() == 0 && StartsWith(name, "build")))) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSource(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string path = fs::relative(file, root).generic_string();
        const Owner from = OwnerOf(path);
        if (!from.layer) {
            found.push_back(path + ": no row for its folder in tests/layering/layers.h");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string text = m[1];
            // Beside the including file first, then from the top of the tree; a name without a folder
            // that is nowhere is generated beside it.
            std::string target;
            if (fs::exists(file.parent_path() / text))
                target = fs::relative(fs::weakly_canonical(file.parent_path() / text), root).generic_string();
            else if (text.find('/') != std::string::npos)
                target = text;
            else
                continue;
            const std::string where = path + ":" + std::to_string(number) + ": #include \"" + text + "\": ";
            const bool fromTest = IsTestPath(path);
            if (IsTestPath(target) && !fromTest) {
                found.push_back(where + "a test header outside the tests");
                continue;
            }
            if (fromTest && Within(target, "testsupport")) continue;
            const Owner to = OwnerOf(target);
            if (!Allows(from, to, target))
                found.push_back(where + from.folder + " may not include " + (to.layer ? to.folder : target));
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(Layering, EveryIncludeOfTheTreeGoesToAFolderItsRowAllows) {
    const std::vector<std::string> found = LayeringViolations(CORVANE_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

// A tree of a few files, each breaking one rule or keeping to them all.
class LayeringChecker : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("corvane-layering-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& path, const std::vector<std::string>& includes) {
        fs::create_directories((root / path).parent_path());
        std::ofstream out(root / path);
        out << "// " << path << "\n";
        for (const std::string& include : includes) out << "#include \"" << include << "\"\n";
    }
    fs::path root;
};

TEST_F(LayeringChecker, NamesTheFileTheLineAndTheIncludeOfEachBreak) {
    struct File {
        const char* path;
        std::vector<std::string> includes;
    };
    const File files[] = {
        // Downward, beside itself and into its own subfolder: nothing to say.
        {"core/local.h", {}},
        {"core/good.cpp", {"core/base/globals.h", "platform/gdi/dc.h", "local.h", "imagelib/client/obutil.h"}},
        {"present/show/good.cpp", {"present/render.h", "present/transitions/transition.h", "core/tools.h"}},
        {"core/tests/filestore/fixture.h", {}},
        {"obwin/tests/good.cpp", {"testsupport/scoped_env.h", "core/tests/filestore/fixture.h", "obwin/menus.h"}},
        {"platform/gdi/good.cpp", {"platform/forms/canvas.h"}},
        // Upward, sideways, into a test header, and a folder without a row.
        {"core/up.cpp", {"core/base/globals.h", "present/render.h"}},
        {"present/up.cpp", {"present/show/preview.h"}},
        {"apps/sideways.cpp", {"core/fileset.h", "editor/canvas.h"}},
        {"core/leak.cpp", {"core/tests/filestore/fixture.h"}},
        {"platform/gdi/up.cpp", {"common/fileutil.h", "imagelib/client/obutil.h"}},
        {"core/base/up.cpp", {"core/filestore.h"}},
        {"newfolder/thing.cpp", {"core/fileset.h"}},
    };
    for (const File& f : files) Write(f.path, f.includes);
    const std::vector<std::string> expected = {
        "apps/sideways.cpp:3: #include \"editor/canvas.h\": apps may not include editor",
        "core/base/up.cpp:2: #include \"core/filestore.h\": core/base may not include core",
        "core/leak.cpp:2: #include \"core/tests/filestore/fixture.h\": a test header outside the tests",
        "core/up.cpp:3: #include \"present/render.h\": core may not include present",
        "newfolder/thing.cpp: no row for its folder in tests/layering/layers.h",
        "platform/gdi/up.cpp:2: #include \"common/fileutil.h\": platform/gdi may not include common",
        "platform/gdi/up.cpp:3: #include \"imagelib/client/obutil.h\": platform/gdi may not include imagelib/client",
        "present/up.cpp:2: #include \"present/show/preview.h\": present may not include present/show",
    };
    EXPECT_EQ(LayeringViolations(root), expected);
}

}  // namespace
