// Storage of the editor's shared flags and the dialog registry.
#include "editor/editor_globals.h"

#include <map>
#include <string>

// Maps form names to the functions that open them. RegisterObjectDialog fills the map, replacing
// an earlier opener of the same name, and FindObjectDialog returns an empty opener for an unknown
// one.
bool gNewObject = false;
bool gDialogAccepted = false;

namespace {
std::map<std::string, ObjectDialogOpener, std::less<>>& dialogRegistry() {
    // Created on first use, so static initialisers in other files can already register.
    static std::map<std::string, ObjectDialogOpener, std::less<>> registry;
    return registry;
}
}  // namespace

void RegisterObjectDialog(std::string_view formName, ObjectDialogOpener open) {
    dialogRegistry()[std::string(formName)] = std::move(open);
}

ObjectDialogOpener FindObjectDialog(std::string_view formName) {
    auto& registry = dialogRegistry();
    auto it = registry.find(formName);
    return it == registry.end() ? ObjectDialogOpener{} : it->second;
}
