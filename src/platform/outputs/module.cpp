// module.cpp: finding and loading the optional modules.
#include "outputs/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

std::string executable_dir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ".";
    exe[n] = '\0';
    std::string dir = exe;
    auto slash = dir.rfind('/');
    return slash == std::string::npos ? "." : dir.substr(0, slash);
}

// The module's own word, "video" for zyp_video, as ZYP_MODULES_LEFT_OUT names it.
const char* module_word(const char* name) { return std::strncmp(name, "zyp_", 4) == 0 ? name + 4 : name; }

// True when the build left the module out.
bool left_out(const char* name) {
    const char* word = module_word(name);
    const size_t n = std::strlen(word);
    static const char* const list = ZYP_MODULES_LEFT_OUT;
    for (const char* p = list; (p = std::strstr(p, word)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

void* module_load(const char* name, std::string* error) {
    if (left_out(name)) {
        *error = std::string("this zyp was built without its ") + module_word(name) + " module";
        return nullptr;
    }
    const std::string dir = executable_dir();
    const std::string file = std::string("lib") + name + ".so";
    std::string first_error;
    // Beside the program and one folder up in a build tree; installed, in the private folder
    // at the same place relative to the program whatever the prefix.
    for (const std::string& path : {dir + "/" + file, dir + "/../" + file,
                                    dir + "/" ZYP_MODULE_RELATIVE_DIR "/" + file}) {
        if (void* m = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return m;
        if (first_error.empty()) first_error = dlerror();
    }
    *error = first_error;
    return nullptr;
}

void* module_load_symbols(const char* name, std::initializer_list<ModuleSymbol> symbols, std::string* error) {
    void* module = module_load(name, error);
    if (!module) return nullptr;
    for (const ModuleSymbol& s : symbols)
        if (!dlsym(module, s.name)) {
            *error = std::string("lib") + name + ".so lacks " + s.name;
            dlclose(module);
            return nullptr;
        }
    for (const ModuleSymbol& s : symbols) s.store(s.target, dlsym(module, s.name));
    return module;
}
