// module.cpp: finding and loading the optional modules.
#include "outputs/module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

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

// True when the build left the module out: ZYP_MODULES_LEFT_OUT lists them, each between blanks.
bool left_out(const char* name) {
    return std::strstr(ZYP_MODULES_LEFT_OUT, (" " + std::string(module_word(name)) + " ").c_str()) != nullptr;
}

// Whether the file holds all that its ELF headers place in it: the program and section
// headers and every segment to be loaded. A module cut short (a disk that filled while it was
// installed) would be mapped past its end, and the first touch of a missing page would kill
// the program (SIGBUS). A file that is not there, or no ELF file, is left for dlopen to refuse.
bool whole_module(const std::string& path, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat st;
    ElfW(Ehdr) header;
    bool whole = true;
    uint64_t needed = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)) {
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        needed = std::max<uint64_t>(header.e_phoff + uint64_t{header.e_phnum} * header.e_phentsize,
                                    header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize);
        std::vector<ElfW(Phdr)> segments(header.e_phentsize == sizeof(ElfW(Phdr)) ? header.e_phnum : 0);
        const ssize_t table = static_cast<ssize_t>(segments.size() * sizeof(ElfW(Phdr)));
        if (needed <= size && pread(fd, segments.data(), static_cast<size_t>(table), static_cast<off_t>(header.e_phoff)) == table)
            for (const ElfW(Phdr)& p : segments)
                if (p.p_type == PT_LOAD) needed = std::max<uint64_t>(needed, p.p_offset + p.p_filesz);
        whole = needed <= size;
        if (!whole)
            *error = path + " is cut short: " + std::to_string(size) + " bytes of the " + std::to_string(needed) +
                     " its headers give (reinstall zyp)";
    }
    close(fd);
    return whole;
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
        std::string damaged;
        if (!whole_module(path, &damaged)) {
            *error = damaged;   // no other copy is taken for it
            return nullptr;
        }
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
