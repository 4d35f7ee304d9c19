// lsp_loader.cpp: the language server, loaded with its JSON library only by zyp --lsp.
#include "run/lsp.h"

#include <cstdio>

#include "outputs/module.h"

int lsp_serve(const PcSettings& settings, pc_program program, pc_program reset) {
    int (*serve)(const PcSettings*, pc_program, pc_program) = nullptr;
    std::string error;
    if (!module_load_symbols("zyp_lsp", {{"zyp_module_lsp_serve", &serve}}, &error)) {
        std::fprintf(stderr, "zyp: cannot serve --lsp: %s\n", error.c_str());
        return 1;
    }
    return serve(&settings, program, reset);
}
