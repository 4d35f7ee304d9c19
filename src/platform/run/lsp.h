// lsp.h: the language server (zyp --lsp), a module loaded only by the runs that serve an
// editor: it checks each document by running it as the program would, in a child process.
#pragma once

#include "run/pc_runner.h"

// Serves the Language Server Protocol on standard input and output until the client's exit;
// settings give the adapter, monitor and memory of documents that name none, and program
// and reset are what a run of a document runs. Returns the exit status.
int lsp_serve(const PcSettings& settings, pc_program program, pc_program reset);
